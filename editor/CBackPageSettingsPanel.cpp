/*
 * Builds the settings view: a panel with group mask 32 holding the device name, the erase and
 * firmware-update buttons, two preference switches, the information texts, the volume slider, the
 * global switches, the controller-message menu and the HOLD and SUS pedal groups. The two pedal
 * groups take the same place on the panel and differ only by group, 1 for HOLD and 2 for SUS.
 * SelectGroups(1, 0) runs only after both groups exist. The information texts are kept in page
 * fields.
 */
#include "editor/CBackPage.h"

#include <cstdio>
#include <string>
#include <utility>

#include "device/Rq5Parameters.h"
#include "editor/ControllerNames.h"
#include "editor/CCEditor.h"
#include "editor/PageViewParts.h"
#include "toolkit/controls/CCButtonMode.h"
#include "toolkit/controls/CCHorizontalSlider.h"
#include "toolkit/controls/CCMenuItem.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/controls/CSimpleButton.h"
#include "toolkit/text/CCFontCache.h"

namespace
{
constexpr CCRect kPanelRect{21, 39, 622, 409};
constexpr u32 kWideWellId = 141;
constexpr u32 kButtonFaceId = 210;
constexpr u32 kPotModeImageId = 209;
constexpr u32 kSwitchImageId = 136;
constexpr u32 kVolumeThumbId = 142;
constexpr u32 kGlobalOption1ImageId = 214;
constexpr u32 kSmallMenuWellId = 150;
constexpr u32 kDeviceNameLength = 15;

CCOnOffButton* AddSwitch(CCPageObject* parent, u32 id, const CCRect& rect, u32 imageId, CCPageObject* owner)
{
    auto* button = new CCOnOffButton(id, rect, imageId, CCBUTTON_TOGGLE, 0, 0, owner, 0);
    parent->AddChild(button);
    return button;
}

CCStaticTextCtrl* AddInformationText(CCPageObject* parent, const CCRect& rect, const CCFontDesc& font)
{
    auto* text = new CCStaticTextCtrl(CCID_PASSIVE, rect, CCFontCache::GetFont(font), 0, nullptr, 0);
    parent->AddChild(text);
    UseFont(text, font, CCALIGN_LEFT);
    return text;
}

void AddMessageItems(CCMenuSelectorEx* submenu, u32 first)
{
    for (u32 message = first; message < first + 32; ++message)
        submenu->AddItem(ControllerMessageLabel(message).c_str(), message, CCMENU_ITEM, nullptr);
}

// Adds four 7-bit submenus of 32 messages each, labelled for example "7-bit message (32 - 63)"
// when first = 32. It then adds one 14-bit submenu holding values 128 to 159.
void FillControllerMessageMenu(CCMenuSelectorEx* menu)
{
    char label[64] = {};
    for (u32 first = 0; first < 128; first += 32)
    {
        std::snprintf(label, sizeof label, "7-bit message (%d - %d)", static_cast<int>(first),
                      static_cast<int>(first + 31));
        AddMessageItems(menu->AddItem(label, 0, CCMENU_SUBMENU, nullptr), first);
    }
    AddMessageItems(menu->AddItem("14-bit message", 0, CCMENU_SUBMENU, nullptr), 128);
}
}

