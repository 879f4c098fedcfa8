/*
 * Drives the settings view by clicks. TypedFields registers itself as the native edit-field
 * provider, so an in-place edit reads back whatever the test put in typed. ShowSettings selects
 * the view, and TypeIntoField runs one whole edit: click to open the field, set the text, close.
 * The name test checks the HID write, the emulator's stored name, the device menu and the
 * refreshed version and id texts. The latency test checks that an alert answered no leaves the
 * button and the device off after one poll, and that yes turns both on.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "device/HidProtocol.h"
#include "device/Rq5Parameters.h"
#include "tests/editor/support/ViewClicks.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/services/CCEditCtrl.h"

// Edits on the settings view as the user makes them: a name typed into the
// in-place field, the latency switch answered with "No".
namespace
{
// The native field a user types into: it holds what the test typed.
class TypedFields : public CCNativeEditFields
{
public:
    // The constructor passes this object to CCNativeEditFields::Set and the destructor passes
    // null, so the registration lasts exactly as long as the object.
    TypedFields() { CCNativeEditFields::Set(this); }
    ~TypedFields() override { CCNativeEditFields::Set(nullptr); }
    // Every field created gets the address of typed as its handle, and GetText ignores the handle
    // and returns typed, so what the test assigns before the edit closes is what the editor reads.
    void* Create(void*, const CCRect&, const char*, u32, CCEditCtrl*) override { return &typed; }
    const char* GetText(void*) override { return typed.c_str(); }
    void Destroy(void*) override {}

    std::string typed;
};

class SettingsViewEditsTest : public ViewsEditorFixture
{
protected:
    void ShowSettings()
    {
        auto* selector = Find<CCRadioButton>(CCID_VIEW_SELECTOR);
        ASSERT_NE(selector, nullptr);
        // Button 5 of the view selector is the settings view, and the view counts as shown only
        // when the content panel's selectedGroups is then 32.
        ClickAt(*editor, selector->buttons.at(5)->rect);
        ASSERT_EQ(page->contentPanel->selectedGroups, 32);
    }

    // A click into the field, the text typed, then a press elsewhere, which
    // the host turns into the end of the edit before anything else.
    void TypeIntoField(u32 id, const std::string& text)
    {
        int window = 0;
        // nativeWindow points at a local int only while the edit runs and is set back to null
        // before that int goes out of scope.
        editor->nativeWindow = &window;
        ASSERT_TRUE(ClickAt(*editor, Find(id)->rect));
        ASSERT_NE(editor->editControl, nullptr);
        // typed is filled after the click has opened the field and before CloseEditControl, which
        // ends the edit as the press elsewhere would and makes the editor read the field's text.
        fields.typed = text;
        editor->CloseEditControl();
        editor->nativeWindow = nullptr;
    }

    TypedFields fields;
};

TEST_F(SettingsViewEditsTest, ANameTypedIntoTheFieldIsWrittenAndTheVersionAndIdTextsAreRefreshed)
{
    auto device = Plug("RQ5-0001", "Old name");
    device->SetVersion({1, 2, 3, 4, 0, 12});
    // The version and id are set on the emulator before the 1500 ms of polling, so the connection
    // reads them.
    device->SetUniqueId({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x70, 0x81, 0x92, 0xA3, 0xFF});
    Advance(1500);
    ASSERT_TRUE(editor->process->connected);
    ShowSettings();
    for (CCStaticTextCtrl* text :
         {page->firmwareVersionText, page->secondVersionText, page->editorVersionText, page->uniqueIdText})
        text->SetText("");
    // The four texts were blanked and the log cleared, so the checks below pass only if the name
    // edit itself causes the write and rewrites the texts.
    device->ClearLog();

    TypeIntoField(PARAM_DEVICE_NAME, "Stage Rq5");

    ASSERT_FALSE(device->Requests().empty());
    const auto& write = device->Requests().front();
    // The name write is the first request after the log was cleared, and it carries no index.
    EXPECT_EQ(Key(write), (RequestKey{HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}}));
    // The device stores the name as 16 bytes, zero past the 9 typed characters.
    std::array<u8, 16> name{};
    std::memcpy(name.data(), "Stage Rq5", 9);
    EXPECT_EQ(device->Settings().name, name);
    EXPECT_EQ(page->deviceMenu->items.at(0).label, "Stage Rq5");
    // Device versions 1, 2, 3 and 4, 0, 12 are shown as "1.2.03" and "4.0.12": the third field
    // always has two digits.
    EXPECT_EQ(page->firmwareVersionText->text, "1.2.03");
    EXPECT_EQ(page->secondVersionText->text, "4.0.12");
    EXPECT_EQ(page->editorVersionText->text, "1.3.04");
    // The 12 id bytes are shown in order as 24 uppercase hex digits.
    EXPECT_EQ(page->uniqueIdText->text, "001A2B3C4D5E6F708192A3FF");
}

TEST_F(SettingsViewEditsTest, TheLatencySwitchAnsweredNoGoesBackOffWithinOnePoll)
{
    auto device = Connect();
    ASSERT_TRUE(editor->process->connected);
    ShowSettings();
    auto* latency = Find<CControl>(PARAM_LATENCY_TEST);
    ASSERT_EQ(latency->value, 0);
    device->ClearLog();

    // alerts.answers holds the replies to the next alerts: the first click is answered no, so
    // nothing is written, and the poll 250 ms later sets the button back to the device's 0.
    alerts.answers = {false};
    ASSERT_TRUE(ClickAt(*editor, latency->rect));
    EXPECT_EQ(alerts.asked.size(), 1u);
    EXPECT_EQ(Writes(*device), 0u);
    Advance(250);
    EXPECT_EQ(latency->value, 0) << "the button shows the device's state again";
    EXPECT_EQ(device->Settings().latencyTest, 0);

    alerts.answers = {true};
    ASSERT_TRUE(ClickAt(*editor, latency->rect));
    Advance(250);
    EXPECT_EQ(latency->value, 1);
    EXPECT_EQ(device->Settings().latencyTest, 1);
}
}
