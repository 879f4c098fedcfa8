/*
 * Tests what Rq5Process::OnConnectionChanged does to the page and the device when the connection
 * flag changes. It runs on the SyncFixture wiring, with one emulated device whose configuration 0
 * velocity filter is 64. On connect, a full read of 70 requests should run under the page-manager
 * lock and inside update brackets, with one host refresh, the cursor shown and a single flush. On
 * disconnect, the texts should be cleared and the content disabled with no device traffic. Other
 * cases cover a drag cut short by a disconnect, a host without a page, and a process with no host
 * or no editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/Rq5Parameters.h"
#include "tests/device/Rq5ProcessSyncFixture.h"
#include "tests/toolkit/support/TestPage.h"

namespace
{
class DeviceSyncConnection : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        device = PlugNamed("RQ5-C", "Connected");
        // Read back later as the knob's value and the table byte.
        device->Settings().config[0][HID_CFG_VELOCITY_FILTER] = 64;
        Connect();
        ASSERT_EQ(process.connected, 1);
        // Filled so each test can see whether a path clears the texts.
        for (CCStaticTextCtrl* text : page.texts)
            text->SetText("shown");
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const CCStaticTextCtrl* text : page.texts)
            out.push_back(text->text);
        return out;
    }

    // A mixed state satisfies neither of these checks.
    bool ContentEnabled() const { return page.knob->enabled != 0 && page.ccSwitch->enabled != 0; }
    bool ContentDisabled() const { return page.knob->enabled == 0 && page.ccSwitch->enabled == 0; }

    // Mouse-down at the knob's centre and one drag step to the right.
    void StartKnobDrag()
    {
        // 26, 26 is the centre of the knob's 10 to 42 rectangle; the move drags 10 to the right.
        ASSERT_TRUE(SendDrag(manager, CCMSG_MOUSE_DOWN, 26, 26, 0, 0));
        SendDrag(manager, CCMSG_MOUSE_MOVE, 36, 26, 10, 0);
        ASSERT_EQ(manager.capture, page.knob);
        ASSERT_EQ(CCCursor::cursorVisible, 0);
    }

    std::shared_ptr<Rq5Emulator> device;
};
}

TEST_F(DeviceSyncConnection, ConnectingEnablesTheContentAndReadsEverythingUnderTheLockInOneFlush)
{
    // The content is disabled, the cursor hidden and the flush count reset, so the test sees the
    // connect undo each of them.
    page.content->EnableLeaves(false, 255);
    CCCursor::cursorVisible = 0;
    manager.flushes = 0;

    process.OnConnectionChanged();

    EXPECT_TRUE(ContentEnabled());
    EXPECT_EQ(device->Requests().size(), 70u);
    EXPECT_EQ(page.knob->value, 64);
    // The texts keep "shown" because only the host refresh would set them, and this host only
    // records the call.
    EXPECT_EQ(Texts(), std::vector<std::string>(4, "shown")) << "the page refresh sets them, not this";
    ASSERT_EQ(host.refreshes.size(), 1u);
    EXPECT_GE(host.refreshes[0].lockDepth, 1u) << "the full read runs under the page-manager lock";
    EXPECT_GE(host.refreshes[0].updateDepth, 2) << "inside the connection's bracket and the read's own";
    EXPECT_EQ(cursor.calls, (std::vector<std::string>{"show"}));
    EXPECT_GE(manager.pageInvalidations, 1);
    EXPECT_EQ(manager.flushes, 1);
    EXPECT_EQ(manager.updateCount, 0);
    EXPECT_EQ(manager.mutex.Depth(), 0u);
    EXPECT_TRUE(manager.changes.empty());
}

TEST_F(DeviceSyncConnection, DisconnectingClearsTheTextsAndDisablesTheContentWithoutTraffic)
{
    // Connect first, then clear logs and counters so that only the disconnect is counted.
    process.OnConnectionChanged();
    ClearLogs();
    host.refreshes.clear();
    manager.flushes = 0;
    manager.pageInvalidations = 0;
    process.connected = 0;

    process.OnConnectionChanged();

    EXPECT_EQ(Texts(), std::vector<std::string>(4, ""));
    EXPECT_TRUE(ContentDisabled());
    // No reports reach the device.
    EXPECT_TRUE(device->Reports().empty());
    EXPECT_TRUE(host.refreshes.empty());
    EXPECT_EQ(page.knob->value, 64) << "the parameters keep their last values";
    EXPECT_EQ(manager.pageInvalidations, 1);
    EXPECT_EQ(manager.flushes, 1);
    EXPECT_EQ(manager.updateCount, 0);
    EXPECT_EQ(manager.mutex.Depth(), 0u);
}

TEST_F(DeviceSyncConnection, ADisconnectDuringADragEndsItAsItsReleaseWouldWithTheCursorShownAtThePress)
{
    process.OnConnectionChanged();
    StartKnobDrag();
    const i32 dragged = page.knob->value;
    manager.changes.clear();
    cursor.calls.clear();
    process.connected = 0;

    process.OnConnectionChanged();

    EXPECT_EQ(manager.capture, nullptr);
    EXPECT_EQ(page.knob->captured, 0);
    EXPECT_EQ(CCCursor::cursorVisible, 1);
    // The knob's release puts the pointer back at the press, 26, 26 of a window at 500, 300.
    EXPECT_EQ(cursor.calls, (std::vector<std::string>{"warp 526,326", "show"}));

    // The drag has lost its capture, so these move and release messages change nothing.
    SendDrag(manager, CCMSG_MOUSE_MOVE, 60, 26, 34, 0);
    SendDrag(manager, CCMSG_MOUSE_UP, 60, 26, 34, 0);
    EXPECT_EQ(page.knob->value, dragged);
    EXPECT_TRUE(manager.changes.empty());
    EXPECT_EQ(manager.capture, nullptr);
}

TEST_F(DeviceSyncConnection, AHostWithoutAPageKeepsThePageAsItIs)
{
    // Without a page the disconnect leaves the texts and content alone, and a reconnect still
    // reads all 70 requests but calls no host refresh.
    host.hasPage = false;
    process.connected = 0;

    process.OnConnectionChanged();

    EXPECT_EQ(Texts(), std::vector<std::string>(4, "shown"));
    EXPECT_TRUE(ContentEnabled());
    EXPECT_EQ(manager.updateCount, 0);

    process.connected = 1;
    process.OnConnectionChanged();
    EXPECT_EQ(device->Requests().size(), 70u);
    EXPECT_TRUE(host.refreshes.empty());
}

TEST_F(DeviceSyncConnection, WithoutAHostTheConnectionIsStillReadAndTheEditorStillBracketed)
{
    // Without a host the read still runs and fills the table, and the disconnect adds no requests.
    process.host = nullptr;

    process.OnConnectionChanged();
    EXPECT_EQ(device->Requests().size(), 70u);
    EXPECT_EQ(Table().GetByte(PARAM_VELOCITY_FILTER), 64);

    process.connected = 0;
    process.OnConnectionChanged();
    EXPECT_EQ(device->Requests().size(), 70u);
    EXPECT_EQ(manager.updateCount, 0);
    EXPECT_EQ(manager.mutex.Depth(), 0u);

    process.editor = nullptr;
    process.connected = 1;
    process.OnConnectionChanged();
    // With no editor, the reconnect reads the device again, for 140 requests in all.
    EXPECT_EQ(device->Requests().size(), 140u);
}
