// The geometry of the object-tools panels, number by number: tool buttons flowing into centred
// rows, the rows' heights, how the panel shares its height with the property editor and its
// own views, and where the gradient bar puts and moves its steps.

#include "app/panels/EditObjectToolsModeLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace L = EditObjectToolsModeLayout;
using platform::Rect;
using platform::Size;

// The width is max(label, 32) + 12. A label of 10 is raised to 32 and gives 44, while 33 is just
// past the minimum and gives 45. Fractions are kept: 70.5 gives 82.5.
TEST(ObjectToolsModeLayout, ToolButtonsAreAsWideAsTheirLabelAtLeast32PlusTwelve)
{
    struct Case {
        double label;
        double width;
    };
    for (const Case& c : {Case{0, 44}, Case{10, 44}, Case{32, 44}, Case{33, 45}, Case{70.5, 82.5}})
        EXPECT_EQ(L::toolButtonWidthForLabelWidth(c.label), c.width) << c.label;
}

// Frames and height come from two functions that have to wrap alike, so every case checks both
// with the same input. The height is 12 above, 50 for each row, 8 between rows and 12 below: three
// rows need 12 + 150 + 16 + 12 = 190.
TEST(ObjectToolsModeLayout, ToolsWiderThanTheRowWrapIntoCentredRowsEightApart)
{
    struct Case {
        const char* name;
        std::vector<Size> buttons;
        double rowWidth;
        std::vector<Rect> frames;
        double height;
    };
    const Size b(56, 50);
    // Buttons in a row touch, and the row is centred in the full width: (400 - 168) / 2 = 116,
    // (200 - 112) / 2 = 44 and (200 - 56) / 2 = 72. Three buttons do not fit in 200, because
    // counted from the left inset they end at 12 + 168 = 180, past 176. The wide button is centred
    // too, so it sticks out by 50 on both sides. Without buttons the two insets of 12 remain.
    const std::vector<Case> cases = {
        // One row: 12 + 50 + 12; three 56-wide buttons centred in 400.
        {"one row", {b, b, b}, 400, {Rect(116, 12, 56, 50), Rect(172, 12, 56, 50), Rect(228, 12, 56, 50)}, 74},
        // The row breaks where x + w passes W - (L + R) = 176: rows of two, two and one, each
        // centred, 58 further down each.
        {"three rows",
         {b, b, b, b, b},
         200,
         {Rect(44, 12, 56, 50), Rect(100, 12, 56, 50), Rect(44, 70, 56, 50), Rect(100, 70, 56, 50), Rect(72, 128, 56, 50)},
         190},
        // A button wider than the row gets a row of its own, without a blank row above it.
        {"too wide", {Size(300, 50)}, 200, {Rect(-50, 12, 300, 50)}, 74},
        {"no buttons", {}, 300, {}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(L::toolButtonFrames(c.buttons, c.rowWidth), c.frames);
        EXPECT_EQ(L::toolsRowRequiredHeight(c.buttons, c.rowWidth), c.height);
    }
    // Every extra row of standard buttons adds 58.
    std::vector<Size> many(12, b);
    // Twelve buttons need 672, so a width of 2000 keeps them in one row.
    const double oneRow = L::toolsRowRequiredHeight(many, 2000);
    EXPECT_EQ(oneRow, 74);
    EXPECT_EQ(L::toolsRowRequiredHeight(many, 200), 74 + 5 * 58) << "two buttons per row, six rows";
}

// Each button is 24 high with 4 below it, hence the step of 28: the third starts at 12 + 2 * 28 =
// 68. The width is 250 less 12 on either side. The height counts 28 for the last button as well,
// and with no actions only the insets of 12 + 12 are left.
TEST(ObjectToolsModeLayout, ActionButtonsStackFullWidth28Apart)
{
    const auto frames = L::toolActionButtonFrames(3, 250);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], Rect(12, 12, 226, 24));
    EXPECT_EQ(frames[2], Rect(12, 68, 226, 24));
    EXPECT_EQ(L::toolActionsRowRequiredHeight(3), 3 * 28 + 24);
    EXPECT_EQ(L::toolActionsRowRequiredHeight(0), 24);
}

