// Adding filters from the styles panel's add-filter bar and its filter picker, as a person does
// it in the document window: a press on a category button opens the picker while the mouse is
// still down, a click on a cell adds that filter. The picker on its own: its layouts, its
// previews and where the chosen filter goes.

#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/MainWindowSplitView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/MyDocument.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithFreeformGradientFilter.h"
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNRectsGeneratedPattern.h"
#include "core/paint/editor/MNGradientPerlinNoiseGeneratedPattern.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/panels/FilterWindowTestSupport.h"
#include "tests/core/render/CompositorTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>
#include <numeric>

namespace {

using filterwindowtest::shadeDifferingPixels;

using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;

// Keeps the order of the list and any duplicates, so callers that don't care about the order have
// to sort the result or search in it.
std::vector<std::string> classNamesOf(const FilterList& filters)
{
    std::vector<std::string> names;
    for (const auto& filter : filters)
        names.push_back(MNFilterClass::ofFilter(*filter).name());
    return names;
}

// The bar works on the selection, and a rectangle from addRectangle arrives selected, so a test
// can press a category button straight after adding one.
class AddingFilters : public filterwindowtest::FiltersInTheWindow {
protected:
    // A new rectangle, as the Add menu makes it (it comes selected).
    std::shared_ptr<MNBaseObject> addRectangle(MainWindow& window) { return add(window, "addRect:"); }
};

TEST_F(AddingFilters, APersonGivesANewRectangleAColourFillFromTheBarAndUndoesIt)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    // The panel follows the selection through the event loop, so the loop gets some time before
    // the bar's visibility is read; the same holds after adding or selecting objects below.
    pump(0.1);
    EXPECT_FALSE(panel->addFilterViewIsVisible()) << "nothing selected: no bar";

    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.1);
    ASSERT_TRUE(panel->addFilterViewIsVisible());
    auto* bar = panel->addFiltersView();
    // front() on an empty vector is undefined behaviour, so the test ends here if there are no
    // buttons.
    ASSERT_FALSE(bar->buttons().empty());
    // The tag holds the number of the button's filter category, the same number
    // pressCategoryButton takes. The tests here use 0 for fills, 1 for borders, 2 for shadows, 3
    // for glows, 4 for effects and 5 for generators.
    EXPECT_EQ(bar->buttons().front()->tag(), 0) << "fill comes first";
    EXPECT_EQ(bar->buttons().front()->accessibleName().toStdString(), *MNBaseFilter::principalCategoryNameForPrincipalCategory(0));
    EXPECT_EQ(bar->height(), StylesContentView::kAddFilterBarHeight);

    // Taken before the click, so the checks count what was added and don't depend on the filters a
    // new rectangle brings along.
    const std::size_t before = rect->filterCollection()->filters().size();
    auto picker = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(picker);
    const auto cells = picker->cellIdentifiers();
    ASSERT_NE(std::find(cells.begin(), cells.end(), "MNFillWithColorFilter"), cells.end());
    // Every cell is a fill.
    for (const auto& filterClass : picker->filterClasses())
        EXPECT_EQ(filterClass->principalCategory(), 0) << filterClass.name();
    // Wait for the previews in view, then look at the picker over the panel.
    savePickerPicture(*picker, "filter-picker-fills.png");

    clickCell(*picker, "MNFillWithColorFilter");
    EXPECT_FALSE(picker->isOpen()) << "a click adds and closes";
    const auto& filters = rect->filterCollection()->filters();
    ASSERT_EQ(filters.size(), before + 1);
    // Looked up by type and not taken from the end, because the style decides where in the stack a
    // new filter goes.
    auto added = std::find_if(filters.begin(), filters.end(),
                              [](const auto& f) { return std::dynamic_pointer_cast<MNFillWithColorFilter>(f) != nullptr; });
    ASSERT_NE(added, filters.end());
    EXPECT_TRUE((*added)->enabled()) << "a new filter is switched on with defaults for its object";
    pump(0.1);
    EXPECT_EQ(panel->subviews().size(), filters.size()) << "the panel shows the new row";

    // Adding the fill must be a single undo step: one undo restores the old count, and one redo
    // brings the filter back.
    canvasView(window)->document()->undoManager()->undo();
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    canvasView(window)->document()->undoManager()->redo();
    EXPECT_EQ(rect->filterCollection()->filters().size(), before + 1);

    // Then a border from the border button.
    auto borders = pressCategoryButton(*panel, 1);
    ASSERT_TRUE(borders);
    clickCell(*borders, "MNColorBorderFilter");
    // A border does not replace a fill, so both names have to be in the list afterwards.
    const auto names = classNamesOf(rect->filterCollection()->filters());
    EXPECT_NE(std::find(names.begin(), names.end(), "MNColorBorderFilter"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "MNFillWithColorFilter"), names.end());
}

