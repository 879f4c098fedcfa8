#include <gtest/gtest.h>

#include <vector>

#include "device/Rq5Parameters.h"
#include "tests/editor/support/ViewsEditorFixture.h"
#include "toolkit/controls/CCPulseButton.h"
#include "toolkit/controls/CCRadioButton.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/time/CCTimerSet.h"

// The overview's four active-configuration lamps as the device drives them:
// the poll reads the active configuration and its lamp pulses, the first and
// third rising once to full strength, the second and fourth bouncing.
namespace
{
class ActiveConfigPulseTest : public ViewsEditorFixture
{
protected:
    CCPulseButton* Lamp(size_t k)
    {
        auto* group = Find<CCRadioButton>(PARAM_ACTIVE_CONFIG);
        return group != nullptr && k < group->buttons.size() ? dynamic_cast<CCPulseButton*>(group->buttons[k])
                                                              : nullptr;
    }

    // The lamp's level after each of the next pulse steps.
    std::vector<u8> Levels(CCPulseButton* lamp, int steps)
    {
        std::vector<u8> levels;
        for (int i = 0; i < steps; ++i)
        {
            Advance(CCPulseButton::kStepMs);
            levels.push_back(lamp->level);
        }
        return levels;
    }

    // The device makes configuration k active; the next poll reads it.
    void DeviceActivates(Rq5Emulator& device, u8 k)
    {
        device.Settings().activeConfig = k;
        Advance(250);
    }
};

bool Bounced(const std::vector<u8>& levels)
{
    bool reachedTop = false;
    for (size_t i = 1; i < levels.size(); ++i)
    {
        reachedTop = reachedTop || levels[i - 1] == 255;
        if (reachedTop && levels[i] < levels[i - 1])
            return true;
    }
    return false;
}

TEST_F(ActiveConfigPulseTest, TheLampsShowTheirImagesAndPulseWithTheirTimers)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    ASSERT_NE(cache, nullptr);
    const u32 images[4] = {170, 170, 171, 171};
    for (size_t k = 0; k < 4; ++k)
    {
        CCPulseButton* lamp = Lamp(k);
        ASSERT_NE(lamp, nullptr) << k;
        CCImageStrip* expected = cache->GetImageStripByWidth(images[k], 63, 1);
        ASSERT_NE(expected, nullptr) << k;
        EXPECT_EQ(lamp->strip, expected) << k;
        CCReleaseImage(expected);
        EXPECT_EQ(lamp->timerId, CCTIMER_CONFIG_PULSE + k) << k;
    }
}

TEST_F(ActiveConfigPulseTest, TheActiveConfigurationsLampRisesOnceOrBouncesAsTheDeviceSwitches)
{
    auto device = Plug("RQ5-0001");
    Advance(1500);
    ASSERT_TRUE(editor->process->connected);
    for (u8 k : {1, 2, 0, 3})
    {
        DeviceActivates(*device, k);
        CCPulseButton* lamp = Lamp(k);
        ASSERT_EQ(lamp->value, 1) << int(k);
        for (size_t other = 0; other < 4; ++other)
            if (other != k)
            {
                EXPECT_EQ(Lamp(other)->value, 0) << int(k) << " " << other;
                EXPECT_EQ(Lamp(other)->level, 0) << int(k) << " " << other;
            }
        // Twenty steps make one whole bounce; without bounce 13 reach full strength.
        const std::vector<u8> levels = Levels(lamp, 30);
        if (k % 2 == 1)
        {
            EXPECT_TRUE(Bounced(levels)) << int(k);
            EXPECT_TRUE(lamp->pulsing) << int(k);
        }
        else
        {
            EXPECT_FALSE(Bounced(levels)) << int(k);
            EXPECT_EQ(levels.back(), 255) << int(k);
            EXPECT_FALSE(lamp->pulsing) << int(k);
        }
    }
}
}
