/*
 * Builds and drives the editor's main page. CreateUI assembles it in a fixed order: header
 * buttons, a content panel below them, the view selector, an overview with the
 * active-configuration group and four configuration columns, four configuration panels, the
 * settings panel and the footer, then gives every control the hover tint. HandleMessage reacts to
 * changed values by updating which zone and controller controls are enabled and by echoing a curve
 * value to the other control of its pair. UpdateFromProcess copies versions, the unique id and
 * curve values from a process and re-applies the enable rules.
 */
#include "editor/CBackPage.h"

#include <cstdio>

#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "editor/CCEditor.h"
#include "editor/EditorIds.h"
#include "toolkit/controls/CCButtonMode.h"
#include "toolkit/controls/CCIndicator.h"
#include "toolkit/controls/CCMenuSelector.h"
#include "toolkit/controls/CCMenuSelectorEx.h"
#include "toolkit/controls/CCOnOffButton.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCPotControl.h"
#include "toolkit/controls/CCPulseButton.h"
#include "toolkit/controls/CCSimpleRadioButton.h"
#include "toolkit/controls/CCStaticTextCtrl.h"
#include "toolkit/controls/CSimpleButton.h"
#include "toolkit/draw/CCAlign.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/draw/CCImageStrip.h"
#include "toolkit/params/PARAMETER_TABLE.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/time/CCTimerSet.h"