TEST_F(AddingFilters, APersonGivesARectangleAFreeformGradientFromTheFillButtonAndUndoesIt)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.1);
    const std::size_t before = rect->filterCollection()->filters().size();
    auto picker = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(picker);
    clickCell(*picker, "MNFillWithFreeformGradientFilter");
    const auto& filters = rect->filterCollection()->filters();
    ASSERT_EQ(filters.size(), before + 1);
    auto added = std::find_if(filters.begin(), filters.end(), [](const auto& f) {
        return std::dynamic_pointer_cast<MNFillWithFreeformGradientFilter>(f) != nullptr;
    });
    ASSERT_NE(added, filters.end());
    // The search has already proved the type with a dynamic cast, so a static cast is enough here.
    auto fill = std::static_pointer_cast<MNFillWithFreeformGradientFilter>(*added);
    EXPECT_TRUE(fill->enabled());
    // The checks below dereference the gradient, so a fill without one ends the test here.
    ASSERT_TRUE(fill->gradient());
    EXPECT_EQ(fill->gradient()->gradientGeometries().size(), 3u);
    EXPECT_EQ(fill->gradient()->colorsContainer(), rect->objectsContainer()->colorsContainer())
        << "its colours join the document's palette";
    pump(0.2);
    savePicture(window.grab().toImage(), "freeform-gradient-fill-window.png");

    canvasView(window)->document()->undoManager()->undo();
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    canvasView(window)->document()->undoManager()->redo();
    EXPECT_EQ(rect->filterCollection()->filters().size(), before + 1);
}

TEST_F(AddingFilters, APersonBlursARectangleFromTheEffectsButtonEditsTheRadiusAndUndoes)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    // A longer turn than in the tests without pictures: the canvas has to finish drawing the new
    // rectangle before the reference picture is taken, or late drawing would later be counted as
    // blur.
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage sharp = canvas->grab().toImage();

    auto picker = pressCategoryButton(*panel, 4);
    ASSERT_TRUE(picker);
    expectOffered(*picker, {"MNGaussianBlurFilter", "MNMotionBlurFilter", "MNZoomBlurOverlayFilter", "MNDistortMotionBlurFilter", "MNDistortZoomBlurFilter"});
    savePickerPicture(*picker, "filter-picker-effects.png");

    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNGaussianBlurFilter");
    const auto& filters = rect->filterCollection()->filters();
    ASSERT_EQ(filters.size(), before + 1);
    // Stays null if no filter in the list is a blur, which the assertion after the loop catches
    // before the radius is read.
    std::shared_ptr<MNGaussianBlurFilter> blur;
    for (const auto& filter : filters)
        if (auto found = std::dynamic_pointer_cast<MNGaussianBlurFilter>(filter))
            blur = found;
    ASSERT_TRUE(blur);
    // The default radius is fitted to the object, so the test accepts a range and not one number.
    EXPECT_GE(blur->radius(), 1.f) << "a radius suited to the new rectangle";
    EXPECT_LE(blur->radius(), 30.f);
    pump(0.3);
    EXPECT_EQ(panel->subviews().size(), filters.size()) << "the panel shows the blur's row";
    const QImage soft = canvas->grab().toImage();
    savePicture(soft, "canvas-gaussian-blur-added.png");
    // Kept for the comparison further down: both blurred pictures are measured against the same
    // sharp one, so a wider blur has to give a larger count.
    const int softened = shadeDifferingPixels(sharp, soft);
    EXPECT_GT(softened, 200) << "the rectangle's edges blur on the canvas";

    // The row's radius slider: typed 30, the blur reaches further.
    SliderValueEditor* radius = sliderFor(*panel, "radius");
    ASSERT_TRUE(radius) << "the row edits the radius";
    // Typing into the row takes the whole path from the text field over the filter to the canvas,
    // which setting the radius on the filter would skip.
    typeInto(*radius, "30");
    EXPECT_FLOAT_EQ(blur->radius(), 30.f);
    const QImage softer = canvas->grab().toImage();
    savePicture(softer, "canvas-gaussian-blur-radius-30.png");
    EXPECT_GT(shadeDifferingPixels(sharp, softer), softened) << "a larger radius spreads further";

    // Undo takes the radius back, then the blur itself: the canvas is sharp again.
    auto& undo = *canvasView(window)->document()->undoManager();
    // The steps come back in reverse order: first the typed radius, then the added filter. The
    // test holds its own pointer to the blur, so its radius can still be read in between.
    undo.undo();
    pump(0.2);
    EXPECT_LT(blur->radius(), 30.f);
    undo.undo();
    pump(0.3);
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    // Not compared with 0, so that a few stray pixels between two drawings of the same scene don't
    // fail the test. The limit is far below the 200 pixels demanded when the blur was added.
    EXPECT_LT(shadeDifferingPixels(sharp, canvas->grab().toImage()), 20) << "no blur left behind";
}

