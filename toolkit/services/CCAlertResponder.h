#pragma once

// Shows the toolkit's modal alerts; the window framework supplies one, and
// tests a scripted one. Both calls block until the user answers.
class CCAlertResponder
{
public:
    virtual ~CCAlertResponder() = default;
    // "Question?" with "Yes" (default) and "No": true only for "Yes".
    virtual bool AskYesNo(const char* text) = 0;
    // "Error!" with "OK".
    virtual void ShowError(const char* text) = 0;
};
