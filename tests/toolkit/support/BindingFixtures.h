/*
 * Test doubles for wiring controls to parameters. CountingManager counts only whole-page
 * invalidations and drops every flush. SmallProcess builds a table with the given number of slots
 * and fills chosen slots with switch parameters. RecordingOwner keeps a copy of every message it
 * receives, and TestControl keeps the set-value messages pushed to it and applies them as its
 * value. Tests can check what reached the owner against what the control took in.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/controls/CControl.h"
#include "toolkit/core/CCMouseMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/params/CVSProcess.h"
#include "toolkit/params/PARAMETER_SWITCH.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// A page manager that counts whole-page invalidations and flushes nothing.
class CountingManager : public CCPageManager
{
public:
    explicit CountingManager(const CCRect& r = {0, 0, 200, 100}) : CCPageManager(r) {}
    // StopFades runs in this destructor's body, while the object is still a CountingManager, so
    // any override it reaches is still this class's version.
    ~CountingManager() override { StopFades(); }
    void FlushRect(const CCRect&) override {}
    void Invalidate(bool objectOnly) override
    {
        // Only calls with objectOnly false are counted as page invalidations. Every call still
        // goes on to the base, so the page invalidates as it normally would.
        if (!objectOnly)
            ++pageInvalidations;
        CCPageManager::Invalidate(objectOnly);
    }
    int pageInvalidations = 0;
};

// A process with switches 0..max at the given indices of a small table.
class SmallProcess : public CVSProcess
{
public:
    SmallProcess(i64 slots, std::vector<u32> present, i32 max = 10) : slots(slots), present(std::move(present)), max(max)
    {
    }
    void CreateParameters() override
    {
        // The table has to be adopted before the switches, because each switch is built against
        // `table`.
        AdoptTable(std::make_unique<PARAMETER_TABLE>(slots));
        // Each listed index gets one switch ranging from 0 to max in steps of 1. Slots that are
        // not listed get no parameter.
        for (u32 index : present)
            AdoptParameter(std::make_unique<PARAMETER_SWITCH>(index, table, 0, max, 1, PARAM_KIND_SWITCH, 0.0f));
    }
    i64 slots;
    std::vector<u32> present;
    i32 max;
};

// The message fields are copied when the message arrives, so the record keeps the values the
// sender used at that moment.
struct SeenMessage
{
    u16 code;
    u32 id;
    i32 value;
    f32 fvalue;
    u8 redraw;
    CCPageObject* source;
};

// Records every message that reaches it; handles value changes.
class RecordingOwner : public CCPageObject
{
public:
    RecordingOwner() : CCPageObject(CCRect{0, 0, 0, 0}) {}
    bool HandleMessage(CCMsg* msg) override
    {
        seen.push_back({msg->code, msg->id, msg->value, msg->fvalue, msg->redraw, msg->source});
        // Every message is recorded, but only value changes are reported as handled. All other
        // codes return false.
        return msg->code == CCMSG_VALUE_CHANGED;
    }
    // Keeps only the value-changed records from seen, in the order they arrived.
    std::vector<SeenMessage> Changes() const
    {
        std::vector<SeenMessage> changes;
        for (const SeenMessage& m : seen)
        {
            if (m.code == CCMSG_VALUE_CHANGED)
                changes.push_back(m);
        }
        return changes;
    }
    std::vector<SeenMessage> seen;
};

// A control that takes pushed values as the concrete controls do and records
// the mouse codes that reach OnMouse.
class TestControl : public CControl
{
public:
    TestControl(u32 id, const CCRect& r, i32 min, i32 max, CCPageObject* owner = nullptr)
        : CControl(id, r, min, max, 0, owner, 0)
    {
    }
    bool OnMessage(CCMsg* msg) override
    {
        if (msg->code != CCMSG_SET_VALUE)
            return false;
        pushed.push_back({msg->code, msg->id, msg->value, msg->fvalue, msg->redraw, msg->source});
        // Maps the normalised fvalue onto this control's min..max range. The message's redraw and
        // force bytes are turned into flags.
        SetValueFromMessage(FromNormalised(msg->fvalue), msg->redraw != 0, true, msg->force != 0);
        // The hook runs after the value has been applied, so a test can read the control's new
        // value from inside it.
        if (onPushed)
            onPushed();
        return true;
    }
    bool OnMouse(CCMouseMsg* msg) override
    {
        mouseCodes.push_back(msg->code);
        // Every mouse message is consumed, so dispatch never goes past this control.
        return true;
    }
    // Counts draws so tests can tell whether an invalidation reached the control.
    void DrawControl(CCDrawContext*) override { ++draws; }
    std::vector<SeenMessage> pushed;
    std::vector<u16> mouseCodes;
    std::function<void()> onPushed;
    int draws = 0;
};