TEST_F(AddingFilters, APersonGivesARectangleADropShadowAndAGlowAndDragsItWithoutANewShadowImage)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage plain = canvas->grab().toImage();

    // The Shadows button offers the four shadows; a click adds a drop shadow.
    auto picker = pressCategoryButton(*panel, 2);
    ASSERT_TRUE(picker);
    expectOffered(*picker, {"MNShadowFilter", "MNSeeThroughShadowFilter", "MNBottomShadowFilter", "MNSeeThroughBottomShadowFilter"});
    savePickerPicture(*picker, "filter-picker-shadows.png");
    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNShadowFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 1);
    // The pointer outlives the filter's time in the style: the last check of the test still uses
    // it to look for a plane after the shadow has been undone.
    std::shared_ptr<MNShadowFilter> shadow;
    for (const auto& filter : rect->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<MNShadowFilter>(filter))
            shadow = found;
    ASSERT_TRUE(shadow);
    EXPECT_GT(shadow->xOffset(), 0.f) << "offsets suited to the new rectangle";
    pump(0.3);
    EXPECT_EQ(panel->subviews().size(), rect->filterCollection()->filters().size()) << "the panel shows the shadow's row";
    const QImage shadowed = canvas->grab().toImage();
    savePicture(shadowed, "canvas-drop-shadow-added.png");
    EXPECT_GT(shadeDifferingPixels(plain, shadowed), 200) << "the shadow shows on the canvas";

    // Dragging the rectangle moves its shadow; the shadow's image is not made again. Under load the
    // full-quality pass after adding can land after any fixed wait, so the drag starts only once the
    // shadow's image has stayed the same for a few turns.
    auto plane = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(
        screenPlaneOf(rect, *shadow));
    // calm counts turns in a row in which both the plane and its image stayed the same. Any change
    // sets it back to 0, so the sequence same, same, new, same, same, same ends the loop at the
    // sixth turn. 200 rounds bound the wait, and a plane that disappears ends the loop at once and
    // fails the assertion below.
    for (int calm = 0, round = 0; plane && calm < 3 && round < 200; ++round) {
        const auto seen = plane->imageDescriptor();
        pump(0.05);
        auto again = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(
            screenPlaneOf(rect, *shadow));
        calm = (again == plane && again->imageDescriptor() == seen) ? calm + 1 : 0;
        plane = again;
    }
    ASSERT_TRUE(plane);
    // The descriptor's identity is what counts: if the same one is found after the drag, the image
    // was reused.
    const auto image = plane->imageDescriptor();
    ASSERT_TRUE(image);
    const platform::Rect from = plane->rect();
    const platform::Rect frame = rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The press goes to the middle of the rectangle, away from its edges and corners, so that it
    // drags the object and does not resize it.
    const platform::Point grab(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
    sendCanvasMouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    pump(0.02);
    // Four moves of 10 to the right and 5 up, ending at (40, -20) from the start, the same point
    // where the button is released. The loop runs between them so that the canvas handles them as
    // a drag and not as one jump.
    for (int i = 1; i <= 4; ++i) {
        sendCanvasMouse(QEvent::MouseMove, platform::Point(grab.x + 10 * i, grab.y - 5 * i), Qt::NoButton,
                        Qt::LeftButton);
        pump(0.02);
    }
    sendCanvasMouse(QEvent::MouseButtonRelease, platform::Point(grab.x + 40, grab.y - 20), Qt::LeftButton,
                    Qt::NoButton);
    pump(0.3);
    const platform::Rect moved = rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Without real movement the checks below would hold trivially, so the test must not go on if
    // the rectangle stayed in place.
    ASSERT_NE(moved.origin.x, frame.origin.x) << "the drag moved the rectangle";
    ASSERT_EQ(screenPlaneOf(rect, *shadow), plane) << "the same plane";
    EXPECT_EQ(plane->imageDescriptor(), image) << "no new shadow image";
    // Compared with the distance the rectangle really moved and not with the 40 and 20 of the
    // mouse, so the check does not depend on how the canvas turns a drag into a move. One unit is
    // allowed for rounding.
    EXPECT_NEAR(plane->rect().origin.x - from.origin.x, moved.origin.x - frame.origin.x, 1);
    EXPECT_NEAR(plane->rect().origin.y - from.origin.y, moved.origin.y - frame.origin.y, 1);

    // The Glows button adds an orange glow.
    auto glows = pressCategoryButton(*panel, 3);
    ASSERT_TRUE(glows);
    const auto glowCells = glows->cellIdentifiers();
    for (const char* glow : {"MNGlowFilter", "MNBlurGlowFilter"})
        EXPECT_NE(std::find(glowCells.begin(), glowCells.end(), glow), glowCells.end()) << glow << " is offered";
    // A fresh reference: compared with the first picture, the shadow and the drag would count as
    // differences as well.
    const QImage beforeGlow = canvas->grab().toImage();
    clickCell(*glows, "MNGlowFilter");
    pump(0.3);
    const QImage glowing = canvas->grab().toImage();
    savePicture(glowing, "canvas-drop-shadow-and-glow.png");
    EXPECT_GT(shadeDifferingPixels(beforeGlow, glowing), 200) << "the glow shows";

    // Undo takes the glow, the drag and the shadow back.
    auto& undo = *canvasView(window)->document()->undoManager();
    // Three steps if the drag is one step: the glow goes (before + 1 left), the drag goes (count
    // unchanged), the shadow goes (before). The loop ends early once the count is back.
    for (int i = 0; i < 3 && rect->filterCollection()->filters().size() > before; ++i) {
        undo.undo();
        pump(0.2);
    }
    // Takes back what is left if the drag was recorded in more than one step. Without the canUndo
    // test a filter that does not go away would keep this loop running for good.
    while (rect->filterCollection()->filters().size() > before && undo.canUndo()) {
        undo.undo();
        pump(0.2);
    }
    pump(0.3);
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    EXPECT_FALSE(screenPlaneOf(rect, *shadow)) << "no shadow plane left behind";
}