void CBackPage::CreateSettingsPanel(CCPageObject* contentPanel)
{
    CCPageObject* owner = editor;
    auto* panel = new CCPanel(kPanelRect, CBackPage::kSettingsPanelImageId, 0, nullptr, 32);
    contentPanel->AddChild(panel);
    settingsPanel = panel;

    auto* name = new CCTextCtrl(PARAM_DEVICE_NAME, {172, 25, 271, 40}, kWideWellId, nullptr, 0);
    panel->AddChild(name);
    UseFont(name, fonts[0], CCALIGN_CENTER);
    name->maxLength = kDeviceNameLength;

    // Adds the erase and firmware-update click buttons, 26 pixels apart. Like the two preference
    // switches below, they have no owner, unlike the controls built with the editor as owner.
    for (const auto& [id, top] : {std::pair<u32, i32>{CCID_ERASE, 50}, {CCID_FIRMWARE_UPDATE, 76}})
    {
        auto* button = new CCOnOffButton(id, CCPoint{172, top}, kButtonFaceId, 2, CCBUTTON_CLICK, 0, 0, nullptr, 0);
        panel->AddChild(button);
        button->Refresh();
    }

    auto* potMode =
        new CSimpleButton(CCPREF_POT_CONTROL, {172, 102, 200, 124}, kPotModeImageId, CCBUTTON_TOGGLE, 0, 0,
                          nullptr, 0);
    panel->AddChild(potMode);
    potMode->Refresh();
    potMode->rawValueMode = 1;

    auto* noteDisplay = new CSimpleButton(CCPREF_DISPLAY_NOTES, {172, 131, 189, 153}, kSwitchImageId,
                                          CCBUTTON_TOGGLE, 0, 0, nullptr, 0);
    panel->AddChild(noteDisplay);
    noteDisplay->Refresh();
    noteDisplay->rawValueMode = 1;

    AddSwitch(panel, PARAM_LATENCY_TEST, {172, 158, 209, 180}, kSwitchImageId, owner);

    // Stored in the page so their text can be set after the panel is built.
    firmwareVersionText = AddInformationText(panel, {172, 252, 271, 268}, fonts[2]);
    secondVersionText = AddInformationText(panel, {172, 278, 271, 294}, fonts[2]);
    editorVersionText = AddInformationText(panel, {172, 304, 271, 320}, fonts[2]);
    uniqueIdText = AddInformationText(panel, {108, 334, 328, 350}, fonts[2]);

    // Volume runs 0 to 9 and is owned by the page. Its label is a zeroed buffer of
    // CCONTROL_LABEL_SIZE chars, shown with the value and moving with the thumb at an offset of
    // (-10, -6).
    auto* volume = new CCHorizontalSlider(PARAM_GLOBAL_VOLUME, {470, 29, 590, 55}, {24, 0}, 0, kVolumeThumbId, 0, 9,
                                          0, this, 0);
    volume->labelText = new char[CCONTROL_LABEL_SIZE]();
    volume->showValueLabel = 1;
    volume->labelFollowsThumb = 1;
    volume->labelOffset = {-10, -6};
    panel->AddChild(volume);
    volume->Refresh();
    CCFontDesc volumeFont;
    volumeFont.type = 1;
    volumeFont.bold = 1;
    volumeFont.size = 10;
    // The label text is white, bold and size 10.
    volumeFont.r = volumeFont.g = volumeFont.b = volumeFont.a = 255;
    volume->SetFontDesc(volumeFont, nullptr, 0);
    // The range limits it to 9, its maximum, until the first read replaces it.
    volume->SetValue(100, true, true, false);

    AddSwitch(panel, PARAM_GLOBAL_OPTION_1, {410, 34, 463, 50}, kGlobalOption1ImageId, owner);
    AddSwitch(panel, PARAM_GLOBAL_OPTION_0, {470, 55, 487, 77}, kSwitchImageId, owner);

    auto* message = new CCMenuSelectorEx(PARAM_CONTROLLER_MESSAGE, {470, 80, 569, 96}, kWideWellId, 0, 0, owner, 0);
    FillControllerMessageMenu(message);
    panel->AddChild(message);
    message->Refresh();
    UseFont(message, fonts[3], CCALIGN_CENTER_ELLIPSIS);

    AddSwitch(panel, PARAM_GLOBAL_OPTION_2, {470, 103, 507, 125}, kSwitchImageId, owner);

    auto* pedalView = new CCMenuSelector(CCID_PEDAL_VIEW, {327, 128, 367, 144}, kSmallMenuWellId, 0, 0, owner, 0);
    const char* views[2] = {"HOLD", "SUS"};
    pedalView->SetItems(views, 2);
    panel->AddChild(pedalView);
    pedalView->Refresh();
    UseFont(pedalView, fonts[3], CCALIGN_CENTER_ELLIPSIS);

    // Both groups use the same rects, so only the group number tells them apart.
    CreatePedalGroup(panel, PARAM_HOLD_CHANNEL, PARAM_HOLD_CC, PARAM_HOLD_ENABLE, 1);
    CreatePedalGroup(panel, PARAM_SUS_CHANNEL, PARAM_SUS_CC, PARAM_SUS_ENABLE, 2);
    panel->SelectGroups(1, 0);
}

// Builds one pedal group's channel menu, controller menu and enable switch, each tagged with group
// g.
void CBackPage::CreatePedalGroup(CCPageObject* panel, u32 channelId, u32 controllerId, u32 enableId, u16 g)
{
    CCPageObject* owner = editor;
    auto* channel = new CCMenuSelector(channelId, {470, 128, 510, 144}, kSmallMenuWellId, 0, 0, owner, g);
    std::string numbers[17];
    const char* channels[17];
    // Item 0 reads omni and item n reads n, so values 1 to 16 show as channels 1 to 16.
    numbers[0] = "omni";
    for (u32 i = 1; i < 17; ++i)
        numbers[i] = std::to_string(i);
    for (u32 i = 0; i < 17; ++i)
        channels[i] = numbers[i].c_str();
    channel->SetItems(channels, 17);
    panel->AddChild(channel);
    channel->Refresh();
    UseFont(channel, fonts[3], CCALIGN_CENTER);

    auto* controller = new CCMenuSelectorEx(controllerId, {470, 152, 569, 168}, kWideWellId, 0, 0, owner, g);
    // Uses the same 0 to 127 controller menu layout as the overview columns.
    FillControllerMenu(controller);
    panel->AddChild(controller);
    controller->Refresh();
    UseFont(controller, fonts[3], CCALIGN_CENTER_ELLIPSIS);

    auto* enable = new CCOnOffButton(enableId, {470, 175, 487, 197}, kSwitchImageId, CCBUTTON_TOGGLE, 0, 0, owner, g);
    panel->AddChild(enable);
}