namespace
{
// Hover colour as RGBA, given to every control by ApplyHoverTint.
constexpr u8 kHoverTint[4] = {230, 226, 175, 255};
// Shown as 1.3.04 by SetVersionText.
constexpr u32 kEditorVersion[3] = {1, 3, 4};

// Every font is type 1, upright, hinted, opaque and at full width; only weight, size and colour
// vary.
CCFontDesc MakeFont(bool bold, u8 size, u8 r, u8 g, u8 b)
{
    CCFontDesc desc;
    desc.type = 1;
    desc.bold = bold ? 1 : 0;
    desc.size = size;
    desc.italic = 0;
    desc.noHinting = 0;
    desc.r = r;
    desc.g = g;
    desc.b = b;
    desc.a = 255;
    desc.widthPercent = 100;
    return desc;
}

// Header buttons go straight onto the page, into the 20-pixel strip the content panel leaves free
// at the top.
void AddHeaderButton(CBackPage& page, u32 id, const CCPoint& point, u32 imageId, u32 mode)
{
    auto* button = new CCOnOffButton(id, point, imageId, 2, mode, 0, 0, nullptr, 0);
    page.AddChild(button);
    button->Refresh();
}

void CreateHeader(CBackPage& page)
{
    AddHeaderButton(page, CCID_QUIT, {607, 6}, 206, CCBUTTON_CLICK);
    AddHeaderButton(page, CCPREF_TOPMOST, {583, 6}, 207, CCBUTTON_TOGGLE);
    AddHeaderButton(page, CCID_MINIMISE, {559, 6}, 208, CCBUTTON_CLICK);
}

void CreateContentPanel(CBackPage& page)
{
    const CCRect& r = page.rect;
    // The selector, the overview and the footer go into this panel.
    page.contentPanel = new CCPanel({r.left, r.top + 20, r.right, r.bottom}, 0, 0, nullptr, 0);
    page.AddChild(page.contentPanel);
}

// The size of one frame of an image cut into `frames` equal frames.
CCPoint FrameSize(u32 imageId, u16 frames)
{
    CCBitmapCache* cache = CCGetBitmapCache();
    // A missing cache or image gives 0 by 0, and the selector is then built with zero-size
    // buttons.
    if (cache == nullptr)
        return {0, 0};
    CCImageStrip* strip = cache->GetImageStripByCount(imageId, frames, 1);
    if (strip == nullptr)
        return {0, 0};
    const CCPoint size{strip->frameWidth, static_cast<i32>(strip->height)};
    // The strip is released once its size is read; only the numbers are kept.
    CCReleaseImage(strip);
    return size;
}

void CreateViewSelector(CBackPage& page)
{
    // Every tab is assumed one frame of image 129 wide: with 60-pixel frames the selector spans x
    // 21..381.
    const CCPoint frame = FrameSize(129, 2);
    const i32 w = frame.x;
    const i32 h = frame.y;
    auto* selector = new CCSimpleRadioButton(CCID_VIEW_SELECTOR, {21, 5, 21 + 6 * w, 5 + h}, 6, 0, 0, page.editor, 0);
    page.contentPanel->AddChild(selector);
    const u32 images[6] = {128, 131, 132, 133, 134, 129};
    for (i32 i = 0; i < 6; ++i)
    {
        CSimpleButton* item = selector->AddSimpleButton({i * w, 0, (i + 1) * w, h}, images[i], i == 0, 1);
        // Tabs 1 to 4 are kept as configTabs[0..3], so AskForMissingMarker can put the marker on
        // one.
        if (i >= 1 && i <= 4)
            page.configTabs[i - 1] = item;
    }
    selector->Refresh();
    selector->SetGroupDriver(true, 1);
}

CCPanel* CreateOverviewPanel(CBackPage& page)
{
    auto* overview = new CCPanel({21, 39, 622, 409}, 402, 0, nullptr, 1);
    page.contentPanel->AddChild(overview);
    return overview;
}

void CreateActiveConfigGroup(CBackPage& page, CCPageObject* overview)
{
    auto* group = new CCSimpleRadioButton(PARAM_ACTIVE_CONFIG, {166, 20, 666, 39}, 4, 0, 0, page.editor, 0);
    overview->AddChild(group);
    struct Item
    {
        CCRect rect;
        u32 imageId;
        u8 bounce;
    };
    // Buttons sit 110 pixels apart; configurations 0 and 1 share image 170, 2 and 3 share image
    // 171, and bounce alternates within each pair.
    const Item items[4] = {
        {{0, 0, 63, 19}, 170, 0}, {{110, 0, 173, 19}, 170, 1}, {{220, 0, 283, 19}, 171, 0}, {{330, 0, 393, 19}, 171, 1}};
    for (u32 k = 0; k < 4; ++k)
    {
        auto* item = new CCPulseButton(CCID_PASSIVE, items[k].rect, items[k].imageId, CCBUTTON_LATCH, 0, 1, nullptr, 0);
        // A separate timer id for each button, counted up from CCTIMER_CONFIG_PULSE.
        item->timerId = static_cast<u16>(CCTIMER_CONFIG_PULSE + k);
        item->bounce = items[k].bounce;
        group->AddButton(item, false);
    }
    group->Refresh();
    group->SetGroupDriver(true, 1);
}

CCStaticTextCtrl* AddFooterLabel(CBackPage& page, const CCRect& rect, const char* text)
{
    auto* label = new CCStaticTextCtrl(CCID_PASSIVE, rect, CCFontCache::GetFont(page.fonts[1]), 0, nullptr, 0);
    page.contentPanel->AddChild(label);
    // Right-aligned so the text ends beside its button: the Save label ends at x 358 and its
    // button starts at 360, the Load label at 458 and 460.
    label->alignment = CCALIGN_RIGHT;
    label->SetText(text);
    return label;
}

void AddFooterButton(CBackPage& page, u32 id, const CCPoint& point)
{
    auto* button = new CCOnOffButton(id, point, 210, 2, CCBUTTON_CLICK, 0, 0, nullptr, 0);
    page.contentPanel->AddChild(button);
    button->Refresh();
}

void CreateFooter(CBackPage& page)
{
    CCPanel* panel = page.contentPanel;
    page.deviceMenu = new CCMenuSelectorEx(PARAM_DEVICE_SELECT, {30, 420, 150, 436}, 0, 0, 0, page.editor, 0);
    panel->AddChild(page.deviceMenu);
    page.deviceMenu->Refresh();
    page.deviceMenu->alignment = CCALIGN_CENTER_ELLIPSIS;
    // The device menu uses fonts[1], the light bold font of the footer labels.
    page.deviceMenu->SetFontDesc(page.fonts[1], nullptr, 0);

    page.saveLabel = AddFooterLabel(page, {178, 420, 358, 436}, "Save All");
    AddFooterButton(page, CCID_SAVE, {360, 420});
    page.loadLabel = AddFooterLabel(page, {278, 420, 458, 436}, "Load");
    AddFooterButton(page, CCID_LOAD, {460, 420});

    panel->AddChild(new CCOnOffButton(CCID_WEB_LINK, {506, 408, 626, 450}, 0, CCBUTTON_PUSH, 0, 0, page.editor, 0));

    // Each indicator sits right of the ones before it, so all are made first.
    auto* led0 = new CCIndicator(CCID_PASSIVE, {175, 420}, 160, 2, 0, 1, nullptr, 0);
    // With indicator images 12 pixels wide, the three sit at x 175, 187 and 199.
    const i32 x1 = 175 + led0->rect.Width();
    auto* led1 = new CCIndicator(CCID_PASSIVE, {x1, 420}, 161, 2, 0, 1, nullptr, 0);
    const i32 x2 = x1 + led1->rect.Width();
    auto* led2 = new CCIndicator(CCID_PASSIVE, {x2, 420}, 161, 2, 0, 1, nullptr, 0);
    page.statusLeds[0] = led0;
    page.statusLeds[1] = led1;
    page.statusLeds[2] = led2;
    for (CCIndicator* led : page.statusLeds)
        panel->AddChild(led);
}

void ApplyHoverTint(CBackPage& page)
{
    // The callback never reports a match; it runs only to copy the tint into each object it is
    // given.
    page.FindDescendant(
        [](void*, CCPageObject* obj) {
            // Objects that are not controls are passed over.
            if (auto* control = dynamic_cast<CControl*>(obj))
                for (int i = 0; i < 4; ++i)
                    control->hoverTint[i] = kHoverTint[i];
            return false;
        },
        nullptr);
}

void SetVersionText(CCStaticTextCtrl* text, u32 major, u32 minor, u32 build)
{
    if (text == nullptr)
        return;
    char buffer[40];
    // One digit at least for each of the first two numbers and two for the third, e.g. 1, 3, 4
    // gives 1.3.04; 40 bytes hold even three ten-digit values.
    std::snprintf(buffer, sizeof buffer, "%01u.%01u.%02u", major, minor, build);
    text->SetText(buffer);
}
}