TEST_F(AddingFilters, APersonLaysALongFlatShadowAndAPerspectiveShadowOnTheFloor)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage plain = canvas->grab().toImage();

    // The Shadows button offers the floor shadows too; a click adds a flat shadow.
    auto picker = pressCategoryButton(*panel, 2);
    ASSERT_TRUE(picker);
    expectOffered(*picker, {"MNFlatShadowFilter", "MNPerspectiveShadowFilter", "MNInvertedPerspectiveShadowFilter"});
    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNFlatShadowFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 1);
    std::shared_ptr<MNFlatShadowFilter> flat;
    for (const auto& filter : rect->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<MNFlatShadowFilter>(filter))
            flat = found;
    ASSERT_TRUE(flat);
    // The angle a new flat shadow starts with; it has been added by a click and nothing has
    // changed it since.
    EXPECT_EQ(flat->shadowAngle(), 135);
    pump(0.3);
    const QImage flatShadowed = canvas->grab().toImage();
    savePicture(flatShadowed, "canvas-flat-shadow-added.png");
    EXPECT_GT(shadeDifferingPixels(plain, flatShadowed), 200) << "the long shadow shows on the canvas";
    // This shadow is shown by a plane that holds a path, unlike the drop shadow in the test above,
    // whose plane holds a bitmap. The cast gives null for another kind of plane.
    auto plane = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(screenPlaneOf(rect, *flat));
    ASSERT_TRUE(plane) << "a path plane on screen";

    // A perspective shadow behind it.
    auto again = pressCategoryButton(*panel, 2);
    ASSERT_TRUE(again);
    // Already contains the flat shadow, so the comparison below measures what the perspective
    // shadow alone adds.
    const QImage beforePerspective = canvas->grab().toImage();
    clickCell(*again, "MNPerspectiveShadowFilter");
    // Two filters of the same category stand side by side here; the second shadow does not replace
    // the first.
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 2);
    pump(0.3);
    const QImage both = canvas->grab().toImage();
    savePicture(both, "canvas-flat-and-perspective-shadows.png");
    EXPECT_GT(shadeDifferingPixels(beforePerspective, both), 100) << "the perspective shadow shows";

    // Undo takes both back.
    auto& undo = *canvasView(window)->document()->undoManager();
    // Goes by the number of filters and not by a fixed number of steps; canUndo ends the loop if
    // the history runs out first.
    while (rect->filterCollection()->filters().size() > before && undo.canUndo()) {
        undo.undo();
        pump(0.2);
    }
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    EXPECT_FALSE(screenPlaneOf(rect, *flat)) << "no flat shadow plane left behind";
}

TEST(AddFilterBarLayout, ButtonsShareTheBarEquallyAndTouch)
{
    struct Case {
        std::size_t count;
        int width;
        std::vector<int> xs;
        int buttonWidth;
    };
    // Positions are multiples of the exact share, rounded, and the width is the share rounded
    // down. Three buttons in 200: the share is 66.67, which gives 0, 67 and 133 with a width of
    // 66. 350 by seven divides evenly into steps of 50.
    for (const Case& c : std::vector<Case>{{3, 200, {0, 67, 133}, 66}, {2, 200, {0, 100}, 100}, {1, 320, {0}, 320}, {7, 350, {0, 50, 100, 150, 200, 250, 300}, 50}}) {
        const auto frames = StylesContentViewAddFiltersView::buttonFramesForCountInSize(c.count, QSize(c.width, 58));
        ASSERT_EQ(frames.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(frames[i].x(), c.xs[i]) << c.count << " buttons, #" << i;
            EXPECT_EQ(frames[i].width(), c.buttonWidth);
            // 6 points stay free above and below in a bar 58 high, which leaves 58 - 2 * 6 = 46
            // for the button.
            EXPECT_EQ(frames[i].y(), 6);
            EXPECT_EQ(frames[i].height(), 46);
        }
    }
    // No buttons must give an empty list; the share of the width would otherwise be a division by
    // zero.
    EXPECT_TRUE(StylesContentViewAddFiltersView::buttonFramesForCountInSize(0, QSize(200, 58)).empty());
}

