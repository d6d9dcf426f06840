// The outline decorations as a person adds them in the document window: the Generators button of
// the styles panel's add-filter bar offers every decoration and the separated outlines, a click
// on the grass cell puts grass round a rectangle, the canvas shows the blades, its length slider
// takes a typed value, undo takes both back, and the saved document reopens with the grass.

#include "FilterWindowTestSupport.h"

#include "core/filters/paths/MNGrassPathGeneratorFilter.h"

namespace {

using namespace filterwindowtest;

class OuterDecorationsInTheWindow : public FiltersInTheWindow
{
protected:
    // The generator button's picker offers every decoration along the outline.
    void addFromTheBar(StylesContentView& panel, const std::string& className)
    {
        FiltersInTheWindow::addFromTheBar(
            panel, 5, className,
            {"MNGrassPathGeneratorFilter", "MNSpikesPathGeneratorFilter", "MNInnerSpikesPathGeneratorFilter",
             "MNBranchesPathGeneratorFilter", "MNSplatterPathGeneratorFilter", "MNCracksPathGeneratorFilter",
             "MNCirclesPathDecorationPathGeneratorFilter", "MNSeparateOutlinesPathGeneratorFilter"});
    }
};

} // namespace

TEST_F(OuterDecorationsInTheWindow, APersonGrowsGrassRoundARectangleLengthensItUndoesAndReopensIt)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();
    auto view = window.documentCanvasView()->canvasView();
    auto& undo = *view->document()->undoManager();

    ASSERT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
    pump(0.3);
    const auto selected = view->selectedObjects();
    ASSERT_EQ(selected.size(), 1u);
    const auto rect = selected.front();
    const QImage bare = canvas->grab().toImage();

    addFromTheBar(*panel, "MNGrassPathGeneratorFilter");
    auto grass = filterOf<MNGrassPathGeneratorFilter>(rect);
    ASSERT_TRUE(grass) << "the grass is in the rectangle's style";
    EXPECT_TRUE(grass->enabled());
    pump(0.3);
    const QImage grown = canvas->grab().toImage();
    const int blades = differingPixels(bare, grown);
    EXPECT_GT(blades, 200) << "blades stand round the rectangle";

    // The blade length slider: typed 45, the blades grow longer.
    SliderValueEditor* length = sliderFor(*panel, "grassLength");
    ASSERT_TRUE(length) << "the row edits the blade length";
    typeInto(*length, "45");
    EXPECT_DOUBLE_EQ(grass->grassLength(), 45.0);
    const QImage longer = canvas->grab().toImage();
    savePicture(longer, "grass-rectangle-window.png");
    EXPECT_GT(differingPixels(bare, longer), blades) << "longer blades cover more";

    // Undo takes the length back, then the grass: the rectangle is bare again; redo brings both.
    undo.undo();
    pump(0.2);
    EXPECT_LT(grass->grassLength(), 45.0);
    undo.undo();
    pump(0.3);
    EXPECT_FALSE(filterOf<MNGrassPathGeneratorFilter>(rect));
    EXPECT_LT(differingPixels(bare, canvas->grab().toImage()), 20) << "no blade left behind";
    undo.redo();
    undo.redo();
    pump(0.3);
    ASSERT_TRUE(filterOf<MNGrassPathGeneratorFilter>(rect));
    EXPECT_DOUBLE_EQ(filterOf<MNGrassPathGeneratorFilter>(rect)->grassLength(), 45.0);

    const auto data = document().dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    auto read = filterOf<MNGrassPathGeneratorFilter>(objects.front());
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->grassLength(), 45.0);
    EXPECT_EQ(read->grassRotationRandomizeSeed(), grass->grassRotationRandomizeSeed());
    reopened->teardown();
}
