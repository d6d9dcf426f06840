// Adding filters from the styles panel's add-filter bar and its filter picker, as a person does
// it in the document window: a press on a category button opens the picker while the mouse is
// still down, a click on a cell adds that filter. The picker on its own: its layouts, its
// previews and where the chosen filter goes.

#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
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
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/paint/MNFreeformGradient.h"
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
#include "tests/app/shell/AppShellTestSupport.h"
#include "tests/core/render/CompositorTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

namespace {

using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;

std::vector<std::string> classNamesOf(const FilterList& filters)
{
    std::vector<std::string> names;
    for (const auto& filter : filters)
        names.push_back(MNFilterClass::ofFilter(*filter).name());
    return names;
}

class AddingFilters : public apptest::AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        StylesContentView::registerClasses();
        clearPlacements();
        // Layers, inspector, styles, shared styles, style presets, tools: the styles panel in
        // the right column.
        const std::vector<std::int64_t> placements{5, 5, 2, 5, 5, 4};
        const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
        for (std::size_t i = 0; i < names.size() && i < placements.size(); ++i)
            platform::UserDefaults::standard().setIntegerForKey(
                placements[i], SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
    }
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        for (auto& document : m_documents)
            document->close();
        m_documents.clear();
        pump();
        clearPlacements();
        AppShellTest::TearDown();
    }
    static void clearPlacements()
    {
        for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
            platform::UserDefaults::standard().removeObjectForKey(SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
    }
    MainWindow& openWindow()
    {
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto document = MyDocument::initWithDocument(model);
        m_documents.push_back(document);
        document->makeWindowControllers();
        MainWindow& window = *document->mainWindow();
        window.resize(1100, 700);
        window.show();
        pump(0.2);
        return window;
    }
    MyDocument& document() { return *m_documents.back(); }
    std::shared_ptr<MNDocumentCanvasView> canvasView(MainWindow& window) const { return window.documentCanvasView()->canvasView(); }
    StylesContentView* stylesPanel(MainWindow& window) const
    {
        return dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    }
    // A new rectangle, as the Add menu makes it (it comes selected).
    std::shared_ptr<MNBaseObject> addRectangle(MainWindow& window)
    {
        EXPECT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
        pump(0.1);
        const auto selected = canvasView(window)->selectedObjects();
        EXPECT_EQ(selected.size(), 1u);
        return selected.empty() ? nullptr : selected.front();
    }
    // A press that opens the picker, then the release: the picker must be open in between.
    std::shared_ptr<FilterSelectWidget> pressCategoryButton(StylesContentView& panel, int category)
    {
        auto* button = panel.findChild<StylesContentViewAddFiltersViewButton*>(QString("AddFilterButton_%1").arg(category));
        EXPECT_TRUE(button) << "no button for category " << category;
        if (!button)
            return nullptr;
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
        EXPECT_TRUE(picker) << "the picker opens on the press";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        return picker;
    }
    static void clickCell(FilterSelectWidget& picker, const std::string& identifier)
    {
        QWidget* cell = picker.cellWithIdentifier(identifier);
        ASSERT_TRUE(cell) << identifier;
        const QPoint at = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, at);
        pump(0.05);
    }
    void savePicture(const QImage& image, const char* name) const
    {
        const char* directory = std::getenv("MONDREL_PICTURE_DIR");
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }

    std::vector<std::shared_ptr<MyDocument>> m_documents;
};