CBackPage::CBackPage(CCEditor* editor, const CCRect& rect, u32 backgroundId)
    : CCPage(kPageId, rect, backgroundId), editor(editor)
{
    // The fonts are made here, before CreateUI, because the footer and its labels read fonts[1].
    fonts[0] = MakeFont(true, 11, 60, 80, 60);
    fonts[1] = MakeFont(true, 11, 224, 224, 224);
    fonts[2] = MakeFont(false, 11, 224, 224, 224);
    fonts[3] = MakeFont(false, 11, 30, 50, 30);
    fonts[4] = MakeFont(true, 9, 30, 50, 30);
}

CBackPage::~CBackPage() = default;

void CBackPage::CreateUI()
{
    for (CCPanel*& row : zoneRowPanels)
        row = nullptr;
    CreateHeader(*this);
    // The content panel must exist before the selector, overview and footer, which are added to
    // it.
    CreateContentPanel(*this);
    CreateViewSelector(*this);
    CCPanel* overview = CreateOverviewPanel(*this);
    CreateActiveConfigGroup(*this, overview);
    for (u32 k = 0; k < 4; ++k)
        CreateConfigColumn(overview, k);
    // Each configuration panel gets one group bit, 2, 4, 8 or 16, and SelectGroups(1, 0) then
    // starts with group 1 selected.
    for (u16 m : {u16{2}, u16{4}, u16{8}, u16{16}})
        CreateConfigPanel(contentPanel, m);
    CreateSettingsPanel(contentPanel);
    contentPanel->SelectGroups(1, 0);
    CreateFooter(*this);
    // Runs last, so the tint reaches every control built above it.
    ApplyHoverTint(*this);
}

