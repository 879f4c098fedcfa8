#pragma once

#include <memory>

#include "device/Rq5Process.h"
#include "editor/CBackPage.h"
#include "editor/CCEditor.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// The editor opened as the host opens it, with helpers for the page's views;
// a device joins when a test plugs one in and lets the poll find it.
class ViewsEditorFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        OpenEditor();
        page = editor->page;
    }

    // Plugs in a device and lets the poll take it up and read it.
    std::shared_ptr<Rq5Emulator> Connect()
    {
        auto device = Plug("RQ5-0001");
        Advance(1500);
        return device;
    }

    PARAMETER_TABLE& Table() { return *editor->process->GetParameterTable(); }

    template <class T = CCPageObject>
    T* Find(u32 id)
    {
        return dynamic_cast<T*>(page->FindChild(id, true));
    }

    // As a click on the view selector's item shows it, without the editor's save label.
    void ShowView(u16 view)
    {
        if (auto* selector = Find<CControl>(CCID_VIEW_SELECTOR))
            selector->SetValue(view, false, true, false);
    }

    CBackPage* page = nullptr;
};
