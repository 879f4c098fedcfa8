#pragma once

#include <cstddef>

// The longest display text of a device parameter class, terminator included.
constexpr std::size_t PARAM_DISPLAY_TEXT_SIZE = 13;