TEST(ObjectToolsModeLayout, ThePanelSharesItsHeightBetweenRowsEditorAndOwnViews)
{
    // An absent tools or actions height means that the row does not exist, and an absent
    // editorFrame that there is no editor.
    struct Case {
        const char* name;
        std::optional<double> tools, actions;
        bool editor, ownSpace, editorAbove;
        std::int64_t required, minimum;
        std::optional<Rect> editorFrame;
        Rect content;
    };
    const Rect bounds(0, 0, 300, 600);
    // With 74 for the tools, 526 remain. A small editor gets the 100 it requires; one that asks
    // for 1000 is held to half, 263, unless the minimum of 400 is larger, which leaves 126 for the
    // content. Below the own views the editor ends where the actions begin: 600 - 52 - 100 = 448.
    // Without own space the content keeps a frame of height 0 at the editor's lower edge.
    const std::vector<Case> cases = {
        {"editor takes all between the rows", 74.0, 136.0, true, false, true, 100, 0, Rect(0, 74, 300, 390), Rect(0, 464, 300, 0)},
        {"no tools row: the editor starts at the top", std::nullopt, std::nullopt, true, false, true, 100, 0,
         Rect(0, 0, 300, 600), Rect(0, 600, 300, 0)},
        {"own space, small editor above", 74.0, std::nullopt, true, true, true, 100, 0, Rect(0, 74, 300, 100),
         Rect(0, 174, 300, 426)},
        {"own space, a big editor gets half", 74.0, std::nullopt, true, true, true, 1000, 0, Rect(0, 74, 300, 263),
         Rect(0, 337, 300, 263)},
        {"own space, never below the minimum", 74.0, std::nullopt, true, true, true, 1000, 400, Rect(0, 74, 300, 400),
         Rect(0, 474, 300, 126)},
        {"own space, editor below", 74.0, 52.0, true, true, false, 100, 0, Rect(0, 448, 300, 100), Rect(0, 74, 300, 374)},
        {"no editor", 74.0, 52.0, false, true, false, 100, 0, std::nullopt, Rect(0, 74, 300, 474)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        L::PanelInput input;
        input.bounds = bounds;
        input.toolsRowHeight = c.tools;
        input.actionsRowHeight = c.actions;
        input.hasPropertyEditor = c.editor;
        input.needsOwnCustomSpace = c.ownSpace;
        input.editorAboveOwnSpace = c.editorAbove;
        input.editorRequiredHeight = c.required;
        const std::int64_t minimum = c.minimum;
        // The stub gives the same minimum whatever height it is handed.
        input.minimumEditorHeight = [minimum](std::int64_t) { return minimum; };
        const auto frames = L::panelFrames(input);
        EXPECT_EQ(frames.propertyEditor, c.editorFrame);
        EXPECT_EQ(frames.contentViews, c.content);
        // The tools row is pinned to the top and the actions row to the bottom, whatever lies
        // between: an actions height of 136 starts at 464.
        if (c.tools) {
            EXPECT_EQ(frames.toolsRow, Rect(0, 0, 300, *c.tools));
        }
        if (c.actions) {
            EXPECT_EQ(frames.actionsRow, Rect(0, 600 - *c.actions, 300, *c.actions));
        }
    }
}

TEST(ObjectToolsModeLayout, GradientStepsSitAboveTheBarAndMoveWithThePointer)
{
    const Rect bar = L::rectForGradient(Rect(0, 0, 232, 115));
    EXPECT_EQ(bar, Rect(16, 36, 200, 32));
    // A marker is 16 wide and centred on its position, so x is 16 + 200 * position - 8, which
    // gives 108 for 0.5. It ends at y 26, 10 above the bar. A position that is not a number is
    // drawn like 0.
    struct Marker {
        float position;
        double x;
    };
    // Positions from documents outside 0...1, or not a number, are drawn clamped.
    for (const Marker& m : {Marker{0, 8}, Marker{0.5f, 108}, Marker{1, 208}, Marker{-3, 8}, Marker{7, 208},
                            Marker{std::numeric_limits<float>::quiet_NaN(), 8}})
        EXPECT_EQ(L::rectForStep(bar, m.position), Rect(m.x, 10, 16, 16)) << m.position;

    // The position is (pointer - 16) / 200, held to 0...1. Without ctrl it snaps to nearby marks:
    // 0.52 and 0.48 become 0.5, 0.74 becomes 0.75 and 0.02 becomes 0, while 0.40 is too far from
    // any mark and stays. With ctrl 0.52 and 0.98 stay as they are. The mark near a third is
    // 0.3333 itself; 1/3 would miss the tolerance of 1e-6.
    struct Drag {
        double pointer;
        bool ctrl;
        float expected;
    };
    for (const Drag& d : {Drag{16 + 0.52 * 200, false, 0.5f}, Drag{16 + 0.48 * 200, false, 0.5f},
                          Drag{16 + 0.52 * 200, true, 0.52f}, Drag{16 + 0.40 * 200, false, 0.40f},
                          Drag{16 + 0.74 * 200, false, 0.75f}, Drag{16 + 0.34 * 200, false, 0.3333f},
                          Drag{-50, false, 0.0f}, Drag{500, false, 1.0f}, Drag{16 + 0.02 * 200, false, 0.0f},
                          Drag{16 + 0.98 * 200, true, 0.98f}})
        EXPECT_NEAR(L::positionForPointerX(d.pointer, bar, d.ctrl), d.expected, 1e-6) << d.pointer << " ctrl " << d.ctrl;
    EXPECT_EQ(L::positionForPointerX(std::numeric_limits<double>::quiet_NaN(), bar, false), 0.0f);
}

// A single list fills the area inside insets of 12. When points show, the same area holds two
// blocks with 12 between them.
TEST(ObjectToolsModeLayout, TheGeometryListSplitsWhenPointsShow)
{
    const auto alone = L::geometryListAreas(Rect(0, 0, 200, 300), false);
    EXPECT_EQ(alone.first, Rect(12, 12, 176, 276));
    EXPECT_FALSE(alone.second);
    // S = round(0.47 x 276 - 12) = 118; the upper block gets 276 - 12 - 118.
    const auto split = L::geometryListAreas(Rect(0, 0, 200, 300), true);
    EXPECT_EQ(split.first, Rect(12, 12, 176, 146));
    ASSERT_TRUE(split.second);
    // The lower block starts at 12 + 146 + 12 = 170 and ends at 288, exactly where the single list
    // ended.
    EXPECT_EQ(*split.second, Rect(12, 170, 176, 118));
    // Only the headline's height counts, as its frame takes the full 176. The table starts 4 below
    // it, at 12 + 14 + 4 = 30, and ends at 134; the button follows 4 lower and ends at 158, the
    // block's lower edge. Its x is 12 + 176 - 70 = 118.
    const auto block = L::listBlock(split.first, Size(60, 14), Size(70, 20));
    EXPECT_EQ(block.headline, Rect(12, 12, 176, 14));
    EXPECT_EQ(block.table, Rect(12, 30, 176, 104));
    EXPECT_EQ(block.removeButton, Rect(118, 138, 70, 20)) << "right-aligned under the table, filling the block";
}
