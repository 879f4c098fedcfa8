/*
 * Answers the device model's requests by reaching into the editor's page and its file-chooser
 * callbacks. Each page accessor returns null, or does nothing, while the editor has no page, so
 * the model can call them before the page exists or after it is gone.
 */
#include "editor/EditorProcessHost.h"

#include "editor/CBackPage.h"
#include "editor/CCEditor.h"
#include "editor/SaveFileExtension.h"

bool EditorProcessHost::HasPage() { return editor.page != nullptr; }

CCMenuSelectorEx* EditorProcessHost::DeviceMenu() { return editor.page != nullptr ? editor.page->deviceMenu : nullptr; }

CCPanel* EditorProcessHost::ContentPanel() { return editor.page != nullptr ? editor.page->contentPanel : nullptr; }

CCStaticTextCtrl* EditorProcessHost::InformationTextCtrl(InformationText which)
{
    if (editor.page == nullptr)
        return nullptr;
    switch (which)
    {
    case kFirmwareVersion:
        return editor.page->firmwareVersionText;
    case kSecondVersion:
        return editor.page->secondVersionText;
    case kUniqueId:
        return editor.page->uniqueIdText;
    case kEditorVersion:
        return editor.page->editorVersionText;
    default:
        return nullptr;
    }
}

void EditorProcessHost::UpdateFromProcess(Rq5Process& process)
{
    if (editor.page != nullptr)
        editor.page->UpdateFromProcess(&process);
}

bool EditorProcessHost::ChooseFileToOpen(char* path, const std::string& patterns)
{
    // An unset callback counts as a cancelled choice and gives false.
    return editor.chooseFileToOpen && editor.chooseFileToOpen(path, patterns);
}

bool EditorProcessHost::ChooseFileToSave(char* path, const std::string& patterns)
{
    // The chosen name goes to SettleChosenSaveName only after the chooser succeeded; it can still
    // refuse the name or empty path, which also gives false.
    return editor.chooseFileToSave && editor.chooseFileToSave(path, patterns) &&
           SettleChosenSaveName(path, patterns);
}
