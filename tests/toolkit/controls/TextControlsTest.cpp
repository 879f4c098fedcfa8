/*
 * Checks the text-bearing controls. For CCTextCtrl it covers how the background is placed, how
 * length limits cut text, when a press opens the manager's in-place editor, and where a committed
 * or cancelled edit goes: to a linked control, to the field's own parameter through the process's
 * table, to the owner or onwards to a linked control's commit hook. The fixtures link a process
 * and a counting manager both ways so that fields can read parameter display texts. The indicator,
 * panel and static text tests check their ranges, drawing and mouse handling.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/toolkit/support/BindingFixtures.h"
#include "tests/toolkit/support/ControlFixtures.h"
#include "tests/toolkit/support/TestPage.h"
#include "toolkit/services/CCEditCtrl.h"
#include "toolkit/controls/CCIndicator.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/params/PARAMETER_FIXEDSTRING.h"

TEST(TextCtrl, ANarrowFieldKeepsTheBackgroundsRightEndAndAWideOneShowsItOnce)
{
    CCBitmap ramp;
    MakeRamp(ramp, 100, 10);
    CCDrawContext ctx(130, 24);

    CCTextCtrl narrow(5, CCRect{0, 0, 60, 10}, 0, nullptr, 0);
    narrow.background = &ramp;
    narrow.Draw(&ctx);
    // The narrow field is 60 pixels wide: columns 0..56 show the ramp's first 57 columns, and the
    // last three, 57..59, show the ramp's last three, 97..99.
    for (i32 x = 0; x <= 56; ++x)
        ASSERT_EQ(Pixel(ctx, x, 9), (Rgb{static_cast<u8>(x), 9, 77})) << x;
    for (i32 x = 57; x <= 59; ++x)
        ASSERT_EQ(Pixel(ctx, x, 0), (Rgb{static_cast<u8>(x + 40), 0, 77})) << x;
    EXPECT_EQ(Pixel(ctx, 60, 0), (Rgb{255, 255, 255}));
    narrow.background = nullptr;

    CCTextCtrl wide(6, CCRect{0, 12, 120, 22}, 0, nullptr, 0);
    wide.background = &ramp;
    wide.Draw(&ctx);
    // A field wider than the 100-pixel ramp shows it once, from the left, and leaves everything
    // past x 99 untouched.
    EXPECT_EQ(Pixel(ctx, 99, 12), (Rgb{99, 0, 77}));
    EXPECT_EQ(Pixel(ctx, 100, 12), (Rgb{255, 255, 255}));
    wide.background = nullptr;
}

TEST(TextCtrl, SetTextKeepsAtMostMaxLengthCharacters)
{
    CCTextCtrl field(5, CCRect{0, 0, 60, 10}, 0, nullptr, 0);
    field.maxLength = 15;
    field.SetText("ABCDEFGHIJKLMNOPQRST", false);
    EXPECT_STREQ(field.text, "ABCDEFGHIJKLMNO");
    field.maxLength = 1000;
    const std::string longText(400, 'x');
    field.SetText(longText.c_str(), false);
    // Even with maxLength 1000, the text buffer keeps at most 255 characters.
    EXPECT_EQ(std::strlen(field.text), 255u);
    char small[4];
    // GetText fills a 4-byte buffer with 3 characters and the terminator.
    field.GetText(small, sizeof small);
    EXPECT_STREQ(small, "xxx");
}

namespace
{
struct FieldPage
{
    FieldPage(const CCRect& fieldRect)
    {
        // The parent is 50 pixels wide; whether the field fits inside it decides whether a press
        // opens the editor.
        parent = new Block(CCRect{0, 0, 50, 20}, 0, 0, 0);
        manager.AddChild(parent);
        field = new CCTextCtrl(5, fieldRect, 0, &owner, 0);
        parent->AddChild(field);
    }
    // Closes any open editor while the manager and the field still exist.
    ~FieldPage() { manager.CloseEditControl(); }
    bool Press(i32 x, i32 y)
    {
        CCMouseMsg m = MouseAt(CCMSG_MOUSE_DOWN, x, y);
        return manager.DispatchMessage(&m);
    }

    RecordingOwner owner;
    RecordingManager manager;
    Block* parent;
    CCTextCtrl* field;
};
} // namespace

TEST(TextCtrl, APressOpensTheInPlaceEditorOnlyWhenTheFieldLiesInsideItsParent)
{
    FieldPage inside(CCRect{10, 5, 50, 15});
    EXPECT_TRUE(inside.Press(12, 8));
    ASSERT_NE(inside.manager.editControl, nullptr);
    EXPECT_EQ(inside.manager.editControl->id, 5u);

    FieldPage sticksOut(CCRect{10, 5, 51, 15});
    // The right edge at 51 passes the parent's 50, so the press is not taken and no editor opens.
    EXPECT_FALSE(sticksOut.Press(12, 8));
    EXPECT_EQ(sticksOut.manager.editControl, nullptr);
}

TEST(TextCtrl, ANonEditableFieldIsNeverHitNorOpened)
{
    FieldPage page(CCRect{10, 5, 40, 15});
    page.field->SetEditable(false);
    EXPECT_FALSE(page.field->HitTest({12, 8}));
    EXPECT_FALSE(page.Press(12, 8));
    EXPECT_EQ(page.manager.editControl, nullptr);
}

TEST(TextCtrl, TheEditorOfALinkedFieldCarriesTheLinkedControlsId)
{
    FieldPage page(CCRect{10, 5, 40, 15});
    auto* knob = new TestControl(6, CCRect{0, 0, 5, 5}, 0, 10);
    page.manager.AddChild(knob);
    page.field->linkedControl = knob;
    EXPECT_TRUE(page.Press(12, 8));
    ASSERT_NE(page.manager.editControl, nullptr);
    // The editor takes the linked control's id, 6, not the field's 5.
    EXPECT_EQ(page.manager.editControl->id, 6u);
}

TEST(TextCtrl, ACommittedTextLongerThanTheBufferIsCutByBytes)
{
    CCTextCtrl field(CCID_NONE, CCRect{0, 0, 20, 10}, 0, nullptr, 0);
    const std::string typed(600, 'y');
    // The commit's id, 9, matches no control here.
    CCMsg commit(CCMSG_EDIT_COMMIT, 9, typed.c_str());
    EXPECT_TRUE(field.HandleMessage(&commit));
    EXPECT_EQ(std::strlen(field.text), 255u);
}

TEST(TextCtrl, CancelGoesToTheLinkedControlOrElseUpToTheOwner)
{
    RecordingOwner owner;
    CCTextCtrl field(5, CCRect{0, 0, 20, 10}, 0, &owner, 0);
    CCMsg cancel(CCMSG_EDIT_CANCEL, 5);
    // With no linked control, the cancel goes up to the owner and is taken.
    EXPECT_TRUE(field.HandleMessage(&cancel));
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].code, CCMSG_EDIT_CANCEL);

    TestControl knob(6, CCRect{0, 0, 5, 5}, 0, 10);
    field.linkedControl = &knob;
    // With a linked control the field does not take the cancel, and the owner is not told.
    EXPECT_FALSE(field.HandleMessage(&cancel));
    EXPECT_EQ(owner.seen.size(), 1u);
}

namespace
{
class FieldWithParameters : public ::testing::Test
{
protected:
    // The manager and the process are linked both ways before Init.
    FieldWithParameters() : process(16, {5, 6}, 10)
    {
        manager.process = &process;
        process.editor = &manager;
        process.Init();
    }
    // process is declared after manager, so it is destroyed first; unlinking keeps the manager
    // from reaching it during its own destruction.
    ~FieldWithParameters() override { manager.process = nullptr; }

    // Asks the process's table for the text it shows for the parameter at index.
    std::string DisplayText(u32 index)
    {
        char text[128] = {};
        process.table->GetDisplayText(index, text, 0, 0);
        return text;
    }

    RecordingOwner owner;
    CountingManager manager;
    SmallProcess process;
};
} // namespace

TEST_F(FieldWithParameters, CommittingALinkedFieldHandsTheTextToTheControlAndShowsItsParameter)
{
    auto* field = new CCTextCtrl(CCID_NONE, CCRect{0, 0, 40, 10}, 0, nullptr, 0);
    auto* knob = new TestControl(5, CCRect{50, 0, 60, 10}, 0, 10, &owner);
    manager.AddChild(field);
    manager.AddChild(knob);
    knob->labelText = new char[CCONTROL_LABEL_SIZE]();
    knob->LinkTextCtrl(field);
    // The knob is set to 4 first, so the commit's result, 0, shows up as a change.
    knob->SetValue(4, false, false, true);

    // The switch parameter parses every text to 0 and shows it as its display text.
    CCMsg commit(CCMSG_EDIT_COMMIT, 5, "7");
    EXPECT_TRUE(field->HandleMessage(&commit));
    EXPECT_EQ(knob->value, 0);
    ASSERT_EQ(owner.Changes().size(), 1u);
    EXPECT_EQ(owner.Changes()[0].value, 0);
    EXPECT_EQ(std::string(field->text), DisplayText(5));

    // A commit under id 6 is still taken, but it does not reach the knob with id 5 and is not
    // reported.
    CCMsg otherId(CCMSG_EDIT_COMMIT, 6, "3");
    EXPECT_TRUE(field->HandleMessage(&otherId));
    EXPECT_EQ(knob->value, 0);
    EXPECT_EQ(owner.Changes().size(), 1u);
}

TEST_F(FieldWithParameters, ALinkedControlWithoutParameterReadsTheTextAsAFraction)
{
    auto* field = new CCTextCtrl(CCID_NONE, CCRect{0, 0, 40, 10}, 0, nullptr, 0);
    auto* knob = new TestControl(7, CCRect{50, 0, 60, 10}, 0, 10, &owner);
    manager.AddChild(field);
    manager.AddChild(knob);
    field->linkedControl = knob;
    knob->linkedTextCtrl = field;
    // Knob 7 has no parameter in this process, so "0.7" is read as a fraction of 0..10, giving 7.
    CCMsg commit(CCMSG_EDIT_COMMIT, 7, "0.7");
    EXPECT_TRUE(field->HandleMessage(&commit));
    EXPECT_EQ(knob->value, 7);
    ASSERT_EQ(owner.Changes().size(), 1u);
}

TEST_F(FieldWithParameters, APushedValueShowsTheFieldsOwnParameter)
{
    auto* field = new CCTextCtrl(6, CCRect{0, 0, 40, 10}, 0, &owner, 0);
    manager.AddChild(field);
    std::strcpy(field->text, "stale");
    // The pushed value replaces the stale text with parameter 6's display text and is not reported
    // to the owner.
    CCMsg set = CCMsg::Normalised(CCMSG_SET_VALUE, 6, 1, 0.5f);
    EXPECT_TRUE(field->HandleMessage(&set));
    EXPECT_EQ(std::string(field->text), DisplayText(6));
    EXPECT_TRUE(owner.Changes().empty());
}

namespace
{
class NameProcess : public CVSProcess
{
public:
    void CreateParameters() override
    {
        AdoptTable(std::make_unique<PARAMETER_TABLE>(48));
        // A fixed-string parameter at index 40, preset to 16 letters, which is one more than the
        // field lets a user type.
        AdoptParameter(std::make_unique<PARAMETER_FIXEDSTRING>(40, table, 16))->ParseText("ABCDEFGHIJKLMNOP");
    }
};

// A device-name field: its own parameter, no linked control, at most 15 typed characters.
class NameField : public ::testing::Test
{
protected:
    NameField()
    {
        manager.process = &process;
        process.editor = &manager;
        process.Init();
        // The field's id, 40, is the index of its own parameter.
        field = new CCTextCtrl(40, CCRect{0, 0, 40, 10}, 0, &owner, 0);
        field->maxLength = 15;
        manager.AddChild(field);
    }
    ~NameField() override { manager.process = nullptr; }

    // The text the parameter at index 40 now holds.
    std::string Stored()
    {
        char text[32] = {};
        process.table->GetDisplayText(40, text, 0, 0);
        return text;
    }

    RecordingOwner owner;
    CountingManager manager;
    NameProcess process;
    CCTextCtrl* field;
};

class CommitRecorder : public TestControl
{
public:
    using TestControl::TestControl;
    void OnLinkedTextCommit(u32 fieldId, const char* committed) override
    {
        // Records each forwarded commit as "fieldId:text", so the test can check both parts.
        forwarded.push_back(std::to_string(fieldId) + ":" + committed);
    }
    std::vector<std::string> forwarded;
};
} // namespace

TEST_F(NameField, APushedValueShowsTheWholeNameBeyondTheTypingLimit)
{
    CCMsg set = CCMsg::Normalised(CCMSG_SET_VALUE, 40, 1, 0.0f);
    EXPECT_TRUE(field->HandleMessage(&set));
    // The pushed text keeps all 16 letters, even though maxLength is 15.
    EXPECT_STREQ(field->text, "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(owner.Changes().empty());
}

TEST_F(NameField, ACommitForItsOwnIdGoesToItsParameterAndShowsWhatItStored)
{
    CCMsg commit(CCMSG_EDIT_COMMIT, 40, "Stage Left");
    EXPECT_TRUE(field->HandleMessage(&commit));
    EXPECT_EQ(Stored(), "Stage Left");
    EXPECT_STREQ(field->text, "Stage Left");
    ASSERT_EQ(owner.Changes().size(), 1u);
    EXPECT_EQ(owner.Changes()[0].id, 40u);

    // Another id sets nothing, but the field still shows the text.
    CCMsg stray(CCMSG_EDIT_COMMIT, 41, "Other");
    EXPECT_TRUE(field->HandleMessage(&stray));
    EXPECT_EQ(Stored(), "Stage Left");
    EXPECT_STREQ(field->text, "Other");
    EXPECT_EQ(owner.Changes().size(), 1u);
}

TEST_F(FieldWithParameters, AForwardingFieldHandsTheCommittedTextOnAndKeepsIt)
{
    auto* field = new CCTextCtrl(9, CCRect{0, 0, 40, 10}, 0, nullptr, 0);
    auto* range = new CommitRecorder(12, CCRect{50, 0, 60, 10}, 0, 10, &owner);
    manager.AddChild(field);
    manager.AddChild(range);
    field->linkedControl = range;
    field->forwardCommit = 1;
    CCMsg commit(CCMSG_EDIT_COMMIT, 12, "C3");
    EXPECT_TRUE(field->HandleMessage(&commit));
    // With forwardCommit set, the commit is handed to the linked control's hook along with the
    // field's own id, 9, and the field keeps the text.
    EXPECT_EQ(range->forwarded, (std::vector<std::string>{"9:C3"}));
    EXPECT_STREQ(field->text, "C3");
}

TEST(Indicator, ItsRangeFollowsTheStripAndItDrawsTheValuesFrame)
{
    CCImageStrip strip;
    MakeStrip(strip, 3, 4, 5);
    CCIndicator indicator(8, CCPoint{0, 0}, 0, 3, 0, 0, nullptr, 0);
    // Before it has a strip the indicator has an empty rectangle and a maximum of 1.
    EXPECT_EQ(indicator.rect, (CCRect{0, 0, 0, 0}));
    EXPECT_EQ(indicator.max, 1);
    indicator.UseStrip(&strip, {2, 1});
    // The 3-frame strip of 4 x 5 frames, placed at (2, 1), gives the rectangle (2, 1, 6, 6) and
    // the range 0..2.
    EXPECT_EQ(indicator.rect, (CCRect{2, 1, 6, 6}));
    EXPECT_EQ(indicator.min, 0);
    EXPECT_EQ(indicator.max, 2);

    CCDrawContext ctx(8, 8);
    for (i32 v : {0, 1, 5})
    {
        SCOPED_TRACE(v);
        indicator.SetValue(v, false, false, false);
        indicator.Draw(&ctx);
        // 5 is past the maximum, so it is stored as 2 and frame 2 is drawn.
        const u32 frame = v > 2 ? 2 : static_cast<u32>(v);
        EXPECT_EQ(Pixel(ctx, 2, 1), (Rgb{FrameRed(frame), 0, 9}));
        EXPECT_EQ(Pixel(ctx, 5, 5), (Rgb{FrameRed(frame), 3, 9}));
        EXPECT_EQ(Pixel(ctx, 6, 1), (Rgb{255, 255, 255}));
    }
    EXPECT_EQ(indicator.value, 2);

    CCMouseMsg press = MouseAt(CCMSG_MOUSE_DOWN, 3, 3);
    // The indicator does not take mouse presses; a pushed 0.5 over 0..2 gives 1.
    EXPECT_FALSE(indicator.HandleMouse(&press));
    CCMsg set = CCMsg::Normalised(CCMSG_SET_VALUE, 8, 1, 0.5f);
    EXPECT_TRUE(indicator.HandleMessage(&set));
    EXPECT_EQ(indicator.value, 1);
    // Detaches the strip before the stack-held strip goes away.
    indicator.strip = nullptr;
}

TEST(Panel, DrawsItsBackgroundAndLeavesTheMouseToItsChildren)
{
    CCBitmap ramp;
    MakeRamp(ramp, 6, 4);
    RecordingManager manager;
    auto* panel = new CCPanel(CCRect{1, 1, 30, 20}, 0, 0, nullptr, 0);
    manager.AddChild(panel);
    std::vector<std::string> log;
    auto* child = new Block(CCRect{2, 2, 8, 8}, 1, 2, 3, &log, "child");
    child->consumeCode = CCMSG_MOUSE_DOWN;
    panel->AddChild(child);
    EXPECT_EQ(panel->id, CCID_NONE);

    CCMouseMsg press = MouseAt(CCMSG_MOUSE_DOWN, 4, 4);
    // The panel does not take the press itself, but dispatch through the manager still reaches the
    // child under the point.
    EXPECT_FALSE(panel->HandleMouse(&press));
    EXPECT_TRUE(manager.DispatchMessage(&press));
    EXPECT_FALSE(log.empty());

    panel->background = &ramp;
    CCDrawContext ctx(32, 24);
    panel->Draw(&ctx);
    // The 6 x 4 ramp is drawn once at the panel's corner (1, 1), so (6, 4) shows its last pixel
    // and (7, 4) is left untouched.
    EXPECT_EQ(Pixel(ctx, 1, 1), (Rgb{0, 0, 77}));
    EXPECT_EQ(Pixel(ctx, 6, 4), (Rgb{5, 3, 77}));
    EXPECT_EQ(Pixel(ctx, 7, 4), (Rgb{255, 255, 255}));
    panel->background = nullptr;
}

TEST(StaticTextCtrl, IsNeverHitAndCopiesItsTextBoundedByBytes)
{
    CCStaticTextCtrl label(9, CCRect{0, 0, 40, 10}, nullptr, 0, nullptr, 0);
    EXPECT_FALSE(label.HitTest({5, 5}));
    label.SetText("1.23.4");
    char buffer[4];
    label.GetText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1.2");
    // A null text gives an empty string.
    label.SetText(nullptr);
    label.GetText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");

    CCBitmap ramp;
    MakeRamp(ramp, 6, 4);
    label.background = &ramp;
    CCDrawContext ctx(16, 16);
    label.Draw(&ctx);
    // The background is drawn from the label's corner at (0, 0), so (5, 3) shows the ramp's pixel
    // (5, 3).
    EXPECT_EQ(Pixel(ctx, 5, 3), (Rgb{5, 3, 77}));
    label.background = nullptr;
}
