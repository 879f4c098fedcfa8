#include "editor/CBackPage.h"

void CBackPage::CreateConfigPanel(CCPageObject*, u16) {}
void CBackPage::CreateZoneRow(CCPageObject*, u16, u32) {}
void CBackPage::UpdateZoneEnables(u8, u8, u8) {}
void CBackPage::UpdateZoneModeEnables(CCPageObject*, u32, bool) {}
void CBackPage::SetNoteDisplay(i32) {}
