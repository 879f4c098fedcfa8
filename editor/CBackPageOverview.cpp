#include "editor/CBackPage.h"

void CBackPage::CreateConfigColumn(CCPageObject*, u32) {}
void CBackPage::FillControllerMenu(CCMenuSelectorEx*) {}
void CBackPage::UpdateControllerEnables() {}