// A window at the right edge of the screen, the styles panel in its right column dragged wide:
// every category's picker (fills, borders, shadows, ...) opens on the screen, none reaches
// past its edge.
TEST_F(AddingFilters, EveryPickerOfTheBarStaysOnTheScreenWhenTheWindowIsAtItsRightEdge)
{
    MainWindow& window = openWindow();
    const QRect screen = window.screen()->availableGeometry();
    // At most 900 by 560, and smaller on a small screen so that 40 points stay free and the window
    // fits.
    window.resize(std::min(900, screen.width() - 40), std::min(560, screen.height() - 40));
    pump(0.1);
    // QRect::right() is the last column inside the rect, so + 1 gives the edge. On a screen from 0
    // to 1919, a frame 900 wide goes to 1920 - 900 = 1020 and ends at column 1919.
    window.move(screen.right() + 1 - window.frameGeometry().width(), screen.top() + 20);
    pump(0.2);
    // A window system may put the window elsewhere than asked. The test means nothing away from
    // the edge, so it stops there.
    ASSERT_EQ(window.frameGeometry().right(), screen.right());
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    // The right column dragged wide: a picker 1.75 times the panel's width is wider than the
    // screen.
    QList<int> sizes = window.outerSplitView()->sizes();
    ASSERT_GE(sizes.size(), 2);
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // The last column gets three quarters and the others share the rest equally. With three
    // columns and a total of 800 that is 600 for the last and 100 for each of the two others.
    sizes.back() = total * 3 / 4;
    for (int i = 0; i + 1 < sizes.size(); ++i)
        sizes[i] = (total - sizes.back()) / int(sizes.size() - 1);
    window.outerSplitView()->setSizes(sizes);
    pump(0.2);
    // Makes sure the situation is the hard one: a picker at its full width could not fit, so it
    // has to be made narrower and not just moved.
    ASSERT_GT(1.75 * panel->width(), screen.width());
    ASSERT_TRUE(addRectangle(window));
    pump(0.1);
    ASSERT_TRUE(panel->addFilterViewIsVisible());
    const auto buttons = panel->addFiltersView()->buttons();
    ASSERT_GE(buttons.size(), 3u);
    for (auto* button : buttons) {
        // Names the category in a failure message, since the same checks run for the whole row of
        // buttons.
        SCOPED_TRACE(button->accessibleName().toStdString());
        auto picker = pressCategoryButton(*panel, int(button->tag()));
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->popover());
        pump(0.2); // the previews arrive and the picker may lay itself out again
        const QRect shown = picker->popover()->frameGeometry();
        EXPECT_TRUE(screen.contains(shown)) << "the picker at " << shown.x() << ", " << shown.y() << " " << shown.width()
                                            << " x " << shown.height() << " leaves the screen " << screen.width() << " x "
                                            << screen.height();
        // Closed before the next button is pressed, so the next round measures a picker opened by
        // its own button.
        picker->close();
        pump(0.05);
    }
}

TEST_F(AddingFilters, TheBarHidesForNoSelectionAndForObjectsWithDifferentStyles)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto first = addRectangle(window);
    const auto second = addRectangle(window);
    ASSERT_TRUE(first && second);
    // Adding the second rectangle moved the selection to it, so the first is selected explicitly
    // here. One object means one style, and the bar has a clear target.
    canvasView(window)->setSelectedObjects({first});
    pump(0.1);
    EXPECT_TRUE(panel->addFilterViewIsVisible());
    // Both rectangles have a style of their own, so there is no single style that a new filter
    // could go to.
    canvasView(window)->setSelectedObjects({first, second});
    pump(0.1);
    EXPECT_FALSE(panel->addFilterViewIsVisible()) << "two private styles";
    canvasView(window)->setSelectedObjects({});
    pump(0.1);
    EXPECT_FALSE(panel->addFilterViewIsVisible());
}