TEST_F(AddingFilters, APersonGivesANewRectangleAColourFillFromTheBarAndUndoesIt)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    pump(0.1);
    EXPECT_FALSE(panel->addFilterViewIsVisible()) << "nothing selected: no bar";

    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.1);
    ASSERT_TRUE(panel->addFilterViewIsVisible());
    auto* bar = panel->addFiltersView();
    ASSERT_FALSE(bar->buttons().empty());
    EXPECT_EQ(bar->buttons().front()->tag(), 0) << "fill comes first";
    EXPECT_EQ(bar->buttons().front()->accessibleName().toStdString(), *MNBaseFilter::principalCategoryNameForPrincipalCategory(0));
    EXPECT_EQ(bar->height(), StylesContentView::kAddFilterBarHeight);

    const std::size_t before = rect->filterCollection()->filters().size();
    auto picker = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(picker);
    const auto cells = picker->cellIdentifiers();
    ASSERT_NE(std::find(cells.begin(), cells.end(), "MNFillWithColorFilter"), cells.end());
    // Every cell is a fill.
    for (const auto& filterClass : picker->filterClasses())
        EXPECT_EQ(filterClass->principalCategory(), 0) << filterClass.name();
    // Wait for the previews in view, then look at the picker over the panel.
    for (int i = 0; i < 40 && !picker->imageBrowserView()->itemsWithMissingImage().empty(); ++i)
        pump(0.05);
    pump(0.2);
    if (picker->popover())
        savePicture(picker->popover()->grab().toImage(), "filter-picker-fills.png");

    clickCell(*picker, "MNFillWithColorFilter");
    EXPECT_FALSE(picker->isOpen()) << "a click adds and closes";
    const auto& filters = rect->filterCollection()->filters();
    ASSERT_EQ(filters.size(), before + 1);
    auto added = std::find_if(filters.begin(), filters.end(),
                              [](const auto& f) { return std::dynamic_pointer_cast<MNFillWithColorFilter>(f) != nullptr; });
    ASSERT_NE(added, filters.end());
    EXPECT_TRUE((*added)->enabled()) << "a new filter is switched on with defaults for its object";
    pump(0.1);
    EXPECT_EQ(panel->subviews().size(), filters.size()) << "the panel shows the new row";

    canvasView(window)->document()->undoManager()->undo();
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    canvasView(window)->document()->undoManager()->redo();
    EXPECT_EQ(rect->filterCollection()->filters().size(), before + 1);

    // Then a border from the border button.
    auto borders = pressCategoryButton(*panel, 1);
    ASSERT_TRUE(borders);
    clickCell(*borders, "MNColorBorderFilter");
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
    auto fill = std::static_pointer_cast<MNFillWithFreeformGradientFilter>(*added);
    EXPECT_TRUE(fill->enabled());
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

// Pixels that differ by more than a shade between two grabs of the same size.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3 || std::abs(qBlue(p) - qBlue(q)) > 3)
                ++count;
        }
    return count;
}

TEST_F(AddingFilters, APersonBlursARectangleFromTheEffectsButtonEditsTheRadiusAndUndoes)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage sharp = canvas->grab().toImage();

    auto picker = pressCategoryButton(*panel, 4);
    ASSERT_TRUE(picker);
    const auto cells = picker->cellIdentifiers();
    for (const char* blur : {"MNGaussianBlurFilter", "MNMotionBlurFilter", "MNZoomBlurOverlayFilter",
                             "MNDistortMotionBlurFilter", "MNDistortZoomBlurFilter"})
        EXPECT_NE(std::find(cells.begin(), cells.end(), blur), cells.end()) << blur << " is offered";
    for (int i = 0; i < 40 && !picker->imageBrowserView()->itemsWithMissingImage().empty(); ++i)
        pump(0.05);
    pump(0.2);
    if (picker->popover())
        savePicture(picker->popover()->grab().toImage(), "filter-picker-effects.png");

    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNGaussianBlurFilter");
    const auto& filters = rect->filterCollection()->filters();
    ASSERT_EQ(filters.size(), before + 1);
    std::shared_ptr<MNGaussianBlurFilter> blur;
    for (const auto& filter : filters)
        if (auto found = std::dynamic_pointer_cast<MNGaussianBlurFilter>(filter))
            blur = found;
    ASSERT_TRUE(blur);
    EXPECT_GE(blur->radius(), 1.f) << "a radius suited to the new rectangle";
    EXPECT_LE(blur->radius(), 30.f);
    pump(0.3);
    EXPECT_EQ(panel->subviews().size(), filters.size()) << "the panel shows the blur's row";
    const QImage soft = canvas->grab().toImage();
    savePicture(soft, "canvas-gaussian-blur-added.png");
    const int softened = differingPixels(sharp, soft);
    EXPECT_GT(softened, 200) << "the rectangle's edges blur on the canvas";

    // The row's radius slider: typed 30, the blur reaches further.
    SliderValueEditor* radius = nullptr;
    // The editors carry no meta-object of their own, so they are told apart by their C++ type.
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<SliderValueEditor*>(widget); editor && editor->valueTargetKey() == "radius")
            radius = editor;
    ASSERT_TRUE(radius) << "the row edits the radius";
    QWidget* field = radius->sliderValueTextField();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "30");
    QTest::keyClick(field, Qt::Key_Return);
    pump(0.3);
    EXPECT_FLOAT_EQ(blur->radius(), 30.f);
    const QImage softer = canvas->grab().toImage();
    savePicture(softer, "canvas-gaussian-blur-radius-30.png");
    EXPECT_GT(differingPixels(sharp, softer), softened) << "a larger radius spreads further";

    // Undo takes the radius back, then the blur itself: the canvas is sharp again.
    auto& undo = *canvasView(window)->document()->undoManager();
    undo.undo();
    pump(0.2);
    EXPECT_LT(blur->radius(), 30.f);
    undo.undo();
    pump(0.3);
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    EXPECT_LT(differingPixels(sharp, canvas->grab().toImage()), 20) << "no blur left behind";
}

