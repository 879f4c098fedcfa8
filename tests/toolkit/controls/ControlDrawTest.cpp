/*
 * Checks how a control paints itself into a 64 by 32 offscreen. The fixture binds a process
 * holding one fixed-string parameter to a manager. It then adds a control with the same id 3, a
 * shown value label and a label rectangle of 20..40 by 8..24. Each test copies the untouched
 * offscreen with Snapshot, draws once, and then asks Lit which pixels now differ from the copy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/toolkit/support/BindingFixtures.h"
#include "toolkit/draw/CCDrawContext.h"
#include "toolkit/text/CCFontCache.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/params/PARAMETER_FIXEDSTRING.h"

namespace
{
class LabelProcess : public CVSProcess
{
public:
    void CreateParameters() override
    {
        AdoptTable(std::make_unique<PARAMETER_TABLE>(8));
        // Id 3 matches the control made in the fixture, so the control's label text is this
        // parameter's text: sixteen wide glyphs that the clip test expects to reach past the
        // 20-pixel label rectangle.
        AdoptParameter(std::make_unique<PARAMETER_FIXEDSTRING>(3, table, 16))->ParseText("WWWWWWWWWWWWWWWW");
    }
};

class ControlDraw : public ::testing::Test
{
protected:
    ControlDraw()
    {
        // Started before Init and stopped only after the control is deleted in the destructor.
        CCFontCache::Start();
        manager.process = &process;
        process.editor = &manager;
        process.Init();
        control = new TestControl(3, {0, 0, 64, 32}, 0, 0);
        control->showValueLabel = 1;
        control->labelText = new char[CCONTROL_LABEL_SIZE]();
        control->labelRect = {20, 8, 40, 24};
        manager.AddChild(control);
    }
    ~ControlDraw() override
    {
        manager.process = nullptr;
        delete control;
        CCFontCache::Stop();
    }

    // The offscreen as it was before drawing, to tell drawn pixels apart.
    void Snapshot(const CCDrawContext& ctx)
    {
        before.clear();
        // Copies 32 rows of 64 four-byte pixels, 8192 bytes in row order, so before can be indexed
        // as (y * 64 + x) * 4.
        for (u32 y = 0; y < 32; ++y)
            before.insert(before.end(), ctx.GetTarget()->ImageRow(y), ctx.GetTarget()->ImageRow(y) + 64 * 4);
    }

    bool Lit(const CCDrawContext& ctx, i32 x, i32 y)
    {
        const u8* p = ctx.GetTarget()->ImageRow(static_cast<u32>(y)) + 4 * x;
        // Only the first three bytes of each four are compared, so a pixel whose fourth byte alone
        // changed is not lit; for (20, 8) the snapshot offset is (8 * 64 + 20) * 4 = 2128.
        return std::memcmp(p, &before[static_cast<size_t>(y * 64 + x) * 4], 3) != 0;
    }

    std::vector<u8> before;

    CountingManager manager{{0, 0, 64, 32}};
    LabelProcess process;
    TestControl* control = nullptr;
};

TEST_F(ControlDraw, TheValueLabelIsClippedToItsRectangle)
{
    ASSERT_NE(control->GetFont(), nullptr);
    CCDrawContext ctx(64, 32);
    Snapshot(ctx);
    control->Draw(&ctx);
    EXPECT_EQ(control->draws, 1);
    EXPECT_STREQ(control->labelText, "WWWWWWWWWWWWWWWW");
    int inside = 0;
    for (i32 y = 0; y < 32; ++y)
    {
        for (i32 x = 0; x < 64; ++x)
        {
            // Half-open bounds matching the label rectangle: x 20..39 and y 8..23 are inside.
            const bool inLabel = x >= 20 && x < 40 && y >= 8 && y < 24;
            if (inLabel)
                inside += Lit(ctx, x, y) ? 1 : 0;
            else
                ASSERT_FALSE(Lit(ctx, x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(inside, 0);
    // The clip must be back to the full 64-pixel width once the label has been drawn.
    EXPECT_EQ(ctx.GetClip().right - ctx.GetClip().left, 64);
}

TEST_F(ControlDraw, AControlWithALinkedFieldDrawsNoLabelOfItsOwn)
{
    auto* field = new CCTextCtrl(CCID_NONE, {0, 0, 1, 1}, nullptr, 0);
    manager.AddChild(field);
    control->LinkTextCtrl(field);
    CCDrawContext ctx(64, 32);
    Snapshot(ctx);
    control->Draw(&ctx);
    // With a text field linked, no pixel changes anywhere, not even inside the label rectangle.
    for (i32 y = 0; y < 32; ++y)
        for (i32 x = 0; x < 64; ++x)
            ASSERT_FALSE(Lit(ctx, x, y));
}

TEST_F(ControlDraw, DrawingRecordsTheHoverStateItShows)
{
    control->hovered = 1;
    CCDrawContext ctx(64, 32);
    Snapshot(ctx);
    control->Draw(&ctx);
    EXPECT_EQ(control->hoverDrawn, 1);
}
}