TEST_F(AddingFilters, AColourFillOverAnEnabledFillAsksOnceAndEachAnswerDoesWhatItSays)
{
    struct Case {
        int answer;
        std::vector<std::string> firstAfter;
        std::vector<std::string> secondAfter;
        bool pickerStaysOpen;
    };
    // The first rectangle starts with an enabled gradient fill, the second with a disabled one.
    // The first answer replaces the old fills, the disabled one included; the second keeps them
    // and adds the colour fill; the third changes nothing and leaves the picker open for another
    // choice.
    const std::vector<Case> cases{
        {ApplicationAlert::kFirstButtonReturn, {"MNFillWithColorFilter"}, {"MNFillWithColorFilter"}, false},
        {ApplicationAlert::kSecondButtonReturn,
         {"MNFillWithGradientFilter", "MNFillWithColorFilter"},
         {"MNFillWithGradientFilter", "MNFillWithColorFilter"},
         false},
        {ApplicationAlert::kThirdButtonReturn, {"MNFillWithGradientFilter"}, {"MNFillWithGradientFilter"}, true},
    };
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Alerts are collected across the rounds, so the list is emptied here for the count of 1
        // below to mean this round.
        ApplicationAlert::resetShownAlerts();
        const auto first = addRectangle(window);
        const auto second = addRectangle(window);
        // One enabled gradient fill on the first, a disabled one on the second.
        auto enabledFill = MNFilterClass::of<MNFillWithGradientFilter>().newFilter();
        enabledFill->setEnabled(true);
        first->filterCollection()->setFilters({enabledFill});
        auto disabledFill = MNFilterClass::of<MNFillWithGradientFilter>().newFilter();
        second->filterCollection()->setFilters({disabledFill});
        auto picker = std::make_shared<FilterSelectWidget>();
        // The picker is set up directly because the bar hides for two objects with private styles.
        // It offers one filter class, has no object to preview, gets both rectangles as targets
        // and does not group its cells.
        picker->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
            {MNFilterClass::of<MNFillWithColorFilter>()}, nullptr, {first, second}, first->objectsContainer(), false);
        picker->showAttachedToViewWithSizeAndPreferredEdge(panel, QSize(300, 200), BaseFloatingWidget::MaxYEdge);
        // The answer has to be in place before the click, because the question comes up while the
        // click is being handled.
        answerAlertsWith({c.answer});
        clickCell(*picker, picker->cellIdentifiers().front());
        pump(0.1);
        // One question covers both rectangles, although the choice is then carried out on each of
        // them.
        EXPECT_EQ(alerts().size(), 1u) << "asked once for both objects";
        // Where the new fill stands in the stack is the style's own placement rule, tested with
        // the style; here only what is kept and what is added counts.
        auto sorted = [](std::vector<std::string> names) {
            std::sort(names.begin(), names.end());
            return names;
        };
        // Sorting both sides takes the order out of the comparison; a missing or a surplus filter
        // still fails it.
        EXPECT_EQ(sorted(classNamesOf(first->filterCollection()->filters())), sorted(c.firstAfter));
        EXPECT_EQ(sorted(classNamesOf(second->filterCollection()->filters())), sorted(c.secondAfter));
        EXPECT_EQ(picker->isOpen(), c.pickerStaysOpen);
        // After the third answer the picker is still open and would otherwise stay on screen in
        // the next round or at the end.
        picker->close();
    }
}

TEST_F(AddingFilters, OnlyDisabledFillsAskNothingAndEveryTargetGetsAFilterOfItsOwn)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    std::vector<std::shared_ptr<MNBaseObject>> objects{addRectangle(window), addRectangle(window), addRectangle(window)};
    // The first rectangle gets a fill that is switched off. Such a fill hides nothing that a new
    // one would cover, so it must not lead to a question.
    objects[0]->filterCollection()->setFilters({MNFilterClass::of<MNFillWithGradientFilter>().newFilter()});
    ApplicationAlert::resetShownAlerts();
    auto picker = std::make_shared<FilterSelectWidget>();
    picker->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        {MNFilterClass::of<MNFillWithColorFilter>()}, nullptr, {objects.begin(), objects.end()},
        objects[0]->objectsContainer(), false);
    picker->showAttachedToViewWithSizeAndPreferredEdge(panel, QSize(300, 200), BaseFloatingWidget::MaxYEdge);
    clickCell(*picker, picker->cellIdentifiers().front());
    // No answer was prepared for this click, as none may be needed.
    EXPECT_TRUE(alerts().empty());
    std::vector<const MNBaseFilter*> added;
    for (const auto& object : objects) {
        const auto& filters = object->filterCollection()->filters();
        const auto found = std::find_if(filters.begin(), filters.end(), [](const auto& filter) {
            return MNFilterClass::ofFilter(*filter).name() == "MNFillWithColorFilter";
        });
        ASSERT_NE(found, filters.end());
        const auto& last = *found;
        // A filter points back to the one collection it belongs to. A single filter put into three
        // styles could name just one of them, so each target needs its own.
        EXPECT_EQ(last->filterCollection(), object->filterCollection());
        added.push_back(last.get());
    }
    // The three pairs together show that no two rectangles share a filter.
    EXPECT_NE(added[0], added[1]);
    EXPECT_NE(added[1], added[2]);
    EXPECT_NE(added[0], added[2]);
}

TEST_F(AddingFilters, AStyleAsTargetChangesThatStyleAndEveryUserOfIt)
{
    MainWindow& window = openWindow();
    const auto first = addRectangle(window);
    const auto second = addRectangle(window);
    // The copy is a style separate from the first rectangle's own, and it is handed to the picker
    // below as the target in place of an object.
    auto shared = first->filterCollection()->copyAsSharedFilterCollection();
    auto picker = std::make_shared<FilterSelectWidget>();
    picker->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        {MNFilterClass::of<MNFillWithColorFilter>()}, nullptr, {shared}, first->objectsContainer(), false);
    // Calls the last step of a choice directly; the picker has not been shown, so this also covers
    // adding without an open popover. false means that existing filters are kept.
    picker->finallyCloseAndAddFilterAndRemoveExistingFiltersOfMaskReplaceType(MNFilterClass::of<MNFillWithColorFilter>().newFilter(),
                                                                             false);
    // Exactly one: the copied style was empty and got the new fill once.
    ASSERT_EQ(shared->filters().size(), 1u);
    EXPECT_TRUE(second->filterCollection()->filters().empty()) << "other styles stay as they were";
}

