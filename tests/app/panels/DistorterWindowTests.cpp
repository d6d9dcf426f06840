// Distorters as a person uses them in the document window: a wave added to a rectangle and to a
// text from the styles panel's add-filter bar, its strength typed into the row's slider, undone,
// saved and reopened; a freeform distorter whose corners are dragged on the canvas with the
// mouse after the row's "Edit Corners" button, each drag one undo step. Grabs of the window go to
// MONDREL_TEST_PICTURES (or the test's folder).

#include "FilterWindowTestSupport.h"

#include "app/inspector/EnterSingleObjectsToolsModeValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "core/filters/paths/MNFreeformPathDistorterFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "tests/support/TestOutput.h"

namespace {

using namespace filterwindowtest;

class DistortersInTheWindow : public FiltersInTheWindow
{
protected:
    // The distorter button of the add-filter bar, with the distorters a person expects offered.
    void addFromTheBar(StylesContentView& panel, const std::string& className)
    {
        FiltersInTheWindow::addFromTheBar(panel, 6, className,
                                          {"MNWavePathDistorterFilter", "MNOffsetPathDistorterFilter",
                                           "MNCirclePathDistorterFilter", "MNFreeformPathDistorterFilter",
                                           "MNSheerPathDistorterFilter"});
    }
};

} // namespace

TEST_F(DistortersInTheWindow, APersonWavesARectangleAndATextEditsTheStrengthUndoesSavesAndReopens)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();
    auto& undo = *canvasView(window)->document()->undoManager();

    for (const char* action : {"addRect:", "addText:"}) {
        SCOPED_TRACE(action);
        const auto object = add(window, action);
        ASSERT_TRUE(object);
        pump(0.3);
        const QImage flat = canvas->grab().toImage();
        const std::size_t before = object->filterCollection()->filters().size();
        addFromTheBar(*panel, "MNWavePathDistorterFilter");
        auto wave = filterOf<MNWavePathDistorterFilter>(object);
        ASSERT_TRUE(wave) << "the wave is in the object's style";
        EXPECT_EQ(object->filterCollection()->filters().size(), before + 1);
        EXPECT_GT(wave->strength(), 0.f);
        pump(0.3);
        const QImage waved = canvas->grab().toImage();
        const int bent = differingPixels(flat, waved);
        EXPECT_GT(bent, 100) << "the outline bends on the canvas";

        // The row's strength slider: typed 40, the wave grows.
        SliderValueEditor* strength = sliderFor(*panel, "strength");
        ASSERT_TRUE(strength) << "the row edits the strength";
        typeInto(*strength, "40");
        EXPECT_FLOAT_EQ(wave->strength(), 40.f);
        const QImage stronger = canvas->grab().toImage();
        savePicture(stronger,
                    std::string(action) == "addRect:" ? "wave-rectangle-window.png" : "wave-text-window.png");
        EXPECT_GT(differingPixels(flat, stronger), bent) << "a stronger wave bends further";

        // Undo takes the strength back, then the wave: the canvas is flat again; redo brings both.
        undo.undo();
        pump(0.2);
        EXPECT_LT(wave->strength(), 40.f);
        undo.undo();
        pump(0.3);
        EXPECT_FALSE(filterOf<MNWavePathDistorterFilter>(object));
        EXPECT_LT(differingPixels(flat, canvas->grab().toImage()), 20) << "no wave left behind";
        undo.redo();
        undo.redo();
        pump(0.3);
        ASSERT_TRUE(filterOf<MNWavePathDistorterFilter>(object));
        EXPECT_FLOAT_EQ(filterOf<MNWavePathDistorterFilter>(object)->strength(), 40.f);
        // Out of the way of the next object, which comes in the middle of the canvas.
        object->setValueForKey(platform::Value(platform::Point(-150, 20)), "position");
        pump(0.3);
    }

    // Saved and reopened, both objects keep their waves.
    const auto data = document().dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 2u);
    for (const auto& object : objects) {
        auto wave = filterOf<MNWavePathDistorterFilter>(object);
        ASSERT_TRUE(wave);
        EXPECT_FLOAT_EQ(wave->strength(), 40.f);
        EXPECT_EQ(wave->direction(), 1);
    }
}

TEST_F(DistortersInTheWindow, APersonDragsTheFreeformCornersOnTheCanvasOneUndoStepPerDrag)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto rect = add(window, "addRect:");
    ASSERT_TRUE(rect);
    addFromTheBar(*panel, "MNFreeformPathDistorterFilter");
    auto freeform = filterOf<MNFreeformPathDistorterFilter>(rect);
    ASSERT_TRUE(freeform);
    pump(0.3);

    // The row's "Edit Corners" button puts the canvas into the filter's tools mode.
    EnterSingleObjectsToolsModeValueEditor* edit = nullptr;
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<EnterSingleObjectsToolsModeValueEditor*>(widget))
            edit = editor;
    ASSERT_TRUE(edit && edit->button());
    QTest::mouseClick(edit->button(), Qt::LeftButton, Qt::NoModifier, edit->button()->rect().center());
    pump(0.3);
    auto view = canvasView(window);
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(view->objectForSingleObjectToolMode().get(),
              static_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol*>(freeform.get()));
    const auto provider = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(
        std::static_pointer_cast<platform::Object>(freeform));
    for (const char* identifier : {"LeftTop", "RightTop", "RightBottom", "LeftBottom"})
        EXPECT_TRUE(view->findHandleForIdentifierForObject(identifier, provider))
            << identifier << " is on the canvas";
    savePicture(window.grab().toImage(), "freeform-corners-window.png");

    auto& undo = *view->document()->undoManager();
    const platform::Rect frame = rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    struct Drag
    {
        const char* handle;
        platform::Point by;
    };
    const Drag drags[] = {{"RightBottom", {30, 20}}, {"LeftBottom", {-20, 10}}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.handle);
        auto handle = view->findHandleForIdentifierForObject(drag.handle, provider);
        ASSERT_TRUE(handle);
        const platform::Point from = handle->position();
        const std::int32_t corner = std::string(drag.handle) == "RightBottom"
                                        ? MNFreeformPathDistorterFilter::RightBottom
                                        : MNFreeformPathDistorterFilter::LeftBottom;
        const platform::Point before = freeform->cornerOffset(corner);
        dragOnCanvas(from, {from.x + drag.by.x, from.y + drag.by.y});
        const platform::Point after = freeform->cornerOffset(corner);
        EXPECT_NEAR(after.x - before.x, drag.by.x / frame.size.width, 0.02);
        EXPECT_NEAR(after.y - before.y, drag.by.y / frame.size.height, 0.02);
        EXPECT_TRUE(view->isInSingleObjectToolMode()) << "a handle drag keeps the mode";
        EXPECT_EQ(rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), frame)
            << "the object stays";
    }
    savePicture(window.grab().toImage(), "freeform-corners-dragged-window.png");

    // Each drag is one step: one undo takes the last drag back whole, the next the first.
    undo.undo();
    pump(0.2);
    EXPECT_EQ(freeform->leftBottomPointRelativeOffset(), platform::Point(0, 0));
    EXPECT_NE(freeform->rightBottomPointRelativeOffset(), platform::Point(0, 0));
    undo.undo();
    pump(0.2);
    EXPECT_EQ(freeform->rightBottomPointRelativeOffset(), platform::Point(0, 0));
    EXPECT_TRUE(filterOf<MNFreeformPathDistorterFilter>(rect)) << "the filter itself stays";
}
