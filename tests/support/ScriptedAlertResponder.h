#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/CCModalScope.h"
#include "toolkit/services/CCAlertResponder.h"

// Answers each question with the next scripted answer ("No" once the script
// runs out) and records every question and error, and whether each came
// inside a modal wait.
class ScriptedAlertResponder : public CCAlertResponder
{
public:
    bool AskYesNo(const char* text) override
    {
        asked.push_back(text);
        modalWhileAsked = CCModalScope::IsActive();
        if (answers.empty())
            return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void ShowError(const char* text) override
    {
        errors.push_back(text);
        modalWhileAsked = CCModalScope::IsActive();
        if (whileShown)
            whileShown();
    }

    // Called while each error is shown, as the alert's own loop runs.
    std::function<void()> whileShown;
    std::deque<bool> answers;
    bool modalWhileAsked = false;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
};