TEST_F(AddingFilters, PreviewsRenderCopiesAtFullOpacityAndLeaveTheOriginalAlone)
{
    // A container without a window or a document is enough here, because the preview is drawn
    // straight from the object and the filter.
    auto canvas = MNObjectsContainer::create();
    auto rect = compositortest::makeShape<MNRectObject>(canvas, platform::Rect(0, 0, 120, 80));
    // An opacity other than 1 makes it visible if the preview changed the original and not its
    // copy: the value checked at the end would no longer be 0.3.
    rect->setOpacity(0.3f);
    auto filter = MNFilterClass::of<MNFillWithColorFilter>().newFilter();
    const auto image =
        FilterSelectWidget::previewImageForFilter(rect, filter, platform::Size(150, 150), 2.0);
    ASSERT_FALSE(image.isNull());
    // The size is given in points and the scale is 2, so the picture may have at most 150 * 2 =
    // 300 pixels on a side.
    EXPECT_LE(image.width(), 300);
    EXPECT_LE(image.height(), 300);
    EXPECT_GT(image.width(), 0);
    EXPECT_FLOAT_EQ(rect->opacity(), 0.3f);
    EXPECT_TRUE(rect->filterCollection()->filters().empty());
    EXPECT_FALSE(filter->filterCollection()) << "the candidate itself never joins a style";
}

TEST_F(AddingFilters, APersonTurnsARectanglesHueStampsItAndUndoesBoth)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    // An orange rectangle (a new one is black, which no hue changes).
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    // Set after the filter has joined the style, because joining assigns default values, which
    // would replace a colour set earlier.
    fill->setColor(platform::Color::rgb(1, 0.5, 0, 1));
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage plain = canvas->grab().toImage();

    // The effects picker offers the colour and stylise filters.
    auto picker = pressCategoryButton(*panel, 4);
    ASSERT_TRUE(picker);
    expectOffered(*picker, {"MNColorControlFilter", "MNHueAdjustFilter", "MNInvertFilter", "MNReplaceColorFilter", "MNPosterizeFilter", "MNPixellateFilter", "MNHexagonalPixellateFilter", "MNHalftoneFilter", "MNDotScreenFilter", "MNPageCurlFilter"});
    savePickerPicture(*picker, "filter-picker-colour-effects.png");
    // Counted with the orange fill already in place, so going back to this number leaves that fill
    // on the rectangle.
    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNHueAdjustFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 1);
    pump(0.3);
    const QImage turned = canvas->grab().toImage();
    savePicture(turned, "canvas-hue-adjust-added.png");
    const int recoloured = shadeDifferingPixels(plain, turned);
    // A far higher limit than the 200 used for blurs and shadows: those change the surroundings of
    // the shape, while a new hue changes its whole surface.
    EXPECT_GT(recoloured, 2000) << "the whole rectangle changes colour";

    // The row's angle: typed -90, the colour turns the other way.
    SliderValueEditor* angle = sliderFor(*panel, "angle");
    ASSERT_TRUE(angle) << "the row edits the angle";
    typeInto(*angle, "-90");
    // Compared with the first turned picture and not with the orange one, so that an angle that
    // had no effect would fail the check.
    EXPECT_GT(shadeDifferingPixels(turned, canvas->grab().toImage()), 2000) << "another hue";

    // The generators picker offers the rubber stamp; the rectangle looks worn.
    auto generators = pressCategoryButton(*panel, 5);
    ASSERT_TRUE(generators);
    // Taken with the second hue already applied, so what differs later comes from the stamp.
    const QImage beforeStamp = canvas->grab().toImage();
    clickCell(*generators, "MNRubberStampMaskFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 2);
    pump(0.3);
    const QImage stamped = canvas->grab().toImage();
    savePicture(stamped, "canvas-rubber-stamp-added.png");
    EXPECT_GT(shadeDifferingPixels(beforeStamp, stamped), 200) << "worn patches";

    // Undo: the stamp, the angle, the hue; the rectangle is as it was.
    auto& undo = *canvasView(window)->document()->undoManager();
    // The filter count goes from before + 2 to before + 1 with the stamp, stays there while the
    // angle returns to its default, and reaches before with the hue filter.
    for (int i = 0; i < 3; ++i) {
        undo.undo();
        pump(0.2);
    }
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    pump(0.2);
    EXPECT_LT(shadeDifferingPixels(plain, canvas->grab().toImage()), 20) << "no colour change left behind";
}

} // namespace

