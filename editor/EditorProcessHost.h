#pragma once

#include "device/Rq5ProcessHost.h"

class CCEditor;

// What the device model reaches of the editor: its page's parts and the
// host's file choosers.
class EditorProcessHost : public Rq5ProcessHost
{
public:
    explicit EditorProcessHost(CCEditor& editor) : editor(editor) {}

    bool HasPage() override;
    CCMenuSelectorEx* DeviceMenu() override;
    CCPanel* ContentPanel() override;
    CCStaticTextCtrl* InformationTextCtrl(InformationText which) override;
    void UpdateFromProcess(Rq5Process& process) override;
    bool ChooseFileToOpen(char* path, const std::string& patterns) override;
    bool ChooseFileToSave(char* path, const std::string& patterns) override;

private:
    CCEditor& editor;
};
