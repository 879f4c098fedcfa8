#include "editor/CBackPage.h"

void CBackPage::CreateSettingsPanel(CCPageObject*) {}
void CBackPage::CreatePedalGroup(CCPageObject*, u32, u32, u32, u16) {}
