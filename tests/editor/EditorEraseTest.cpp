/*
 * Checks the erase command. After a yes it writes the erase, pauses once for 200, restores the
 * device's name and reads everything back; after a no nothing happens. The fixture records answers
 * and pauses instead of showing dialogs or sleeping, and the last test checks that a plain
 * CCEditor's pause really sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
using EditorEraseTest = EditorFixture;

constexpr const char* kEraseQuestion = "Are you sure ? This will erase all settings";
}

TEST_F(EditorEraseTest, AnsweredYesTheDeviceIsErasedKeepsItsNameAndIsReadBack)
{
    auto device = Plug("RQ5-0001", "Kept name");
    device->Settings().globalVolume = 8;
    OpenConnected();
    device->ClearLog();

    alerts.answers = {true};
    SendValueChanged(CCID_ERASE, 1, 1.0f);
    EXPECT_EQ(alerts.asked, std::vector<std::string>{kEraseQuestion});
    EXPECT_EQ(pauses, std::vector<u32>{200});
    EXPECT_EQ(device->EraseCount(), 1);

    const auto& requests = device->Requests();
    // Traced: request 0 is the erase with a zero payload, request 1 writes back the name read
    // earlier, and the remaining 70 are the full read.
    ASSERT_EQ(requests.size(), 2u + 70u);
    EXPECT_EQ(Key(requests[0]), (RequestKey{HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_ERASE_ALL, {}}));
    EXPECT_EQ(requests[0].data, (std::array<u8, 16>{}));
    EXPECT_EQ(Key(requests[1]), (RequestKey{HID_DIR_WRITE, HID_TYPE_GLOBAL, HID_CMD_DEVICE_NAME, {}}));
    std::array<u8, 16> name{};
    std::memcpy(name.data(), "Kept name", 9);
    EXPECT_EQ(requests[1].data, name);
    EXPECT_EQ(Keys(requests, 2), FullRead());
    EXPECT_EQ(device->Settings().name, name);
    // The erased device's values are shown.
    EXPECT_NE(Process().GetParameterTable()->GetInt(PARAM_GLOBAL_VOLUME), 8);
}

TEST_F(EditorEraseTest, AnsweredNoNothingHappens)
{
    auto device = Plug("RQ5-0001");
    OpenConnected();
    device->ClearLog();
    alerts.answers = {false};
    SendValueChanged(CCID_ERASE, 1, 1.0f);
    EXPECT_EQ(alerts.asked, std::vector<std::string>{kEraseQuestion});
    EXPECT_TRUE(device->Requests().empty());
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(device->EraseCount(), 0);
}

TEST_F(EditorEraseTest, TheProductsPauseSleepsTheMainThread)
{
    CCEditor plain;
    // A default CCEditor has a pause set; measured on the steady clock, a pause of 20 must last at
    // least 20 ms.
    ASSERT_TRUE(plain.pause);
    const auto start = std::chrono::steady_clock::now();
    plain.pause(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}
