/*
 * Tests the value rules shared by controls: how a range and its fractions are computed, when a
 * change is reported and to whom, and how pushed values and typed text are taken. It also covers
 * how defaults come from a parameter or a preference, and when an unchanged value still refreshes
 * a linked field or asks for redraws. A RecordingOwner collects the messages of TestControl
 * instances. The later fixtures bind a SmallProcess with parameters 5 and 6 to a CountingManager,
 * so that controls can find their parameters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/toolkit/support/BindingFixtures.h"
#include "toolkit/services/CCIntPreference.h"
#include "toolkit/services/CCPreferenceManager.h"
#include "toolkit/controls/CCTextCtrl.h"

namespace
{
TEST(ControlRange, FollowsTheRangeRule)
{
    struct Case
    {
        i32 min, max, range;
    } const cases[] = {{-10, 10, 20}, {-5, 10, 20}, {-10, 5, 20}, {-3, 0, 3}, {0, 127, 127}, {5, 5, 1}, {0, 0, 1}};
    // A range across zero counts twice its larger end, so -5..10 and -10..5 both give 20.
    // Otherwise it is max minus min, so -3..0 gives 3, and an empty range such as 5..5 counts as
    // 1.
    for (const Case& c : cases)
        EXPECT_EQ(CControl::RangeFor(c.min, c.max), c.range) << c.min << ".." << c.max;
}

TEST(ControlRange, NormalisesAndConvertsBackByTheRoundingRule)
{
    TestControl bipolar(1, {0, 0, 1, 1}, -5, 10);
    // The fraction is (value - min) / range: (10 + 5) / 20 = 0.75, and -5 gives 0.
    EXPECT_FLOAT_EQ(bipolar.GetNormalised(10), 0.75f);
    EXPECT_FLOAT_EQ(bipolar.GetNormalised(-5), 0.0f);

    TestControl c(1, {0, 0, 1, 1}, 0, 127);
    // 0.5 of 127 is 63.5 and gives 63, while 0.504 is 64.008 and gives 64.
    EXPECT_EQ(c.FromNormalised(0.5f), 63);
    EXPECT_EQ(c.FromNormalised(0.504f), 64);
    EXPECT_EQ(c.FromNormalised(1.0f), 127);
    // A huge fraction is not clamped to max but saturates at the largest i32.
    EXPECT_EQ(c.FromNormalised(1e30f), std::numeric_limits<i32>::max());
    // In raw mode the fraction is the value itself, cut toward zero, and NaN gives 0.
    c.rawValueMode = 1;
    EXPECT_EQ(c.FromNormalised(3.9f), 3);
    EXPECT_EQ(c.FromNormalised(-3.9f), -3);
    EXPECT_EQ(c.FromNormalised(std::nanf("")), 0);
}

class ControlValue : public ::testing::Test
{
protected:
    RecordingOwner owner;
};

TEST_F(ControlValue, AUserChangeSendsExactlyOneMessageWithIdValueAndFraction)
{
    TestControl c(12, {0, 0, 1, 1}, 0, 127, &owner);
    // 200 is clamped to 127, the top of the range, so the fraction sent is 1.
    c.SetValue(200, true, true, true);
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].code, CCMSG_VALUE_CHANGED);
    EXPECT_EQ(owner.seen[0].id, 12u);
    EXPECT_EQ(owner.seen[0].value, 127);
    EXPECT_FLOAT_EQ(owner.seen[0].fvalue, 1.0f);
    EXPECT_EQ(owner.seen[0].source, &c);
    EXPECT_EQ(c.value, 127);

    // The same value again sends nothing, while the forced call below sends even though the value
    // is unchanged.
    c.SetValue(127, true, true, true);
    EXPECT_EQ(owner.seen.size(), 1u);

    c.SetValueForced(127, true, false, true);
    EXPECT_EQ(owner.seen.size(), 2u);

    // In raw mode the fraction sent is the value itself, and a value past max is still clamped,
    // giving 127 and 127.0.
    c.rawValueMode = 1;
    c.SetValue(3, true, true, true);
    ASSERT_EQ(owner.seen.size(), 3u);
    EXPECT_FLOAT_EQ(owner.seen[2].fvalue, 3.0f);
    c.SetValue(200, true, true, true);
    ASSERT_EQ(owner.seen.size(), 4u);
    EXPECT_EQ(owner.seen[3].value, 127);
    EXPECT_FLOAT_EQ(owner.seen[3].fvalue, 127.0f);
}

TEST_F(ControlValue, AnEmptyRangeKeepsAnyValueAndTheGivenFraction)
{
    TestControl c(2, {0, 0, 1, 1}, 0, 0, &owner);
    c.rawValueMode = 1;
    // Range 0..0 does not clamp 500, and the fraction passed in is sent as it is.
    c.SetValueCore(500, true, true, true, false, 2.5f);
    EXPECT_EQ(c.value, 500);
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_FLOAT_EQ(owner.seen[0].fvalue, 2.5f);
}

TEST_F(ControlValue, WithoutOwnerTheChangeGoesUpTheParentsAndWithNeitherNowhere)
{
    // With neither owner nor parent the value is still taken, and the change goes nowhere.
    TestControl lonely(3, {0, 0, 1, 1}, 0, 10);
    lonely.SetValue(4, true, true, true);
    EXPECT_EQ(lonely.value, 4);

    RecordingOwner parent;
    auto* child = new TestControl(3, {0, 0, 1, 1}, 0, 10);
    // The child has no owner, so its change is reported to the parent it was added to.
    parent.AddChild(child);
    child->SetValue(5, true, true, true);
    ASSERT_EQ(parent.Changes().size(), 1u);
    EXPECT_EQ(parent.Changes()[0].value, 5);
    EXPECT_EQ(parent.Changes()[0].id, 3u);
}

TEST_F(ControlValue, PushedValuesAreTakenWithoutEcho)
{
    TestControl c(5, {0, 0, 1, 1}, 0, 10, &owner);
    // 0.7 of 0..10 sets 7; a pushed value is taken but never reported back to the owner.
    CCMsg push = CCMsg::Normalised(CCMSG_SET_VALUE, 5, 1, 0.7f);
    EXPECT_TRUE(c.HandleMessage(&push));
    EXPECT_EQ(c.value, 7);

    // Id 0 is accepted by any control, while id 7 is refused and leaves the value alone.
    CCMsg anyId = CCMsg::Normalised(CCMSG_SET_VALUE, 0, 1, 0.2f);
    EXPECT_TRUE(c.HandleMessage(&anyId));
    EXPECT_EQ(c.value, 2);

    CCMsg other = CCMsg::Normalised(CCMSG_SET_VALUE, 7, 1, 0.9f);
    EXPECT_FALSE(c.HandleMessage(&other));
    EXPECT_EQ(c.value, 2);
    EXPECT_TRUE(owner.seen.empty());
}

TEST_F(ControlValue, APushedDisabledFlagDisablesTheControlAndStillSetsTheValue)
{
    TestControl c(5, {0, 0, 1, 1}, 0, 10, &owner);
    CCMsg push = CCMsg::Normalised(CCMSG_SET_VALUE, 5, 1, 0.4f);
    // The flag turns the control off, and 0.4 of 0..10, that is 4, is still set.
    push.disabled = 1;
    c.HandleMessage(&push);
    EXPECT_EQ(c.enabled, 0);
    EXPECT_EQ(c.value, 4);
}

TEST_F(ControlValue, AGroupDriverSelectsItsParentsGroups)
{
    CCPageObject panel(CCRect{0, 0, 100, 100});
    auto* driver = new TestControl(9, {0, 0, 1, 1}, 0, 5);
    // The 8 given here matches the selectedGroups the driver sets below, which is what makes this
    // object visible.
    auto* grouped = new CCPageObject(CCRect{0, 0, 1, 1}, nullptr, CCID_NONE, 8);
    panel.AddChild(driver);
    panel.AddChild(grouped);
    // Making the control a group driver marks its parent as managing its own groups.
    driver->SetGroupDriver(true, 1);
    EXPECT_EQ(panel.managesOwnGroups, 1);
    // Value 3 makes the parent select groups 8, which shows the grouped object; value 1 selects
    // groups that leave it hidden.
    driver->SetValue(3, false, true, true);
    EXPECT_EQ(panel.selectedGroups, 8);
    EXPECT_EQ(grouped->visible, 1);
    driver->SetValue(1, false, true, true);
    EXPECT_EQ(grouped->visible, 0);
}

class ControlWithParameters : public ::testing::Test
{
protected:
    ControlWithParameters() : process(16, {5, 6}, 10)
    {
        manager.process = &process;
        process.editor = &manager;
        process.Init();
    }
    ~ControlWithParameters() override { manager.process = nullptr; }

    RecordingOwner owner;
    CountingManager manager;
    SmallProcess process;
};

TEST_F(ControlWithParameters, DoubleClickDefaultComesFromTheParameter)
{
    // 0.3 of 0..10 gives the 3 that a reset must reach and report once to the owner.
    process.table->Get(5)->defaultValue = 0.3f;
    auto* c = new TestControl(5, {0, 0, 10, 10}, 0, 10, &owner);
    manager.AddChild(c);
    c->SetValue(9, false, true, true);
    c->ResetToDefault();
    EXPECT_EQ(c->value, 3);
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].value, 3);
}

TEST_F(ControlWithParameters, TypedTextIsParsedByTheParameterOrReadAsAFraction)
{
    auto* withParameter = new TestControl(5, {0, 0, 10, 10}, 0, 10, &owner);
    auto* without = new TestControl(7, {0, 0, 10, 10}, 0, 10, &owner);
    manager.AddChild(withParameter);
    manager.AddChild(without);
    // Control 7 has no parameter in the process, so its text is read as a fraction: 0.5 of 0..10
    // is 5.
    without->SetValueFromText(7, "0.5", true);
    EXPECT_EQ(without->value, 5);
    withParameter->SetValue(4, false, false, true);
    // A plain switch parses every text to 0.
    withParameter->SetValueFromText(5, "0.9", true);
    EXPECT_EQ(withParameter->value, 0);
    // A null text is ignored and the value stays 5; only the two parses above were reported.
    without->SetValueFromText(7, nullptr, true);
    EXPECT_EQ(without->value, 5);
    ASSERT_EQ(owner.seen.size(), 2u);

    // With the last argument false the text is not read as a fraction, which would clamp to 10:
    // 8.7 gives 8, and raw mode stays off.
    without->SetValueFromText(7, "8.7", false);
    EXPECT_EQ(without->value, 8);
    EXPECT_EQ(without->rawValueMode, 0);
}

TEST_F(ControlWithParameters, ALinkedFieldShowsTheParametersDisplayText)
{
    auto* field = new CCTextCtrl(CCID_NONE, {0, 0, 20, 10}, nullptr, 0);
    auto* c = new TestControl(5, {0, 0, 10, 10}, 0, 10, &owner);
    manager.AddChild(field);
    manager.AddChild(c);
    c->labelText = new char[CCONTROL_LABEL_SIZE]();
    std::strcpy(field->text, "stale");
    // Linking replaces the field's stale text at once, and later enable and show changes pass on
    // to the field.
    c->LinkTextCtrl(field);
    EXPECT_EQ(field->linkedControl, c);
    EXPECT_STREQ(field->text, "");
    c->SetEnabled(false, 80);
    EXPECT_EQ(field->enabled, 0);
    c->SetShown(false);
    EXPECT_EQ(field->shown, 0);
}

// Counts the redraws a field and a control ask for; the control can claim to be dirty.
class CountingField : public CCTextCtrl
{
public:
    using CCTextCtrl::CCTextCtrl;
    void Invalidate(bool objectOnly) override
    {
        ++redraws;
        CCTextCtrl::Invalidate(objectOnly);
    }
    int redraws = 0;
};

class DirtyControl : public TestControl
{
public:
    using TestControl::TestControl;
    // Lets a case claim the control needs updating even when its value is unchanged.
    bool IsDirty() override { return dirty; }
    void Invalidate(bool objectOnly) override
    {
        ++redraws;
        TestControl::Invalidate(objectOnly);
    }
    bool dirty = false;
    int redraws = 0;
};

TEST_F(ControlWithParameters, AnUnchangedValueIsProcessedOnlyWhenForcedOrDirty)
{
    enum Call
    {
        setSame,
        forceSame,
        refresh,
        setOther
    };
    struct Case
    {
        const char* name;
        Call call;
        bool dirty;
        bool notify;
        bool redraw;
        size_t messages;
        bool textRefreshed;
        int redraws; // of the control, and of its field
    } const cases[] = {
        {"same value", setSame, false, true, true, 0, false, 0},
        {"forced, no redraw", forceSame, false, true, false, 1, true, 0},
        {"forced with redraw", forceSame, false, true, true, 1, true, 1},
        {"same value, dirty", setSame, true, true, false, 0, true, 1},
        {"refresh", refresh, false, false, false, 0, false, 0},
        {"refresh, dirty", refresh, true, false, false, 0, true, 1},
        {"new value, no redraw", setOther, false, false, false, 0, true, 0},
    };
    // An unchanged value does nothing unless forced or dirty. Forcing sends the message and
    // refreshes the text, but redraws only when asked. A dirty control refreshes and redraws once
    // even unasked, yet sends no message. A new value refreshes the text even with neither message
    // nor redraw. The control and its field ask for the same number of redraws in every case.
    for (const Case& c : cases)
    {
        owner.seen.clear();
        auto* field = new CountingField(CCID_NONE, {0, 0, 20, 10}, nullptr, 0);
        auto* control = new DirtyControl(5, {0, 0, 10, 10}, 0, 10, &owner);
        manager.AddChild(field);
        manager.AddChild(control);
        control->labelText = new char[CCONTROL_LABEL_SIZE]();
        control->LinkTextCtrl(field);
        // The value is set to 4 before the counters are reset, so only the call under test is
        // counted.
        control->SetValue(4, false, false, true);
        // Written after linking, so any later refresh of the field shows up as changed text.
        std::strcpy(field->text, "stale");
        field->redraws = 0;
        control->redraws = 0;
        control->dirty = c.dirty;

        switch (c.call)
        {
        case setSame:
            control->SetValue(4, c.notify, c.redraw, true);
            break;
        case forceSame:
            control->SetValueForced(4, c.notify, c.redraw, true);
            break;
        case refresh:
            control->Refresh();
            break;
        case setOther:
            control->SetValue(6, c.notify, c.redraw, true);
            break;
        }

        EXPECT_EQ(owner.Changes().size(), c.messages) << c.name;
        EXPECT_EQ(std::strcmp(field->text, "stale") != 0, c.textRefreshed) << c.name;
        EXPECT_EQ(control->redraws, c.redraws) << c.name;
        EXPECT_EQ(field->redraws, c.redraws) << c.name;
        delete control;
        delete field;
    }
}

class FloatPreference : public CCPreference
{
public:
    FloatPreference(u16 id, f32 byDefault) : CCPreference(CCPREF_KIND_FLOAT, 4, id, "Float", nullptr, 0), byDefault(byDefault)
    {
    }
    // Gives a fixed float default in place of a stored one.
    f32 GetDefaultFloat() override { return byDefault; }
    f32 byDefault;
};

class StringPreference : public CCPreference
{
public:
    explicit StringPreference(u16 id) : CCPreference(CCPREF_KIND_STRING, 16, id, "Text", nullptr, 0) {}
    // Returns 9, yet the case for id 302 expects a reset to leave the value alone, so the string
    // kind rules the default out.
    i32 GetDefaultInt() override { return 9; }
};

class HeldPreferences : public CCPreferenceManager
{
public:
    HeldPreferences() : CCPreferenceManager("rq5.tests.unsaved", nullptr) {}
    // Creates nothing, so the store holds only the preferences the test adds.
    void CreatePreferences() override {}
};

TEST_F(ControlWithParameters, WithoutAParameterAResetTakesThePreferenceDefaultOfTheSameId)
{
    HeldPreferences prefs;
    // Kept out of the store: only their defaults are read.
    prefs.preferences.emplace_back(new CCIntPreference(300, "Int", &prefs, 7, 0));
    prefs.preferences.emplace_back(new FloatPreference(301, 0.25f));
    prefs.preferences.emplace_back(new StringPreference(302));
    // Set on the process so a control without a parameter of its id can look up a preference
    // default; it is cleared at the end because prefs goes out of scope.
    process.prefs = &prefs;

    struct Case
    {
        u32 id;
        bool raw;
        i32 expected; // 1 stands for "unchanged"
        bool reported;
    } const cases[] = {
        {300, false, 7, true},
        {0x10000 + 300, false, 7, true}, // the id is cut to 16 bits
        {301, false, 2, true},           // 0.25 of 0..10 is 2.5, which rounds to 2
        {301, true, 0, true},            // raw: 0.25 truncated
        {302, false, 1, false},          // a string preference has no default value
        {303, false, 1, false},          // no preference at all
    };
    for (const Case& c : cases)
    {
        owner.seen.clear();
        auto* control = new TestControl(c.id, {0, 0, 10, 10}, 0, 10, &owner);
        manager.AddChild(control);
        control->rawValueMode = c.raw ? 1 : 0;
        // Starting at 1 makes the unchanged cases visible; the reset reports only when it finds a
        // default.
        control->SetValue(1, false, false, true);
        control->ResetToDefault();
        EXPECT_EQ(control->value, c.expected) << c.id;
        EXPECT_EQ(owner.Changes().size(), c.reported ? 1u : 0u) << c.id;
        delete control;
    }
    process.prefs = nullptr;
}

class CountingPanel : public CCPageObject
{
public:
    explicit CountingPanel(const CCRect& r) : CCPageObject(r) {}
    void Invalidate(bool objectOnly) override
    {
        ++redraws;
        CCPageObject::Invalidate(objectOnly);
    }
    int redraws = 0;
};

TEST(ControlGroupDriver, RedrawsItsParentInsteadOfItself)
{
    CountingPanel panel(CCRect{0, 0, 100, 100});
    auto* driver = new DirtyControl(9, {0, 0, 1, 1}, 0, 5);
    panel.AddChild(driver);
    panel.AddChild(new CCPageObject(CCRect{0, 0, 1, 1}, nullptr, CCID_NONE, 8));
    driver->SetGroupDriver(true, 1);
    driver->SetValue(3, false, true, true);
    EXPECT_EQ(panel.selectedGroups, 8);
    // The redraw for the new value goes to the parent once, and the driver asks for none of its
    // own.
    EXPECT_EQ(panel.redraws, 1);
    EXPECT_EQ(driver->redraws, 0);

    // Without grouped children in the parent it is an ordinary control.
    CountingPanel plain(CCRect{0, 0, 100, 100});
    auto* lone = new DirtyControl(9, {0, 0, 1, 1}, 0, 5);
    plain.AddChild(lone);
    lone->SetGroupDriver(true, 1);
    lone->SetValue(2, false, true, true);
    EXPECT_EQ(plain.redraws, 0);
    EXPECT_EQ(lone->redraws, 1);
}
}
