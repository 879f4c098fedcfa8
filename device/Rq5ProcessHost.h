#pragma once

#include <string>

#include "toolkit/core/CCTypes.h"

class CCMenuSelectorEx;
class CCPanel;
class CCStaticTextCtrl;
class Rq5Process;

// Size of the path buffers the file choosers fill.
constexpr u32 RQ5_PATH_BUFFER_SIZE = 1024;

// What the device model reaches of the editor without linking it: the main
// page's parts it keeps in step, the page's refresh and the file choosers.
// The editor installs it when it opens; a model without a host, or a host
// without a page, skips every step that touches the page.
class Rq5ProcessHost
{
public:
    enum InformationText : u32
    {
        kFirmwareVersion = 0,
        kSecondVersion = 1,
        kUniqueId = 2,
        kEditorVersion = 3,
        kInformationTextCount = 4
    };

    virtual ~Rq5ProcessHost() = default;

    virtual bool HasPage() = 0;
    // The page's parts; null while there is no page.
    virtual CCMenuSelectorEx* DeviceMenu() = 0;
    virtual CCPanel* ContentPanel() = 0;
    virtual CCStaticTextCtrl* InformationTextCtrl(InformationText which) = 0;
    // Shows what was read from the device or a file: texts, curve menus, enable states.
    virtual void UpdateFromProcess(Rq5Process& process) = 0;

    // Modal choosers. path is a buffer of RQ5_PATH_BUFFER_SIZE bytes: the save
    // chooser proposes the name it holds; on true it holds the chosen full path,
    // NUL-terminated. patterns is a comma-separated list such as "*.Rq5_all".
    virtual bool ChooseFileToOpen(char* path, const std::string& patterns) = 0;
    virtual bool ChooseFileToSave(char* path, const std::string& patterns) = 0;
};