namespace {

// The canvas's screen compositor, its pending rebuild done.
std::shared_ptr<MNCompositor> screenCompositor(MyDocument& document)
{
    auto* area = document.mainWindow()->documentCanvasView();
    auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document.activeObjectsContainer());
    if (!layer)
        return nullptr;
    layer->compositor()->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
    return layer->compositor();
}

// The plane the filter made for the object on the screen, or null.
std::shared_ptr<MNCompositorObjectRepresentationBasePlane> screenPlaneOf(MyDocument& document,
                                                                          const std::shared_ptr<MNBaseObject>& object,
                                                                          const MNBaseFilter& filter)
{
    auto compositor = screenCompositor(document);
    if (!compositor)
        return nullptr;
    for (const auto& representation : compositor->objectRepresentations())
        if (representation->object() == object)
            for (const auto& plane : representation->planes())
                if (plane->responsibleCreator().get() == &filter)
                    return plane;
    return nullptr;
}

// A real mouse event on the canvas widget at a point of the active canvas.
void sendCanvasMouse(MyDocument& document, QEvent::Type type, platform::Point canvasPoint, Qt::MouseButton button,
                     Qt::MouseButtons held)
{
    auto* area = document.mainWindow()->documentCanvasView();
    QWidget* widget = area->canvasWidget();
    auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document.activeObjectsContainer());
    ASSERT_TRUE(layer);
    const auto p = layer->convertObjectSpacePointToView(canvasPoint);
    const QPointF at(p.x, widget->height() - p.y);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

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
    const auto cells = picker->cellIdentifiers();
    for (const char* shadow : {"MNShadowFilter", "MNSeeThroughShadowFilter", "MNBottomShadowFilter",
                               "MNSeeThroughBottomShadowFilter"})
        EXPECT_NE(std::find(cells.begin(), cells.end(), shadow), cells.end()) << shadow << " is offered";
    for (int i = 0; i < 40 && !picker->imageBrowserView()->itemsWithMissingImage().empty(); ++i)
        pump(0.05);
    pump(0.2);
    if (picker->popover())
        savePicture(picker->popover()->grab().toImage(), "filter-picker-shadows.png");
    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNShadowFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 1);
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
    EXPECT_GT(differingPixels(plain, shadowed), 200) << "the shadow shows on the canvas";

    // Dragging the rectangle moves its shadow; the shadow's image is not made again. Under load the
    // full-quality pass after adding can land after any fixed wait, so the drag starts only once the
    // shadow's image has stayed the same for a few turns.
    auto plane = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(
        screenPlaneOf(document(), rect, *shadow));
    for (int calm = 0, round = 0; plane && calm < 3 && round < 200; ++round) {
        const auto seen = plane->imageDescriptor();
        pump(0.05);
        auto again = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(
            screenPlaneOf(document(), rect, *shadow));
        calm = (again == plane && again->imageDescriptor() == seen) ? calm + 1 : 0;
        plane = again;
    }
    ASSERT_TRUE(plane);
    const auto image = plane->imageDescriptor();
    ASSERT_TRUE(image);
    const platform::Rect from = plane->rect();
    const platform::Rect frame = rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    const platform::Point grab(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
    sendCanvasMouse(document(), QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    pump(0.02);
    for (int i = 1; i <= 4; ++i) {
        sendCanvasMouse(document(), QEvent::MouseMove, platform::Point(grab.x + 10 * i, grab.y - 5 * i), Qt::NoButton,
                        Qt::LeftButton);
        pump(0.02);
    }
    sendCanvasMouse(document(), QEvent::MouseButtonRelease, platform::Point(grab.x + 40, grab.y - 20), Qt::LeftButton,
                    Qt::NoButton);
    pump(0.3);
    const platform::Rect moved = rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    ASSERT_NE(moved.origin.x, frame.origin.x) << "the drag moved the rectangle";
    ASSERT_EQ(screenPlaneOf(document(), rect, *shadow), plane) << "the same plane";
    EXPECT_EQ(plane->imageDescriptor(), image) << "no new shadow image";
    EXPECT_NEAR(plane->rect().origin.x - from.origin.x, moved.origin.x - frame.origin.x, 1);
    EXPECT_NEAR(plane->rect().origin.y - from.origin.y, moved.origin.y - frame.origin.y, 1);

    // The Glows button adds an orange glow.
    auto glows = pressCategoryButton(*panel, 3);
    ASSERT_TRUE(glows);
    const auto glowCells = glows->cellIdentifiers();
    for (const char* glow : {"MNGlowFilter", "MNBlurGlowFilter"})
        EXPECT_NE(std::find(glowCells.begin(), glowCells.end(), glow), glowCells.end()) << glow << " is offered";
    const QImage beforeGlow = canvas->grab().toImage();
    clickCell(*glows, "MNGlowFilter");
    pump(0.3);
    const QImage glowing = canvas->grab().toImage();
    savePicture(glowing, "canvas-drop-shadow-and-glow.png");
    EXPECT_GT(differingPixels(beforeGlow, glowing), 200) << "the glow shows";

    // Undo takes the glow, the drag and the shadow back.
    auto& undo = *canvasView(window)->document()->undoManager();
    for (int i = 0; i < 3 && rect->filterCollection()->filters().size() > before; ++i) {
        undo.undo();
        pump(0.2);
    }
    while (rect->filterCollection()->filters().size() > before && undo.canUndo()) {
        undo.undo();
        pump(0.2);
    }
    pump(0.3);
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    EXPECT_FALSE(screenPlaneOf(document(), rect, *shadow)) << "no shadow plane left behind";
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
    const auto cells = picker->cellIdentifiers();
    for (const char* shadow : {"MNFlatShadowFilter", "MNPerspectiveShadowFilter", "MNInvertedPerspectiveShadowFilter"})
        EXPECT_NE(std::find(cells.begin(), cells.end(), shadow), cells.end()) << shadow << " is offered";
    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNFlatShadowFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 1);
    std::shared_ptr<MNFlatShadowFilter> flat;
    for (const auto& filter : rect->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<MNFlatShadowFilter>(filter))
            flat = found;
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->shadowAngle(), 135);
    pump(0.3);
    const QImage flatShadowed = canvas->grab().toImage();
    savePicture(flatShadowed, "canvas-flat-shadow-added.png");
    EXPECT_GT(differingPixels(plain, flatShadowed), 200) << "the long shadow shows on the canvas";
    auto plane = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(screenPlaneOf(document(), rect, *flat));
    ASSERT_TRUE(plane) << "a path plane on screen";

    // A perspective shadow behind it.
    auto again = pressCategoryButton(*panel, 2);
    ASSERT_TRUE(again);
    const QImage beforePerspective = canvas->grab().toImage();
    clickCell(*again, "MNPerspectiveShadowFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 2);
    pump(0.3);
    const QImage both = canvas->grab().toImage();
    savePicture(both, "canvas-flat-and-perspective-shadows.png");
    EXPECT_GT(differingPixels(beforePerspective, both), 100) << "the perspective shadow shows";

    // Undo takes both back.
    auto& undo = *canvasView(window)->document()->undoManager();
    while (rect->filterCollection()->filters().size() > before && undo.canUndo()) {
        undo.undo();
        pump(0.2);
    }
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    EXPECT_FALSE(screenPlaneOf(document(), rect, *flat)) << "no flat shadow plane left behind";
}

