#include <gtest/gtest.h>

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/gui/JuceNativeEditFields.h"
#include "toolkit/services/CCEditCtrl.h"

namespace
{
// The real field over a host without a window; the edit control only carries
// the owner's limit, as it does for the device name.
class NativeEditFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setSize(640, 480);
        handle = fields.Create(&host, CCRect{172, 64, 271, 79}, "Rq5 velvaneth", 2, &ctrl);
        ASSERT_NE(handle, nullptr);
        field = dynamic_cast<juce::TextEditor*>(host.getChildComponent(0));
        ASSERT_NE(field, nullptr);
    }

    void TearDown() override
    {
        if (handle != nullptr)
            fields.Destroy(handle);
    }

    std::string Text() { return fields.GetText(handle); }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component host;
    JuceNativeEditFields fields;
    CCEditCtrl ctrl{40, CCRect{172, 64, 271, 79}, nullptr, "Rq5 velvaneth", 15, 0};
    void* handle = nullptr;
    juce::TextEditor* field = nullptr;
};
}

TEST_F(NativeEditFieldTest, TypedCharactersOutsidePrintableAsciiAreRefused)
{
    // The field opens with its text selected: typing replaces it.
    field->insertTextAtCaret(juce::String::fromUTF8("B\xc3\xbchne S\xc3\xbc" "d"));
    EXPECT_EQ(Text(), "Bhne Sd");
    field->insertTextAtCaret(juce::String::fromUTF8("\xe2\x82\xac"));
    EXPECT_EQ(Text(), "Bhne Sd");
}

TEST_F(NativeEditFieldTest, TypingStopsAtTheOwnersLimit)
{
    field->insertTextAtCaret("Front of house desk");
    EXPECT_EQ(Text(), "Front of house ");
    field->insertTextAtCaret("x");
    EXPECT_EQ(Text(), "Front of house ");
    // With part of the text selected, a key replaces it within the limit.
    field->setHighlightedRegion({0, 5});
    field->insertTextAtCaret("Back!");
    EXPECT_EQ(Text(), "Back! of house ");
}
