// Inner decorations as a person uses them in the document window: a dots smear added to a
// rectangle and outer border dots to a text from the add-filter bar's generator button, a size
// typed into the row's slider, undone and redone, saved and reopened.

#include "FilterWindowTestSupport.h"

#include "core/filters/paths/MNOuterBorderDotsPathGenerationFilter.h"
#include "core/filters/paths/MNDotsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNRectsEdgeSmearPathGenerationFilter.h"

namespace {

using namespace filterwindowtest;

constexpr std::int32_t kGeneratorCategory = 5;

class InnerDecorationsInTheWindow : public FiltersInTheWindow
{
};

} // namespace

TEST_F(InnerDecorationsInTheWindow, APersonSmearsARectangleAndDotsATextEditsUndoesSavesAndReopens)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();
    auto& undo = *canvasView(window)->document()->undoManager();

    struct Step {
        const char* action;
        const char* className;
        const char* picture;
    };
    for (const Step& step : {Step{"addRect:", "MNDotsEdgeSmearPathGenerationFilter", "dots-smear-rectangle-window.png"},
                             Step{"addText:", "MNOuterBorderDotsPathGenerationFilter", "outer-dots-text-window.png"}}) {
        SCOPED_TRACE(step.className);
        const auto object = add(window, step.action);
        ASSERT_TRUE(object);
        pump(0.3);
        const QImage plain = canvas->grab().toImage();
        addFromTheBar(*panel, kGeneratorCategory, step.className,
                      {"MNSplatterEdgeSmearPathGenerationFilter", "MNDotsEdgeSmearPathGenerationFilter",
                       "MNRectsEdgeSmearPathGenerationFilter", "MNBorderDotsPathGenerationFilter",
                       "MNOuterBorderDotsPathGenerationFilter", "MNColorMeshPathGeneratorFilter",
                       "MNInnerCirclesGeometryPathGenerationFilter"});
        auto filter = filterOf<MNBaseEdgeSmearPathGenerationFilter>(object);
        ASSERT_TRUE(filter) << "the decoration is in the object's style";
        EXPECT_EQ(filter->objectClass().name(), step.className);
        pump(0.3);
        const QImage decorated = canvas->grab().toImage();
        const int changed = differingPixels(plain, decorated);
        EXPECT_GT(changed, 100) << "the pattern shows on the canvas";

        // The size row: typed 20, the pieces grow.
        SliderValueEditor* size = sliderFor(*panel, "smearSize");
        ASSERT_TRUE(size) << "the row edits the size";
        const double before = filter->smearSize();
        typeInto(*size, "20");
        EXPECT_DOUBLE_EQ(filter->smearSize(), 20);
        const QImage bigger = canvas->grab().toImage();
        savePicture(bigger, step.picture);
        EXPECT_GT(differingPixels(decorated, bigger), 50) << "bigger pieces draw differently";

        // Undo takes the size back, then the decoration; redo brings both.
        undo.undo();
        pump(0.2);
        EXPECT_DOUBLE_EQ(filter->smearSize(), before);
        undo.undo();
        pump(0.3);
        EXPECT_FALSE(filterOf<MNBaseEdgeSmearPathGenerationFilter>(object));
        EXPECT_LT(differingPixels(plain, canvas->grab().toImage()), 20) << "nothing left behind";
        undo.redo();
        undo.redo();
        pump(0.3);
        ASSERT_TRUE(filterOf<MNBaseEdgeSmearPathGenerationFilter>(object));
        EXPECT_DOUBLE_EQ(filterOf<MNBaseEdgeSmearPathGenerationFilter>(object)->smearSize(), 20);
        object->setValueForKey(platform::Value(platform::Point(-150, 20)), "position");
        pump(0.3);
    }

    const auto data = document().dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(filterOf<MNDotsEdgeSmearPathGenerationFilter>(objects[0]));
    auto outer = filterOf<MNOuterBorderDotsPathGenerationFilter>(objects[1]);
    ASSERT_TRUE(outer);
    EXPECT_DOUBLE_EQ(outer->smearSize(), 20);
    EXPECT_TRUE(outer->clipInnerPlanesToOuterPath());
    EXPECT_TRUE(outer->invertClipToInnerPlanesToOuterPath());
}