TEST(AddFilterBarLayout, ButtonsShareTheBarEquallyAndTouch)
{
    struct Case {
        std::size_t count;
        int width;
        std::vector<int> xs;
        int buttonWidth;
    };
    for (const Case& c : std::vector<Case>{{3, 200, {0, 67, 133}, 66}, {2, 200, {0, 100}, 100}, {1, 320, {0}, 320}, {7, 350, {0, 50, 100, 150, 200, 250, 300}, 50}}) {
        const auto frames = StylesContentViewAddFiltersView::buttonFramesForCountInSize(c.count, QSize(c.width, 58));
        ASSERT_EQ(frames.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(frames[i].x(), c.xs[i]) << c.count << " buttons, #" << i;
            EXPECT_EQ(frames[i].width(), c.buttonWidth);
            EXPECT_EQ(frames[i].y(), 6);
            EXPECT_EQ(frames[i].height(), 46);
        }
    }
    EXPECT_TRUE(StylesContentViewAddFiltersView::buttonFramesForCountInSize(0, QSize(200, 58)).empty());
}

TEST_F(AddingFilters, TheBarHidesForNoSelectionAndForObjectsWithDifferentStyles)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto first = addRectangle(window);
    const auto second = addRectangle(window);
    ASSERT_TRUE(first && second);
    canvasView(window)->setSelectedObjects({first});
    pump(0.1);
    EXPECT_TRUE(panel->addFilterViewIsVisible());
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
        picker->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
            {MNFilterClass::of<MNFillWithColorFilter>()}, nullptr, {first, second}, first->objectsContainer(), false);
        picker->showAttachedToViewWithSizeAndPreferredEdge(panel, QSize(300, 200), BaseFloatingWidget::MaxYEdge);
        answerAlertsWith({c.answer});
        clickCell(*picker, picker->cellIdentifiers().front());
        pump(0.1);
        EXPECT_EQ(alerts().size(), 1u) << "asked once for both objects";
        // Where the new fill stands in the stack is the style's own placement rule, tested with
        // the style; here only what is kept and what is added counts.
        auto sorted = [](std::vector<std::string> names) {
            std::sort(names.begin(), names.end());
            return names;
        };
        EXPECT_EQ(sorted(classNamesOf(first->filterCollection()->filters())), sorted(c.firstAfter));
        EXPECT_EQ(sorted(classNamesOf(second->filterCollection()->filters())), sorted(c.secondAfter));
        EXPECT_EQ(picker->isOpen(), c.pickerStaysOpen);
        picker->close();
    }
}

