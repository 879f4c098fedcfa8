/*
 * Keeps one bound page object per parameter index and a queue of changed indices, both guarded by
 * lock. Init creates the table if there is none, sizes the binding array to the table's count and
 * asks the editor to bind its controls. NotifyParameterChanged queues the indices of bound
 * parameters. ProcessPending later drains the queue and sends each bound object a set-value
 * message built from the table. A refresh-all entry jumps to the front of the queue and turns the
 * drain into one full pass.
 */
#include "toolkit/params/CVSProcess.h"

#include "toolkit/controls/CControl.h"
#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCPageManager.h"
#include "toolkit/core/CCPageObject.h"
#include "toolkit/params/PARAMETER.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{
// A bound control knows its process, so that it can leave its binding when
// it is destroyed; any other page object is bound as a plain pointer.
void MarkBound(CCPageObject* object, CVSProcess* process)
{
    if (auto* control = dynamic_cast<CControl*>(object))
        control->boundProcess = process;
}
}

CVSProcess::CVSProcess() = default;

CVSProcess::~CVSProcess()
{
    // Bound controls lose their back pointer before the array is freed.
    ClearBindings();
    CCLock guard(lock);
    bindings.reset();
    count = 0;
}

void CVSProcess::Init()
{
    if (table == nullptr)
    {
        CreateParameters();
        // If CreateParameters leaves table null, count stays 0, so every index is then out of
        // range.
        if (table == nullptr)
            return;
        CCLock guard(lock);
        count = static_cast<u32>(table->count);
        bindings = std::make_unique<CCPageObject*[]>(count);
    }
    // A second Init skips creation and only binds again.
    if (editor != nullptr)
        static_cast<CCPageObject*>(editor)->BindControls(this, count);
}

void CVSProcess::AdoptTable(std::unique_ptr<PARAMETER_TABLE> created)
{
    ownedTable = std::move(created);
    table = ownedTable.get();
}

void CVSProcess::BindControl(u32 index, CCPageObject* object)
{
    CCLock guard(lock);
    if (index >= count)
        return;
    // The object being replaced loses its back pointer, so only objects held in the array point at
    // this process.
    if (bindings[index] != nullptr && bindings[index] != object)
        MarkBound(bindings[index], nullptr);
    bindings[index] = object;
    MarkBound(object, this);
}

void CVSProcess::UnbindControl(CCPageObject* object)
{
    if (object == nullptr)
        return;
    CCLock guard(lock);
    // One object may hold several indices, so every slot is checked.
    for (u32 i = 0; i < count; ++i)
    {
        if (bindings[i] == object)
            bindings[i] = nullptr;
    }
    MarkBound(object, nullptr);
}

void CVSProcess::ClearBindings()
{
    CCLock guard(lock);
    for (u32 i = 0; i < count; ++i)
    {
        if (bindings[i] != nullptr)
            MarkBound(bindings[i], nullptr);
        bindings[i] = nullptr;
    }
}

void CVSProcess::NotifyParameterChanged(u32 index)
{
    CCLock guard(lock);
    // Changes that arrive before Init are dropped.
    if (bindings == nullptr)
        return;
    if (index == PARAM_REFRESH_ALL)
    {
        // At the front, a refresh-all is met by ProcessPending before any single index still
        // waiting.
        queue.push_front(index);
        return;
    }
    // Changes to unbound indices are dropped; a repeated index is queued each time it changes.
    if (index < count && bindings[index] != nullptr)
        queue.push_back(index);
}

void CVSProcess::ClearQueue()
{
    CCLock guard(lock);
    queue.clear();
}

CCPageObject* CVSProcess::BoundObject(u32 index)
{
    CCLock guard(lock);
    return index < count ? bindings[index] : nullptr;
}

void CVSProcess::DeliverTo(u32 index, bool redraw)
{
    if (table->Get(index) == nullptr)
        return;
    // BoundObject holds the lock only for the lookup, so Deliver runs with the lock released.
    CCPageObject* object = BoundObject(index);
    if (object == nullptr)
        return;
    // Integer-valued parameters send GetInt; the others send the normalised value with the redraw
    // flag.
    CCMsg msg = table->IsIntegerValued(index) ? CCMsg::Integer(CCMSG_SET_VALUE, index, table->GetInt(index), 1)
                                              : CCMsg::Normalised(CCMSG_SET_VALUE, index, redraw ? 1 : 0,
                                                                  table->GetValue(index));
    msg.disabled = table->IsEnabled(index) ? 0 : 1;
    object->Deliver(&msg);
}

void CVSProcess::DeliverAll()
{
    // A full pass makes everything queued before it redundant; changes queued during the pass wait
    // for the next call.
    ClearQueue();
    for (u32 index = 0; index < count; ++index)
        DeliverTo(index, false);
    // A full pass delivers without redraw and invalidates the editor once instead.
    if (editor != nullptr)
        static_cast<CCPageObject*>(editor)->Invalidate(false);
}

void CVSProcess::ProcessPending()
{
    {
        CCLock guard(lock);
        if (queue.empty() || table == nullptr)
            return;
    }
    // A refresh-all that arrives while single changes are delivered takes
    // over from there instead of being dropped; whatever is queued while
    // every control is refreshed waits for the next call.
    for (;;)
    {
        u32 index = 0;
        {
            CCLock guard(lock);
            if (queue.empty())
                return;
            index = queue.front();
            if (index == PARAM_REFRESH_ALL)
                break;
            // A refresh-all is left at the front and removed by DeliverAll's ClearQueue. With [5,
            // 7] queued and a refresh-all arriving after 5, the queue becomes [4098, 7], the loop
            // breaks, and every index is delivered.
            queue.pop_front();
        }
        DeliverTo(index, true);
    }
    DeliverAll();
}
