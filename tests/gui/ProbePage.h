#pragma once

#include <functional>
#include <string>

#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/core/CCPageObject.h"

// A page with nothing to draw that hands its timer messages to the probe.
class ProbePage : public CCPageManager
{
public:
    ProbePage() : CCPageManager(CCRect{0, 0, 640, 480}) {}

    void FlushRect(const CCRect&) override {}

    bool OnMessage(CCMsg* msg) override
    {
        if (msg != nullptr && msg->code == CCMSG_TIMER && onTimer)
        {
            onTimer(static_cast<u16>(msg->id));
            return true;
        }
        return CCPageManager::OnMessage(msg);
    }

    std::function<void(u16 id)> onTimer;
};

// The smallest owner of a text an edit control reports to.
class ProbeTextField : public CCPageObject
{
public:
    explicit ProbeTextField(const CCRect& rect) : CCPageObject(rect) {}

    bool HandleMessage(CCMsg* msg) override
    {
        if (msg->code == CCMSG_EDIT_COMMIT && onCommit)
        {
            onCommit(msg->text != nullptr ? msg->text : "");
            return true;
        }
        if (msg->code == CCMSG_EDIT_CANCEL && onCancel)
        {
            onCancel();
            return true;
        }
        return false;
    }

    std::function<void(const std::string& text)> onCommit;
    std::function<void()> onCancel;
};