TEST_F(AddingFilters, OnlyDisabledFillsAskNothingAndEveryTargetGetsAFilterOfItsOwn)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    std::vector<std::shared_ptr<MNBaseObject>> objects{addRectangle(window), addRectangle(window), addRectangle(window)};
    objects[0]->filterCollection()->setFilters({MNFilterClass::of<MNFillWithGradientFilter>().newFilter()});
    ApplicationAlert::resetShownAlerts();
    auto picker = std::make_shared<FilterSelectWidget>();
    picker->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        {MNFilterClass::of<MNFillWithColorFilter>()}, nullptr, {objects.begin(), objects.end()},
        objects[0]->objectsContainer(), false);
    picker->showAttachedToViewWithSizeAndPreferredEdge(panel, QSize(300, 200), BaseFloatingWidget::MaxYEdge);
    clickCell(*picker, picker->cellIdentifiers().front());
    EXPECT_TRUE(alerts().empty());
    std::vector<const MNBaseFilter*> added;
    for (const auto& object : objects) {
        const auto& filters = object->filterCollection()->filters();
        const auto found = std::find_if(filters.begin(), filters.end(), [](const auto& filter) {
            return MNFilterClass::ofFilter(*filter).name() == "MNFillWithColorFilter";
        });
        ASSERT_NE(found, filters.end());
        const auto& last = *found;
        EXPECT_EQ(last->filterCollection(), object->filterCollection());
        added.push_back(last.get());
    }
    EXPECT_NE(added[0], added[1]);
    EXPECT_NE(added[1], added[2]);
    EXPECT_NE(added[0], added[2]);
}

