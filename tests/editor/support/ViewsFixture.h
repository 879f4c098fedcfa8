#pragma once

#include <memory>
#include <vector>

#include "device/Rq5Process.h"
#include "editor/CBackPage.h"
#include "tests/editor/support/EditorFixture.h"
#include "toolkit/core/CCMsg.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/params/PARAMETER_TABLE.h"

// A page manager that stands for the editor: it takes every value change that
// reaches it and keeps it in a list.
class ViewsManager : public CCPageManager
{
public:
    struct Change
    {
        u32 id;
        i32 value;
        f32 fvalue;
    };

    ViewsManager() : CCPageManager(CCRect{0, 0, 640, 480}) {}
    ~ViewsManager() override { StopFades(); }
    void FlushRect(const CCRect&) override {}
    bool OnMessage(CCMsg* msg) override
    {
        if (msg != nullptr && msg->code == CCMSG_VALUE_CHANGED)
        {
            changes.push_back({msg->id, msg->value, msg->fvalue});
            return true;
        }
        return CCPageManager::OnMessage(msg);
    }

    std::vector<Change> changes;
};

// The main page built in a bare page manager over a device model, no device
// and no editor: the views' construction, rules and controls on their own.
class ViewsFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        process = std::make_unique<Rq5Process>();
        process->Init();
        manager = std::make_unique<ViewsManager>();
        manager->process = process.get();
        process->editor = manager.get();
        page = new CBackPage(nullptr, CCRect{0, 0, 640, 480}, 200);
        manager->AddChild(page);
    }

    void TearDown() override
    {
        manager.reset();
        process.reset();
        EditorFixture::TearDown();
    }

    PARAMETER_TABLE& Table() { return *process->GetParameterTable(); }

    template <class T = CCPageObject>
    T* Find(u32 id)
    {
        return dynamic_cast<T*>(page->FindChild(id, true));
    }

    std::unique_ptr<Rq5Process> process;
    std::unique_ptr<ViewsManager> manager;
    CBackPage* page = nullptr;
};