TEST_F(AddingFilters, APersonFillsARectangleWithAPatternThenWithAGeneratedPatternFromTheBarAndUndoes)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage plain = canvas->grab().toImage();
    // Replacing a fill keeps the number of filters, so the steps below look for the filters by
    // name; the number serves for the check after undoing.
    const std::size_t before = rect->filterCollection()->filters().size();
    // A fill already on the rectangle is replaced when asked.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn, ApplicationAlert::kFirstButtonReturn});

    auto picker = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(picker);
    const auto cells = picker->cellIdentifiers();
    ASSERT_NE(std::find(cells.begin(), cells.end(), "MNFillWithPatternFilter"), cells.end());
    // Both cells are checked now, although the second is clicked in a later picker, so a missing
    // cell is reported before anything has been changed.
    ASSERT_NE(std::find(cells.begin(), cells.end(), "MNFillWithGeneratedPatternFilter"), cells.end());
    clickCell(*picker, "MNFillWithPatternFilter");
    pump(0.3);
    auto names = classNamesOf(rect->filterCollection()->filters());
    ASSERT_NE(std::find(names.begin(), names.end(), "MNFillWithPatternFilter"), names.end());
    const QImage tiled = canvas->grab().toImage();
    savePicture(tiled, "canvas-pattern-fill-added.png");
    EXPECT_GT(shadeDifferingPixels(plain, tiled), 500) << "the preset tiles show on the canvas";

    // The first picker closed with its click. The pattern fill is now an enabled fill on the
    // rectangle, so this second choice can raise the question answered above.
    auto again = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(again);
    clickCell(*again, "MNFillWithGeneratedPatternFilter");
    pump(0.3);
    names = classNamesOf(rect->filterCollection()->filters());
    ASSERT_NE(std::find(names.begin(), names.end(), "MNFillWithGeneratedPatternFilter"), names.end());
    const QImage generated = canvas->grab().toImage();
    savePicture(generated, "canvas-generated-pattern-fill-added.png");
    // Measured against the tiles and not against the plain rectangle, so a pattern fill that had
    // stayed on top would show as too small a difference.
    EXPECT_GT(shadeDifferingPixels(tiled, generated), 500) << "rounded rectangles replace the tiles";

    auto undo = canvasView(window)->document()->undoManager();
    // Two choices, two steps: taking out the old fill and putting in the new one must be undone
    // together, or two undos would not lead back to the start.
    undo->undo();
    undo->undo();
    pump(0.3);
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    EXPECT_LT(shadeDifferingPixels(plain, canvas->grab().toImage()), 20) << "back to the plain rectangle";
}

TEST_F(AddingFilters, APersonPicksGradientNoiseForAGeneratedPatternAndEditsItsGradientOnTheCanvas)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.2);
    auto picker = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(picker);
    clickCell(*picker, "MNFillWithGeneratedPatternFilter");
    pump(0.3);
    const auto& filters = rect->filterCollection()->filters();
    auto added = std::find_if(filters.begin(), filters.end(), [](const auto& f) {
        return std::dynamic_pointer_cast<MNFillWithGeneratedPatternFilter>(f) != nullptr;
    });
    ASSERT_NE(added, filters.end());
    auto fill = std::static_pointer_cast<MNFillWithGeneratedPatternFilter>(*added);
    // Checks the starting kind, so that finding another kind after the click below proves that the
    // click changed it.
    ASSERT_TRUE(std::dynamic_pointer_cast<MNRectsGeneratedPattern>(fill->generatedPattern()));
    QWidget* canvas = window.documentCanvasView();
    savePicture(canvas->grab().toImage(), "canvas-rounded-rects-pattern.png");

    // The kind's pop-up in the fill's row, as a person opens it and clicks "Gradient Noise".
    QComboBox* kinds = nullptr;
    // The panel may show several pop-ups, so the right one is known by its entry; findText returns
    // -1 if the text is not there.
    for (auto* box : panel->findChildren<QComboBox*>())
        if (box->isVisible() && box->findText("Gradient Noise") >= 0)
            kinds = box;
    ASSERT_TRUE(kinds);
    kinds->showPopup();
    // Gives the popup a turn to open and lay out its list, so that the rectangle read next belongs
    // to the row as shown.
    QApplication::processEvents();
    QAbstractItemView* list = kinds->view();
    // findText gives the row, and modelColumn the column the box shows, which together name the
    // entry in the list's model.
    const QRect item = list->visualRect(list->model()->index(kinds->findText("Gradient Noise"), kinds->modelColumn()));
    // visualRect is in the coordinates of the viewport, so the click goes to the viewport and not
    // to the list view around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    pump(0.3);
    // The fill stays the same object and gets another pattern, which is why the pointer taken
    // before the click can be asked again.
    ASSERT_TRUE(std::dynamic_pointer_cast<MNGradientPerlinNoiseGeneratedPattern>(fill->generatedPattern()));

    QPushButton* edit = nullptr;
    // The button belongs to the row of the new pattern kind, so it is looked for after the switch,
    // and hidden buttons are passed over.
    for (auto* button : panel->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == "Edit Gradient")
            edit = button;
    ASSERT_TRUE(edit) << "the gradient noise's row offers the gradient editor";
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    pump(0.3);
    // The click in the panel hands the work over to the canvas: it leaves the normal selection
    // mode for the tools that edit a single object, here the gradient.
    EXPECT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    EXPECT_EQ(canvasView(window)->requestedSingleObjectToolsMode(), 2);
    savePicture(window.grab().toImage(), "gradient-noise-editor-window.png");
}
