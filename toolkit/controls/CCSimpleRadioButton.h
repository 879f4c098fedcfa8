#pragma once

#include "toolkit/controls/CCRadioButton.h"

// A radio group under a class of its own; it behaves as CCRadioButton.
class CCSimpleRadioButton : public CCRadioButton
{
public:
    using CCRadioButton::CCRadioButton;
    ~CCSimpleRadioButton() override = default;
};
