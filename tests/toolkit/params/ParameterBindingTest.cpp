/*
 * Tests how a process forwards parameter changes to the controls bound to each parameter index.
 * Notifications are queued only after Init and only for bound indices; ProcessPending later
 * delivers them, pushing each value to its control. A refresh-all entry replaces the queue and
 * pushes every bound parameter once. The fixture wires a manager and a process to each other, and
 * adding a control to the manager binds it to its id. The last tests check that a process deletes
 * the parameters it adopts and that a parameter reaches its table's owner.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/support/BindingFixtures.h"

namespace
{
class ParameterBinding : public ::testing::Test
{
protected:
    // 16 is the binding count, as the count test shows; the tests treat 3, 5, 7 and 9 as having
    // parameters and 4 as having none.
    ParameterBinding() : process(16, {3, 5, 7, 9, 11}, 10)
    {
        manager.process = &process;
        process.editor = &manager;
    }
    // Members are destroyed in reverse order, process before manager, so the manager's link is
    // cleared first.
    ~ParameterBinding() override { manager.process = nullptr; }

    TestControl* AddControl(u32 id)
    {
        // Range 0 to 10: a parameter value of 0.3 reaches the control as 3.
        auto* control = new TestControl(id, {0, 0, 10, 10}, 0, 10, &owner);
        manager.AddChild(control);
        return control;
    }

    RecordingOwner owner;
    CountingManager manager;
    SmallProcess process;
};

TEST_F(ParameterBinding, NothingIsQueuedBeforeInit)
{
    process.NotifyParameterChanged(5);
    process.NotifyParameterChanged(PARAM_REFRESH_ALL);
    EXPECT_TRUE(process.queue.empty());
}

TEST_F(ParameterBinding, OnlyBoundIndicesAreQueuedAndEachNotificationIsDelivered)
{
    process.Init();
    process.NotifyParameterChanged(5);
    // Index 5 has a parameter but no control yet, so nothing is queued.
    EXPECT_TRUE(process.queue.empty());

    TestControl* control = AddControl(5);
    process.table->SetValue(5, 0.3f);
    // Two notifications for one index are both delivered, not merged.
    process.NotifyParameterChanged(5);
    process.NotifyParameterChanged(5);
    process.ProcessPending();
    ASSERT_EQ(control->pushed.size(), 2u);
    for (const SeenMessage& m : control->pushed)
    {
        EXPECT_EQ(m.id, 5u);
        EXPECT_FLOAT_EQ(m.fvalue, 0.3f);
        EXPECT_EQ(m.redraw, 1);
        EXPECT_EQ(m.source, nullptr);
    }
    EXPECT_EQ(control->value, 3);
    // Nothing reaches the owner for changes that come from the process.
    EXPECT_TRUE(owner.seen.empty());
}

TEST_F(ParameterBinding, RefreshAllDropsTheQueueAndRefreshesEveryBoundParameterOnceWithoutEcho)
{
    process.Init();
    TestControl* c3 = AddControl(3);
    TestControl* c7 = AddControl(7);
    TestControl* c9 = AddControl(9);
    TestControl* noParameter = AddControl(4);
    for (u32 i : {3u, 7u, 9u})
        process.table->SetValue(i, 0.6f);
    process.NotifyParameterChanged(7);
    process.NotifyParameterChanged(9);
    process.NotifyParameterChanged(PARAM_REFRESH_ALL);
    // The refresh-all entry goes to the front, ahead of the queued 7 and 9, which ProcessPending
    // then drops; each control gets just one push with redraw 0, and the page is invalidated once
    // instead.
    ASSERT_EQ(process.queue.front(), PARAM_REFRESH_ALL);
    const int before = manager.pageInvalidations;

    process.ProcessPending();

    for (TestControl* c : {c3, c7, c9})
    {
        ASSERT_EQ(c->pushed.size(), 1u);
        EXPECT_EQ(c->pushed[0].redraw, 0);
        EXPECT_EQ(c->value, 6);
    }
    EXPECT_TRUE(noParameter->pushed.empty());
    EXPECT_EQ(manager.pageInvalidations, before + 1);
    EXPECT_TRUE(process.queue.empty());
    EXPECT_TRUE(owner.seen.empty());
}

TEST_F(ParameterBinding, ADisabledOrIntegerValuedParameterShapesThePushedMessage)
{
    process.Init();
    TestControl* c5 = AddControl(5);
    TestControl* c7 = AddControl(7);
    // A disabled parameter still pushes its value, and the control takes its enabled flag. An
    // integer-valued one pushes its intValue with fvalue 0 and redraw 1, even inside a refresh-all
    // where other pushes carry redraw 0.
    process.table->Get(5)->enabled = 0;
    process.table->SetValue(5, 0.5f);
    PARAMETER* integer = process.table->Get(7);
    integer->integerValued = 1;
    integer->intValue = 42;
    integer->value = 0.9f;
    for (u32 entry : {5u, 7u, PARAM_REFRESH_ALL})
    {
        c5->pushed.clear();
        c7->pushed.clear();
        process.NotifyParameterChanged(entry);
        process.ProcessPending();
        if (entry != 7)
        {
            ASSERT_EQ(c5->pushed.size(), 1u);
            EXPECT_EQ(c5->enabled, 0);
            EXPECT_EQ(c5->value, 5);
        }
        if (entry != 5)
        {
            ASSERT_EQ(c7->pushed.size(), 1u);
            EXPECT_EQ(c7->pushed[0].value, 42);
            EXPECT_EQ(c7->pushed[0].fvalue, 0.0f);
            EXPECT_EQ(c7->pushed[0].redraw, 1);
        }
    }
}

TEST_F(ParameterBinding, ABoundIndexWithoutAParameterGetsNothingInEitherForm)
{
    process.Init();
    TestControl* control = AddControl(4);
    process.NotifyParameterChanged(4);
    process.ProcessPending();
    process.NotifyParameterChanged(PARAM_REFRESH_ALL);
    process.ProcessPending();
    EXPECT_TRUE(control->pushed.empty());
}

TEST_F(ParameterBinding, AnEmptyQueueOrAMissingTableDoesNothing)
{
    // Before Init there is no table, and after Init the queue is empty; neither call invalidates
    // the page.
    process.ProcessPending();
    process.Init();
    process.ProcessPending();
    EXPECT_EQ(manager.pageInvalidations, 0);
}

TEST_F(ParameterBinding, BindingsBeyondTheCountAreIgnoredAndLaterOnesReplaceEarlierOnes)
{
    process.Init();
    TestControl extra(16, {0, 0, 1, 1}, 0, 1);
    // Indices 0 to 15 are bindable; 16 and the refresh-all value are ignored.
    process.BindControl(16, &extra);
    process.BindControl(PARAM_REFRESH_ALL, &extra);
    EXPECT_EQ(process.count, 16u);

    TestControl first(5, {0, 0, 1, 1}, 0, 10);
    TestControl second(5, {0, 0, 1, 1}, 0, 10);
    process.BindControl(5, &first);
    // The second binding replaces the first for index 5.
    process.BindControl(5, &second);
    process.NotifyParameterChanged(5);
    process.ProcessPending();
    EXPECT_TRUE(first.pushed.empty());
    EXPECT_EQ(second.pushed.size(), 1u);
}

TEST_F(ParameterBinding, ASecondInitKeepsParametersAndBindingTable)
{
    process.Init();
    PARAMETER_TABLE* table = process.table;
    CCPageObject** entries = process.bindings.get();
    // Init again must not rebuild the table or the binding array.
    process.Init();
    EXPECT_EQ(process.table, table);
    EXPECT_EQ(process.bindings.get(), entries);
}

TEST_F(ParameterBinding, ARefreshAllQueuedDuringSingleDeliveryIsCarriedOut)
{
    process.Init();
    TestControl* c5 = AddControl(5);
    TestControl* c9 = AddControl(9);
    bool once = false;
    // Queues a refresh-all from inside the first push to index 5; it runs in the same
    // ProcessPending call, so c5 gets two pushes and the page is invalidated once.
    c5->onPushed = [&] {
        if (!once)
        {
            once = true;
            process.NotifyParameterChanged(PARAM_REFRESH_ALL);
        }
    };
    process.NotifyParameterChanged(5);
    process.ProcessPending();
    EXPECT_EQ(c5->pushed.size(), 2u);
    ASSERT_EQ(c9->pushed.size(), 1u);
    EXPECT_EQ(c9->pushed[0].redraw, 0);
    EXPECT_EQ(manager.pageInvalidations, 1);
}

TEST_F(ParameterBinding, ChangesQueuedDuringARefreshAllWaitForTheNextCall)
{
    process.Init();
    TestControl* c5 = AddControl(5);
    AddControl(9);
    // A refresh-all queued during a refresh-all stays queued for the next call; running it then
    // gives c5 its second push and a second invalidation.
    c5->onPushed = [&] {
        if (c5->pushed.size() == 1)
            process.NotifyParameterChanged(PARAM_REFRESH_ALL);
    };
    process.NotifyParameterChanged(PARAM_REFRESH_ALL);
    process.ProcessPending();
    ASSERT_EQ(process.queue.size(), 1u);
    process.ProcessPending();
    EXPECT_EQ(c5->pushed.size(), 2u);
    EXPECT_EQ(manager.pageInvalidations, 2);
}

TEST_F(ParameterBinding, ADeletedControlIsUnboundAndGetsNoLaterChange)
{
    process.Init();
    TestControl* control = AddControl(5);
    process.NotifyParameterChanged(5);
    // Deleting a control unbinds it, so the queued 5 delivers to nothing and a new 5 is not
    // queued.
    delete control;
    process.ProcessPending();
    process.NotifyParameterChanged(5);
    EXPECT_TRUE(process.queue.empty());

    auto* loose = new TestControl(7, {0, 0, 1, 1}, 0, 10);
    // A control bound directly and then deleted must also be skipped by a refresh-all; nothing is
    // asserted, and the call only has to run without touching the freed control.
    process.BindControl(7, loose);
    delete loose;
    process.NotifyParameterChanged(PARAM_REFRESH_ALL);
    process.ProcessPending();
}

TEST_F(ParameterBinding, ClearBindingsForgetsEveryControl)
{
    process.Init();
    TestControl* control = AddControl(5);
    process.ClearBindings();
    EXPECT_EQ(control->boundProcess, nullptr);
    process.NotifyParameterChanged(5);
    EXPECT_TRUE(process.queue.empty());
}

class CountedParameter : public PARAMETER_SWITCH
{
public:
    // Counts live instances through the shared int, so the test can see the process destroy it.
    CountedParameter(PARAMETER_TABLE* table, int* alive)
        : PARAMETER_SWITCH(0, table, 0, 1, 1, PARAM_KIND_SWITCH, 0.0f), alive(alive)
    {
        ++*alive;
    }
    ~CountedParameter() override { --*alive; }
    int* alive;
};

class CountingProcess : public CVSProcess
{
public:
    explicit CountingProcess(int* alive) : alive(alive) {}
    void CreateParameters() override
    {
        // The table is adopted first because the parameter is given table when it is built.
        AdoptTable(std::make_unique<PARAMETER_TABLE>(2));
        AdoptParameter(std::make_unique<CountedParameter>(table, alive));
    }
    int* alive;
};

TEST(ParameterBindingOwnership, TheProcessDeletesItsParameters)
{
    int alive = 0;
    {
        CountingProcess process(&alive);
        process.Init();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ParameterBindingOwnership, AParameterNotifiesTheOwnerOfItsTable)
{
    SmallProcess process(8, {2});
    process.Init();
    TestControl control(2, {0, 0, 1, 1}, 0, 10);
    process.BindControl(2, &control);
    // Setting the table's owner lets NotifyChanged on the parameter queue its index on the
    // process.
    process.table->owner = &process;
    process.table->Get(2)->NotifyChanged();
    EXPECT_EQ(process.queue.size(), 1u);
}
}
