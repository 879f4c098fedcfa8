// Until the page frame is on this branch, the views' tests build the page
// with this stand-in: the frame's construction and building steps around the
// views, nothing of its own behaviour.
#if !__has_include("editor/CBackPage.cpp")

#include "device/Rq5Process.h"
#include "editor/CBackPage.h"
#include "toolkit/controls/CCPanel.h"

namespace
{
CCFontDesc PageFont(bool bold, u8 size, u8 r, u8 g, u8 b)
{
    CCFontDesc font;
    font.type = 1;
    font.bold = bold ? 1 : 0;
    font.size = size;
    font.r = r;
    font.g = g;
    font.b = b;
    font.a = 255;
    return font;
}
}

CBackPage::CBackPage(CCEditor* editor, const CCRect& rect, u32 backgroundId)
    : CCPage(kPageId, rect, backgroundId), editor(editor)
{
    fonts[0] = PageFont(true, 11, 60, 80, 60);
    fonts[1] = PageFont(true, 11, 224, 224, 224);
    fonts[2] = PageFont(false, 11, 224, 224, 224);
    fonts[3] = PageFont(false, 11, 30, 50, 30);
    fonts[4] = PageFont(true, 9, 30, 50, 30);
}

CBackPage::~CBackPage() = default;

void CBackPage::CreateUI()
{
    contentPanel = new CCPanel({0, 20, 640, 480}, 0, 0, nullptr, 0);
    AddChild(contentPanel);
    auto* overview = new CCPanel({21, 39, 622, 409}, 402, 0, nullptr, 1);
    contentPanel->AddChild(overview);
    for (u32 k = 0; k < 4; ++k)
        CreateConfigColumn(overview, k);
    for (u16 m : {2, 4, 8, 16})
        CreateConfigPanel(contentPanel, m);
    CreateSettingsPanel(contentPanel);
    contentPanel->SelectGroups(1, 0);
}

bool CBackPage::HandleMessage(CCMsg*) { return false; }

void CBackPage::UpdateFromProcess(Rq5Process*)
{
    UpdateZoneEnables(255, 0, 0);
    UpdateControllerEnables();
}

#endif