bool CBackPage::HandleMessage(CCMsg* msg)
{
    // Only value changes are handled, and every path returns false.
    if (msg == nullptr || msg->code != CCMSG_VALUE_CHANGED)
        return false;
    const u32 id = msg->id;
    if (id >= PARAM_ZONE_BASE && id < PARAM_COUNT - 1)
    {
        // For zone ids the offset within a row is zone % PARAM_ZONE_SIZE, the configuration is
        // zone / PARAM_CONFIG_ZONE_SPAN and the row is (zone / PARAM_ZONE_SIZE) % PARAM_ZONE_ROWS.
        const u32 zone = id - PARAM_ZONE_BASE;
        const u32 offset = zone % PARAM_ZONE_SIZE;
        // Only these five offsets lead to UpdateZoneEnables; any other zone parameter needs no
        // page update.
        if (offset == ZONE_ENABLE || offset == ZONE_MODE || offset == ZONE_SCALE_ENABLE ||
            offset == ZONE_NOTE_RANGE_2_ENABLE || offset == ZONE_OPTION_15)
            UpdateZoneEnables(static_cast<u8>(zone / PARAM_CONFIG_ZONE_SPAN),
                              static_cast<u8>((zone / PARAM_ZONE_SIZE) % PARAM_ZONE_ROWS), static_cast<u8>(offset));
    }
    else if (id >= PARAM_CURVE_A && id < PARAM_CURVE_B + 4)
    {
        // first picks curve A, and k is the configuration index 0..3.
        const bool first = id < PARAM_CURVE_B;
        const u32 k = id - (first ? PARAM_CURVE_A : PARAM_CURVE_B);
        CCPotControl* knob = first ? curveAKnobs[k] : curveBKnobs[k];
        CCMenuSelector* menu = first ? curveAMenus[k] : curveBMenus[k];
        // The editor has set and written the value already: the other control
        // of the pair only shows it, or the device would get it twice.
        if (knob != nullptr)
            knob->SetValue(msg->value, false, true, false);
        if (menu != nullptr)
            menu->SetValue(msg->value, false, true, false);
    }
    else if (id >= PARAM_CC_ENABLE && id < PARAM_CC_ENABLE + 4)
        UpdateControllerEnables();
    else if (id == CCID_PEDAL_VIEW && settingsPanel != nullptr)
    {
        // The value selects one group bit: view 2 gives mask 4, and a view outside 0..15 selects
        // no group.
        const i32 view = msg->value;
        settingsPanel->SelectGroups(view >= 0 && view < 16 ? static_cast<u16>(1u << view) : 0, 0);
        settingsPanel->Invalidate(false);
    }
    return false;
}

void CBackPage::UpdateFromProcess(Rq5Process* process)
{
    if (process == nullptr)
        return;
    if (process->connected)
    {
        // Bytes 0..2 are shown as the firmware version and bytes 3..5 as the second version.
        const u8* v = process->versionBytes;
        SetVersionText(firmwareVersionText, v[0], v[1], v[2]);
        SetVersionText(secondVersionText, v[3], v[4], v[5]);
        if (uniqueIdText != nullptr)
        {
            // The precision is the array's size, so an id without a terminator still gives a
            // terminated string of at most that many characters.
            char id[sizeof process->uniqueId + 1] = {};
            std::snprintf(id, sizeof id, "%.*s", static_cast<int>(sizeof process->uniqueId), process->uniqueId);
            uniqueIdText->SetText(id);
        }
        SetVersionText(editorVersionText, kEditorVersion[0], kEditorVersion[1], kEditorVersion[2]);
        // For each of the four configurations the curve menus are set straight from the table; a
        // menu never built is skipped.
        if (PARAMETER_TABLE* table = process->GetParameterTable())
            for (u32 k = 0; k < 4; ++k)
            {
                if (curveAMenus[k] != nullptr)
                    curveAMenus[k]->SetValue(table->GetByte(PARAM_CURVE_A + k), false, true, false);
                if (curveBMenus[k] != nullptr)
                    curveBMenus[k]->SetValue(table->GetByte(PARAM_CURVE_B + k), false, true, false);
            }
    }
    // Called with configuration 255, where HandleMessage passes a computed index.
    UpdateZoneEnables(255, 0, 0);
    UpdateControllerEnables();
    // The enable rules and the values pushed before this refresh follow the
    // parameters; without a device the content stays disabled all the same.
    if (!process->connected && contentPanel != nullptr)
        contentPanel->EnableLeaves(false, 0);
    // Called on every refresh, connected or not.
    AskForMissingMarker();
}

void CBackPage::AskForMissingMarker()
{
    // A value of 4 or more, or a tab never built, sets no overlay.
    if (shownMarkedConfig < 4 && configTabs[shownMarkedConfig] != nullptr)
        configTabs[shownMarkedConfig]->SetOverlayBitmap(kMarkerImageId);
}
