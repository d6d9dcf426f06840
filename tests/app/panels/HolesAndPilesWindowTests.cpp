// Holes and piles as a person uses them in the document window: round holes added to a
// rectangle from the styles panel's generator button, their size typed into the row's slider,
// undone; snow added on top of them; the document saved and reopened with both. Grabs of the
// window go to MONDREL_TEST_PICTURES (or the test's folder).

#include "FilterWindowTestSupport.h"

#include "core/filters/paths/MNRegularHolesPathGeneratorFilter.h"
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"
#include "tests/support/TestOutput.h"

namespace {

using namespace filterwindowtest;

class HolesAndPilesInTheWindow : public FiltersInTheWindow
{
protected:
    // The generator button's picker offers every cutting and piling generator.
    void addFromTheBar(StylesContentView& panel, const std::string& className)
    {
        FiltersInTheWindow::addFromTheBar(panel, 5, className,
                                          {"MNRegularHolesPathGeneratorFilter", "MNRegularRectHolesPathGeneratorFilter",
                                           "MNScanlinePathGeneratorFilter", "MNSnowPathGeneratorFilter",
                                           "MNSandPathGeneratorFilter"});
    }
};

} // namespace

TEST_F(HolesAndPilesInTheWindow, APersonPerforatesARectangleSetsTheHoleSizeUndoesAddsSnowAndReopens)
{
    MainWindow& window = openWindow();
    auto* panel = dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();
    auto view = window.documentCanvasView()->canvasView();
    auto& undo = *view->document()->undoManager();

    ASSERT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
    pump(0.3);
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    const auto rect = view->selectedObjects().front();
    const QImage plain = canvas->grab().toImage();

    addFromTheBar(*panel, "MNRegularHolesPathGeneratorFilter");
    auto holes = filterOf<MNRegularHolesPathGeneratorFilter>(rect);
    ASSERT_TRUE(holes) << "the holes are in the object's style";
    pump(0.3);
    const QImage perforated = canvas->grab().toImage();
    const int cut = differingPixels(plain, perforated);
    EXPECT_GT(cut, 500) << "holes show on the canvas";

    // The row's size slider: typed 20, the holes grow.
    SliderValueEditor* size = sliderFor(*panel, "dotSize");
    ASSERT_TRUE(size) << "the row edits the hole size";
    typeInto(*size, "20");
    EXPECT_FLOAT_EQ(holes->dotSize(), 20.f);
    const QImage larger = canvas->grab().toImage();
    EXPECT_GT(differingPixels(perforated, larger), 200) << "larger holes look different";
    undo.undo();
    pump(0.3);
    EXPECT_LT(holes->dotSize(), 20.f);
    undo.redo();
    pump(0.3);

    addFromTheBar(*panel, "MNSnowPathGeneratorFilter");
    ASSERT_TRUE(filterOf<MNSnowPathGeneratorFilter>(rect)) << "snow on the perforated rectangle";
    pump(0.3);
    const QImage snowy = canvas->grab().toImage();
    savePicture(window.grab().toImage(), "holes-and-snow-window.png");
    EXPECT_GT(differingPixels(larger, snowy), 200) << "snow shows on the canvas";

    const auto data = document().dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    auto readHoles = filterOf<MNRegularHolesPathGeneratorFilter>(objects.front());
    ASSERT_TRUE(readHoles);
    EXPECT_FLOAT_EQ(readHoles->dotSize(), 20.f);
    EXPECT_TRUE(filterOf<MNSnowPathGeneratorFilter>(objects.front()));
}
