#pragma once

#include "toolkit/core/CCPage.h"
#include "toolkit/text/CCFontDesc.h"

class CCEditor;
class CCIndicator;
class CCMenuSelector;
class CCMenuSelectorEx;
class CCPanel;
class CCPotControl;
class CCStaticTextCtrl;
class CSimpleButton;
class Rq5Process;

// The editor's one page: header, content panel with the view selector, the
// overview, the four configuration views, the settings view and the footer.
class CBackPage : public CCPage
{
public:
    static constexpr u32 kPageId = 101;
    // The images of the views the page does not open on, read when a view is first shown.
    static constexpr u32 kConfigPanelImageId = 401;
    static constexpr u32 kSettingsPanelImageId = 400;
    // The overlay that marks the configuration the device marks.
    static constexpr u32 kMarkerImageId = 172;
    static constexpr u32 kFontCount = 5;

    CBackPage(CCEditor* editor, const CCRect& rect, u32 backgroundId);
    ~CBackPage() override;

    void CreateUI() override;
    bool HandleMessage(CCMsg* msg) override;
    // Also asks again for a marker image that could not be read.
    void UpdateFromProcess(Rq5Process* process);
    // The marked tab reads its marker image again where the last read failed;
    // a tab that has it reads nothing.
    void AskForMissingMarker();

    // The overview's columns and their shared menus.
    void CreateConfigColumn(CCPageObject* overviewPanel, u32 k);
    void FillControllerMenu(CCMenuSelectorEx* menu);
    void UpdateControllerEnables();

    // The configuration views and their zone rows.
    void CreateConfigPanel(CCPageObject* contentPanel, u16 m);
    void CreateZoneRow(CCPageObject* configPanel, u16 m, u32 r);
    void UpdateZoneEnables(u8 c, u8 r, u8 offset);
    void UpdateZoneModeEnables(CCPageObject* rowPanel, u32 base, bool rowOn);
    // Gives every note-range control of the page the "Display Notes" value,
    // enabled or not, visible or not.
    void SetNoteDisplay(i32 value);

    // The settings view and its pedal groups.
    void CreateSettingsPanel(CCPageObject* contentPanel);
    void CreatePedalGroup(CCPageObject* settingsPanel, u32 channelId, u32 controllerId, u32 enableId, u16 g);

    CCEditor* editor;
    CCPotControl* curveAKnobs[4] = {};
    CCMenuSelector* curveAMenus[4] = {};
    CCPotControl* curveBKnobs[4] = {};
    CCMenuSelector* curveBMenus[4] = {};
    CCMenuSelectorEx* deviceMenu = nullptr;
    CCPanel* zoneRowPanels[24] = {};
    CSimpleButton* configTabs[4] = {};
    u8 shownMarkedConfig = 255;
    CCPanel* contentPanel = nullptr;
    CCPanel* settingsPanel = nullptr;
    CCFontDesc fonts[kFontCount];
    CCStaticTextCtrl* saveLabel = nullptr;
    CCStaticTextCtrl* loadLabel = nullptr;
    CCStaticTextCtrl* firmwareVersionText = nullptr;
    CCStaticTextCtrl* secondVersionText = nullptr;
    CCStaticTextCtrl* uniqueIdText = nullptr;
    CCStaticTextCtrl* editorVersionText = nullptr;
    CCIndicator* statusLeds[3] = {};
    u32 saveTarget = 0;
};
