/*
 * Tests the tree that page objects form. It covers adding and removing children with conversion
 * between parent-relative and window coordinates, sibling overlap flags, hit rectangles and lookup
 * by id. It also covers broadcast and owner-chain delivery, enabling with alpha, group selection,
 * and the placement and build hooks that run when objects join or move. Children are created with
 * new and handed to a parent, while roots live on the stack.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/toolkit/support/TestPage.h"
#include "toolkit/core/CCPage.h"

namespace {

// Counts OnPlaced calls, so a test can see when placement runs again.
struct Node : CCPageObject
{
    using CCPageObject::CCPageObject;
    int placed = 0;
    void OnPlaced() override { ++placed; }
};

struct CountingPage : CCPage
{
    CountingPage() : CCPage(1, {0, 0, 50, 50}, 0) {}
    int built = 0;
    // Only counts how often the page is built.
    void CreateUI() override { ++built; }
};

}

TEST(PageObjectTree, AChildTakesWindowCoordinatesWhenAddedAndGivesThemBackWhenRemoved)
{
    CCPageObject parent(CCRect{100, 50, 300, 200});
    auto* child = new CCPageObject(CCRect{10, 10, 30, 20});
    parent.AddChild(child);
    // The parent origin is added: {10,10,30,20} moved by (100,50) is {110,60,130,70}.
    EXPECT_EQ(child->rect, (CCRect{110, 60, 130, 70}));
    EXPECT_EQ(child->parent, &parent);
    EXPECT_EQ(parent.RemoveChild(child), child);
    EXPECT_EQ(child->rect, (CCRect{10, 10, 30, 20}));
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_FALSE(child->shown);
    // RemoveChild hands the child back, so the test deletes it.
    delete child;
}

TEST(PageObjectTree, OverlapFlagsFollowEverySiblingPair)
{
    CCPageObject parent(CCRect{0, 0, 100, 100});
    auto* a = new CCPageObject(CCRect{0, 0, 10, 10});
    auto* b = new CCPageObject(CCRect{10, 0, 20, 10});
    parent.AddChild(a);
    parent.AddChild(b);
    // a ends at x=10 where b begins; with the right edge excluded they only touch.
    EXPECT_FALSE(a->overlapsSibling);
    EXPECT_FALSE(b->overlapsSibling);
    auto* c = new CCPageObject(CCRect{5, 5, 15, 15});
    parent.AddChild(c);
    EXPECT_TRUE(a->overlapsSibling && b->overlapsSibling && c->overlapsSibling);
    delete c;
    // Deleting c recomputes the flags of the siblings it leaves behind.
    EXPECT_FALSE(a->overlapsSibling);
    EXPECT_FALSE(b->overlapsSibling);
}

TEST(PageObjectTree, AnUnsetHitRectangleMovesAlongAndStaysUnset)
{
    CCPageObject parent(CCRect{20, 20, 100, 100});
    auto* child = new CCPageObject(CCRect{0, 0, 10, 10});
    parent.AddChild(child);
    EXPECT_FALSE(child->IsHitRectSet());
    EXPECT_TRUE(child->HitTest({25, 25}));
    // Without a hit rectangle the child's rect {20,20,30,30} is tested, and x=30 is its excluded
    // right edge.
    EXPECT_FALSE(child->HitTest({30, 25}));
    parent.SetRect({40, 40, 120, 120});
    // Moving the parent by (20,20) moves the child by the same amount.
    EXPECT_EQ(child->rect, (CCRect{40, 40, 50, 50}));
    EXPECT_FALSE(child->IsHitRectSet());
    EXPECT_TRUE(child->HitTest({45, 45}));
}

TEST(PageObjectTree, FindChildSearchesDirectChildrenOrTheWholeSubtreeInPreOrder)
{
    CCPageObject root(CCRect{0, 0, 10, 10});
    // The third constructor argument is the id that FindChild searches for, and the fourth is a
    // group mask.
    auto* a = new CCPageObject(CCRect{0, 0, 1, 1}, nullptr, 1, 0);
    auto* deep = new CCPageObject(CCRect{0, 0, 1, 1}, nullptr, 7, 0);
    auto* b = new CCPageObject(CCRect{0, 0, 1, 1}, nullptr, 7, 0);
    root.AddChild(a);
    a->AddChild(deep);
    root.AddChild(b);
    EXPECT_EQ(root.FindChild(7, false), b);
    // Pre-order visits a and its child deep before b, so the deep match wins.
    EXPECT_EQ(root.FindChild(7, true), deep);
    EXPECT_EQ(root.FindChild(9, true), nullptr);
    // RemoveChild on the root also removes a grandchild, unlinking it from its own parent a.
    EXPECT_EQ(root.RemoveChild(deep), deep);
    EXPECT_EQ(a->firstChild, nullptr);
    delete deep;
    EXPECT_EQ(root.RemoveChild(deep), nullptr);
}

TEST(PageObjectTree, BroadcastSkipsDisabledSubtreesAndHiddenOnesUnlessAsked)
{
    std::vector<std::string> log;
    CCPageObject root(CCRect{0, 0, 100, 100});
    auto* panel = new Block({0, 0, 50, 50}, 0, 0, 0, &log, "panel");
    auto* child = new Block({0, 0, 10, 10}, 0, 0, 0, &log, "child");
    root.AddChild(panel);
    panel->AddChild(child);

    CCMsg msg(CCMSG_TIMER, 1);
    panel->enabled = 0;
    EXPECT_FALSE(root.Broadcast(&msg));
    // A disabled panel keeps the message from itself and its child.
    EXPECT_TRUE(log.empty());

    panel->enabled = 1;
    panel->SetShown(false);
    EXPECT_FALSE(root.Broadcast(&msg));
    EXPECT_TRUE(log.empty());
    // Setting deliverHidden lets the message reach the hidden panel and its child, parent first.
    msg.deliverHidden = 1;
    root.Broadcast(&msg);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:msg:518", "child:msg:518"}));
}

TEST(PageObjectTree, DeliveryUpTheOwnerChainStopsAtTheFirstTaker)
{
    std::vector<std::string> log;
    Block top({0, 0, 1, 1}, 0, 0, 0, &log, "top");
    Block middle({0, 0, 1, 1}, 0, 0, 0, &log, "middle");
    // sender's owner is middle, whose owner is top.
    CCPageObject sender(CCRect{0, 0, 1, 1}, &middle, 3, 0);
    middle.owner = &top;
    top.consumeCode = CCMSG_VALUE_CHANGED;
    CCMsg msg(CCMSG_VALUE_CHANGED, 3, 1, &sender, 0.5f);
    EXPECT_TRUE(sender.SendToOwner(&msg));
    // middle declines and passes the message on; top takes it and the walk ends with true.
    EXPECT_EQ(log, (std::vector<std::string>{"middle:msg:514", "top:msg:514"}));

    CCPageObject lonely(CCRect{0, 0, 1, 1});
    // An object with no owner has no one to deliver to and returns false.
    EXPECT_FALSE(lonely.SendToOwner(&msg));
}

TEST(PageObjectTree, EnablingWithoutAManagerSetsOnlyAnExplicitAlpha)
{
    CCPageObject obj(CCRect{0, 0, 1, 1});
    obj.SetEnabled(false, 0);
    EXPECT_FALSE(obj.enabled);
    // An alpha of 0 asks for no explicit alpha, so alpha stays 255 here without a manager.
    EXPECT_EQ(obj.alpha, 255);
    obj.SetEnabled(true, 0);
    obj.SetEnabled(false, 80);
    EXPECT_EQ(obj.alpha, 80);

    CCPageObject fixed(CCRect{0, 0, 1, 1}, nullptr, CCID_DISABLED, 0);
    EXPECT_FALSE(fixed.enabled);
    EXPECT_EQ(fixed.alpha, 48);
    fixed.SetEnabled(true, 255);
    // An object with the disabled id cannot be enabled.
    EXPECT_FALSE(fixed.enabled);
}

TEST(PageObjectTree, EnableLeavesReachesOnlyObjectsWithoutChildren)
{
    CCPageObject root(CCRect{0, 0, 10, 10});
    auto* group = new CCPageObject(CCRect{0, 0, 10, 10});
    auto* leaf = new CCPageObject(CCRect{0, 0, 1, 1});
    root.AddChild(group);
    group->AddChild(leaf);
    root.EnableLeaves(false, 60);
    EXPECT_TRUE(group->enabled);
    // Only the childless leaf is changed; the group above it keeps its enabled state.
    EXPECT_FALSE(leaf->enabled);
    EXPECT_EQ(leaf->alpha, 60);
}

TEST(PageObjectTree, SelectingGroupsShowsMatchingChildrenAndLeavesUngroupedOnesAlone)
{
    CCPageObject container(CCRect{0, 0, 10, 10});
    CCPageObject* kids[4];
    const u16 masks[4] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i)
    {
        kids[i] = new CCPageObject(CCRect{0, 0, 1, 1}, nullptr, CCID_NONE, masks[i]);
        container.AddChild(kids[i]);
    }
    // The ungrouped child is hidden first to show that selection leaves it as it is.
    kids[3]->visible = 0;
    container.SelectGroups(2, 0);
    // With touched bits 0, a child is shown when its mask meets 2: masks 2 and 3 do, mask 1 does
    // not.
    EXPECT_FALSE(kids[0]->visible);
    EXPECT_TRUE(kids[1]->visible);
    EXPECT_TRUE(kids[2]->visible);
    EXPECT_FALSE(kids[3]->visible);

    // With touched bits, children that only meet them are hidden and the rest stay.
    container.SelectGroups(1, 2);
    EXPECT_TRUE(kids[0]->visible);
    EXPECT_TRUE(kids[2]->visible);
    // Mask 1 is selected, mask 3 meets the selected bit 1 and stays, and mask 2 meets only the
    // touched bit 2, so it is hidden.
    EXPECT_FALSE(kids[1]->visible);

    CCPageObject plain(CCRect{0, 0, 1, 1});
    plain.SelectGroups(5, 0);
    // An object with no children records no selection.
    EXPECT_EQ(plain.selectedGroups, 0);
}

TEST(PageObjectTree, AGroupedChildOfANestedContainerFollowsItsOwnContainer)
{
    CCPageObject outer(CCRect{0, 0, 10, 10});
    auto* inner = new CCPageObject(CCRect{0, 0, 10, 10}, nullptr, CCID_NONE, 1);
    auto* grandchild = new CCPageObject(CCRect{0, 0, 1, 1}, nullptr, CCID_NONE, 4);
    outer.AddChild(inner);
    inner->AddChild(grandchild);
    inner->SelectGroups(4, 0);
    outer.SelectGroups(1, 0);
    EXPECT_TRUE(inner->visible);
    // The grandchild's mask 4 matches its own container's selection of 4, while the outer
    // selection of 1 decides only inner, whose mask is 1.
    EXPECT_TRUE(grandchild->visible);
    inner->SelectGroups(8, 0);
    outer.SelectGroups(1, 0);
    // After inner selects 8 the grandchild is hidden, and reselecting at the outer level does not
    // bring it back.
    EXPECT_FALSE(grandchild->visible);
}

TEST(PageObjectTree, AnObjectIsPlacedAgainWhenAnAncestorMovesButAPageBuildsOnlyOnce)
{
    CCPageObject root(CCRect{0, 0, 100, 100});
    auto* holder = new CCPageObject(CCRect{0, 0, 100, 100});
    auto* node = new Node(CCRect{0, 0, 10, 10});
    auto* page = new CountingPage();
    root.AddChild(holder);
    holder->AddChild(node);
    holder->AddChild(page);
    // Adding under an attached parent places the node once and builds the page once.
    EXPECT_EQ(node->placed, 1);
    EXPECT_EQ(page->built, 1);
    holder->SetRect({5, 5, 105, 105});
    EXPECT_EQ(node->placed, 2);
    // Moving the holder places the node again but does not build the page again.
    EXPECT_EQ(page->built, 1);
}
