/*
 * Holds the installed pop-up backend in one file-level pointer, which stays null until SetCurrent.
 */
#include "toolkit/controls/CCPopupMenuBackend.h"

namespace
{
CCPopupMenuBackend* current = nullptr;
} // namespace

CCPopupMenuBackend* CCPopupMenuBackend::Current() { return current; }

void CCPopupMenuBackend::SetCurrent(CCPopupMenuBackend* backend) { current = backend; }
