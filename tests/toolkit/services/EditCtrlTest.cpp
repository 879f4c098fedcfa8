/*
 * Tests CCEditCtrl, the in-place text edit, against FakeFields, which stands in for the native
 * edit fields and lets each test set the text the field returns. Each test opens an edit over a
 * Field owner in a RecordingManager's tree. It then checks what the owner receives when the edit
 * ends: either the trimmed, length-cut text as a commit, or a cancel carrying the edit's id. It
 * also checks when native fields are made and destroyed. Edits made with new are not deleted by
 * the tests; the manager holds the open one as editControl and clears it in CloseEditControl.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/toolkit/support/TestPage.h"
#include "toolkit/services/CCEditCtrl.h"

namespace {

struct FakeFields : CCNativeEditFields
{
    // Handles count up from 1 for each field made, so a test's first edit is handle 1 and its
    // second is handle 2. The stored text starts as the edit's initial text, and the stored rect
    // is the one the edit asked for.
    void* Create(void*, const CCRect& r, const char* text, u32, CCEditCtrl*) override
    {
        const intptr_t handle = ++made;
        typed[handle] = text;
        rects[handle] = r;
        return reinterpret_cast<void*>(handle);
    }
    const char* GetText(void* field) override { return typed[reinterpret_cast<intptr_t>(field)].c_str(); }
    void Destroy(void* field) override { destroyed.push_back(reinterpret_cast<intptr_t>(field)); }

    intptr_t made = 0;
    std::map<intptr_t, std::string> typed;
    std::map<intptr_t, CCRect> rects;
    std::vector<intptr_t> destroyed;
};

struct Field : Block
{
    Field(const CCRect& r, std::vector<std::string>* log, const char* name) : Block(r, 0, 0, 0, log, name) {}
    // Commit texts and cancel ids are recorded, and the message still goes to Block, which writes
    // the shared log.
    bool HandleMessage(CCMsg* msg) override
    {
        if (msg->code == CCMSG_EDIT_COMMIT)
            committed.push_back(msg->text);
        if (msg->code == CCMSG_EDIT_CANCEL)
            cancelled.push_back(msg->id);
        return Block::HandleMessage(msg);
    }
    std::vector<std::string> committed;
    std::vector<u32> cancelled;
};

struct EditFixture : ::testing::Test
{
    // The fake fields are installed before any edit exists. The non-null nativeWindow is what lets
    // an edit in this manager's tree create a native field.
    EditFixture()
    {
        CCNativeEditFields::Set(&fields);
        manager = std::make_unique<RecordingManager>();
        manager->nativeWindow = &fields;
        field = new Field({10, 10, 20, 18}, &log, "f");
        manager->AddChild(field);
    }
    ~EditFixture() override
    {
        // The manager goes first, so an edit still open at that point can destroy its native field
        // while the fake fields are still installed.
        manager.reset();
        CCNativeEditFields::Set(nullptr);
    }

    FakeFields fields;
    std::unique_ptr<RecordingManager> manager;
    Field* field;
    std::vector<std::string> log;
};

}

TEST_F(EditFixture, AFieldSmallerThanTheMinimumIsGrownFromItsTopLeftCorner)
{
    // The rect 10,10,20,18 comes out as 10,10,26,23: the first two values stay and only the other
    // two grow.
    new CCEditCtrl(7, field->rect, field, "x", 20, 0);
    EXPECT_EQ(fields.rects[1], (CCRect{10, 10, 26, 23}));
    EXPECT_EQ(manager->editControl->id, 7u);
}

TEST_F(EditFixture, ClosingCommitsTheCleanedTextOnceAndDeletingAfterwardsSendsNoCancel)
{
    new CCEditCtrl(7, field->rect, field, "old", 20, 0);
    fields.typed[1] = "  My Rq5  ";
    // Close destroys the native field at once. The later CloseEditControl still delivers one
    // commit, with the surrounding spaces dropped.
    manager->editControl->Close();
    EXPECT_EQ(fields.destroyed, (std::vector<intptr_t>{1}));
    manager->CloseEditControl();
    EXPECT_EQ(field->committed, (std::vector<std::string>{"My Rq5"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "f:msg:526"), 0);
    EXPECT_EQ(manager->editControl, nullptr);
}

TEST_F(EditFixture, ABlankResultIsNotCommittedAndTheOwnerGetsACancel)
{
    new CCEditCtrl(7, field->rect, field, "old", 20, 0);
    // Text of only spaces and a tab counts as blank.
    fields.typed[1] = " \t ";
    manager->CloseEditControl();
    EXPECT_TRUE(field->committed.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"f:msg:526"}));
}

TEST_F(EditFixture, WithoutAWindowNoFieldIsMadeAndTheEditEndsInACancelWithItsId)
{
    manager->nativeWindow = nullptr;
    new CCEditCtrl(7, field->rect, field, "old", 20, 0);
    EXPECT_EQ(fields.made, 0);
    // Without a window the edit still exists and is held by the manager, but has no native field.
    EXPECT_EQ(manager->editControl->nativeField, nullptr);
    manager->CloseEditControl();
    EXPECT_TRUE(field->committed.empty());
    EXPECT_EQ(field->cancelled, std::vector<u32>{7});
}

TEST_F(EditFixture, AnOwnerOutsideAPageTreeGetsNoFieldAndNoManagerHoldsTheEdit)
{
    Field loose({0, 0, 40, 20}, &log, "loose");
    {
        // The owner was never added to the manager, so this edit lives on the stack; its
        // destruction at the end of the block sends the cancel with id 9.
        CCEditCtrl edit(9, loose.rect, &loose, "x", 20, 0);
        EXPECT_EQ(edit.nativeField, nullptr);
        EXPECT_EQ(manager->editControl, nullptr);
    }
    EXPECT_EQ(loose.cancelled, std::vector<u32>{9});
    EXPECT_EQ(fields.made, 0);
}

TEST_F(EditFixture, TypedTextIsCutToTheOwnersLengthAndTheBuffer)
{
    // The owner's length of 5 cuts eight letters to five; with 500, the edit's own buffer is the
    // limit, and 200 letters come out as 127.
    new CCEditCtrl(7, field->rect, field, "", 5, 0);
    fields.typed[1] = "abcdefgh";
    manager->CloseEditControl();
    new CCEditCtrl(8, field->rect, field, "", 500, 0);
    fields.typed[2] = std::string(200, 'z');
    manager->CloseEditControl();
    ASSERT_EQ(field->committed.size(), 2u);
    EXPECT_EQ(field->committed[0], "abcde");
    EXPECT_EQ(field->committed[1], std::string(127, 'z'));
}

TEST_F(EditFixture, OpeningASecondFieldCommitsTheFirst)
{
    auto* other = new Field({30, 10, 60, 30}, &log, "g");
    manager->AddChild(other);
    new CCEditCtrl(7, field->rect, field, "", 20, 0);
    fields.typed[1] = "first";
    // Opening a second edit over another owner commits the first one's text before taking its
    // place.
    new CCEditCtrl(8, other->rect, other, "", 20, 0);
    EXPECT_EQ(field->committed, (std::vector<std::string>{"first"}));
    EXPECT_EQ(manager->editControl->owner, other);
}

TEST_F(EditFixture, AFieldStillOpenWhenTheWindowClosesDeliversNothing)
{
    new CCEditCtrl(7, field->rect, field, "", 20, 0);
    fields.typed[1] = "unsaved";
    // Destroying the manager with the edit still open destroys the native field without a commit
    // or a cancel.
    manager.reset();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fields.destroyed, (std::vector<intptr_t>{1}));
}

TEST_F(EditFixture, DeletingTheOwnerWhileEditingLeavesTheFieldWithNobodyToTell)
{
    new CCEditCtrl(7, field->rect, field, "", 20, 0);
    fields.typed[1] = "gone";
    // The owner is deleted while its edit is open, so closing the edit afterwards logs nothing.
    delete field;
    manager->CloseEditControl();
    EXPECT_TRUE(log.empty());
}