TEST_F(AddingFilters, AStyleAsTargetChangesThatStyleAndEveryUserOfIt)
{
    MainWindow& window = openWindow();
    const auto first = addRectangle(window);
    const auto second = addRectangle(window);
    auto shared = first->filterCollection()->copyAsSharedFilterCollection();
    auto picker = std::make_shared<FilterSelectWidget>();
    picker->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        {MNFilterClass::of<MNFillWithColorFilter>()}, nullptr, {shared}, first->objectsContainer(), false);
    picker->finallyCloseAndAddFilterAndRemoveExistingFiltersOfMaskReplaceType(MNFilterClass::of<MNFillWithColorFilter>().newFilter(),
                                                                             false);
    ASSERT_EQ(shared->filters().size(), 1u);
    EXPECT_TRUE(second->filterCollection()->filters().empty()) << "other styles stay as they were";
}

TEST_F(AddingFilters, PreviewsRenderCopiesAtFullOpacityAndLeaveTheOriginalAlone)
{
    auto canvas = MNObjectsContainer::create();
    auto rect = compositortest::makeShape<MNRectObject>(canvas, platform::Rect(0, 0, 120, 80));
    rect->setOpacity(0.3f);
    auto filter = MNFilterClass::of<MNFillWithColorFilter>().newFilter();
    const auto image =
        FilterSelectWidget::previewImageForFilter(rect, filter, platform::Size(150, 150), 2.0);
    ASSERT_FALSE(image.isNull());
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
    fill->setColor(platform::Color::rgb(1, 0.5, 0, 1));
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage plain = canvas->grab().toImage();

    // The effects picker offers the colour and stylise filters.
    auto picker = pressCategoryButton(*panel, 4);
    ASSERT_TRUE(picker);
    const auto cells = picker->cellIdentifiers();
    for (const char* name : {"MNColorControlFilter", "MNHueAdjustFilter", "MNInvertFilter", "MNReplaceColorFilter",
                             "MNPosterizeFilter", "MNPixellateFilter", "MNHexagonalPixellateFilter", "MNHalftoneFilter",
                             "MNDotScreenFilter", "MNPageCurlFilter"})
        EXPECT_NE(std::find(cells.begin(), cells.end(), name), cells.end()) << name << " is offered";
    for (int i = 0; i < 40 && !picker->imageBrowserView()->itemsWithMissingImage().empty(); ++i)
        pump(0.05);
    pump(0.2);
    if (picker->popover())
        savePicture(picker->popover()->grab().toImage(), "filter-picker-colour-effects.png");
    const std::size_t before = rect->filterCollection()->filters().size();
    clickCell(*picker, "MNHueAdjustFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 1);
    pump(0.3);
    const QImage turned = canvas->grab().toImage();
    savePicture(turned, "canvas-hue-adjust-added.png");
    const int recoloured = differingPixels(plain, turned);
    EXPECT_GT(recoloured, 2000) << "the whole rectangle changes colour";

    // The row's angle: typed -90, the colour turns the other way.
    SliderValueEditor* angle = nullptr;
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<SliderValueEditor*>(widget); editor && editor->valueTargetKey() == "angle")
            angle = editor;
    ASSERT_TRUE(angle) << "the row edits the angle";
    QWidget* field = angle->sliderValueTextField();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "-90");
    QTest::keyClick(field, Qt::Key_Return);
    pump(0.3);
    EXPECT_GT(differingPixels(turned, canvas->grab().toImage()), 2000) << "another hue";

    // The generators picker offers the rubber stamp; the rectangle looks worn.
    auto generators = pressCategoryButton(*panel, 5);
    ASSERT_TRUE(generators);
    const QImage beforeStamp = canvas->grab().toImage();
    clickCell(*generators, "MNRubberStampMaskFilter");
    ASSERT_EQ(rect->filterCollection()->filters().size(), before + 2);
    pump(0.3);
    const QImage stamped = canvas->grab().toImage();
    savePicture(stamped, "canvas-rubber-stamp-added.png");
    EXPECT_GT(differingPixels(beforeStamp, stamped), 200) << "worn patches";

    // Undo: the stamp, the angle, the hue; the rectangle is as it was.
    auto& undo = *canvasView(window)->document()->undoManager();
    for (int i = 0; i < 3; ++i) {
        undo.undo();
        pump(0.2);
    }
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    pump(0.2);
    EXPECT_LT(differingPixels(plain, canvas->grab().toImage()), 20) << "no colour change left behind";
}

} // namespace

TEST_F(AddingFilters, APersonFillsARectangleWithAPatternThenWithStripesFromTheBarAndUndoes)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = addRectangle(window);
    ASSERT_TRUE(rect);
    pump(0.3);
    QWidget* canvas = window.documentCanvasView();
    const QImage plain = canvas->grab().toImage();
    const std::size_t before = rect->filterCollection()->filters().size();
    // A fill already on the rectangle is replaced when asked.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn, ApplicationAlert::kFirstButtonReturn});

    auto picker = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(picker);
    const auto cells = picker->cellIdentifiers();
    ASSERT_NE(std::find(cells.begin(), cells.end(), "MNFillWithPatternFilter"), cells.end());
    ASSERT_NE(std::find(cells.begin(), cells.end(), "MNFillWithGeneratedPatternFilter"), cells.end());
    clickCell(*picker, "MNFillWithPatternFilter");
    pump(0.3);
    auto names = classNamesOf(rect->filterCollection()->filters());
    ASSERT_NE(std::find(names.begin(), names.end(), "MNFillWithPatternFilter"), names.end());
    const QImage tiled = canvas->grab().toImage();
    savePicture(tiled, "canvas-pattern-fill-added.png");
    EXPECT_GT(differingPixels(plain, tiled), 500) << "the preset tiles show on the canvas";

    auto again = pressCategoryButton(*panel, 0);
    ASSERT_TRUE(again);
    clickCell(*again, "MNFillWithGeneratedPatternFilter");
    pump(0.3);
    names = classNamesOf(rect->filterCollection()->filters());
    ASSERT_NE(std::find(names.begin(), names.end(), "MNFillWithGeneratedPatternFilter"), names.end());
    const QImage striped = canvas->grab().toImage();
    savePicture(striped, "canvas-generated-pattern-fill-added.png");
    EXPECT_GT(differingPixels(tiled, striped), 500) << "stripes replace the tiles";

    auto undo = canvasView(window)->document()->undoManager();
    undo->undo();
    undo->undo();
    pump(0.3);
    EXPECT_EQ(rect->filterCollection()->filters().size(), before);
    EXPECT_LT(differingPixels(plain, canvas->grab().toImage()), 20) << "back to the plain rectangle";
}
