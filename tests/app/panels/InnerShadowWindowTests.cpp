// The inner shadows and glows and the HDR glow as a person adds them in the document window: the
// Shadows and Glows buttons of the styles panel's add-filter bar offer them, a click on a cell
// adds one and the canvas shows it; the inner gradient glow's Edit Gradient button puts its
// gradient's handles on the canvas, a drag of a handle turns the gradient and undo turns it back.

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/panels/FilterWindowTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

namespace {

using filterwindowtest::changedPixels;
using filterwindowtest::lastFilterOf;

class InnerShadowsInTheWindow : public filterwindowtest::FiltersInTheWindow {
protected:
    QImage grabCanvas()
    {
        auto* area = document().mainWindow()->documentCanvasView();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document().activeObjectsContainer());
        if (layer)
            layer->compositor()->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
        pump(0.2);
        return area->grab().toImage();
    }
};

} // namespace

TEST_F(InnerShadowsInTheWindow, APersonAddsInnerShadowsAndGlowsAndTurnsARimGradientOnTheCanvas)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const platform::Rect frame(150, 150, 240, 160);
    auto rect = addRectangle(window, frame);
    ASSERT_TRUE(rect);
    const QImage plain = grabCanvas();

    // An inner shadow from the Shadows button.
    addFromTheBar(*panel, 2, "MNInnerShadowFilter", {"MNInnerShadowFilter", "MNInnerGradientShadowFilter"});
    auto shadow = lastFilterOf<MNInnerShadowFilter>(rect);
    ASSERT_TRUE(shadow);
    EXPECT_GT(shadow->xOffset(), 0.f) << "an offset suited to the rectangle";
    const QImage shadowed = grabCanvas();
    savePicture(shadowed, "canvas-inner-shadow-added.png");
    EXPECT_GT(changedPixels(plain, shadowed), 200) << "the rim shows inside the rectangle";

    // An inner gradient glow from the Glows button.
    addFromTheBar(*panel, 3, "MNInnerGradientGlowFilter", {"MNInnerGlowFilter", "MNInnerGradientGlowFilter", "MNHDRGlowFilter"});
    auto glow = lastFilterOf<MNInnerGradientGlowFilter>(rect);
    ASSERT_TRUE(glow);
    const QImage glowing = grabCanvas();
    savePicture(glowing, "canvas-inner-gradient-glow-added.png");
    EXPECT_GT(changedPixels(shadowed, glowing), 200) << "the coloured rim shows";

    // Its Edit Gradient button puts the gradient's handles on the canvas.
    ButtonValueEditor* edit = nullptr;
    for (auto* widget : panel->findChildren<QWidget*>())
        if (auto* button = dynamic_cast<ButtonValueEditor*>(widget))
            if (PropertyDescription::stringOrEmpty(button->valueDescription(), MNPropertyDescriptionKeys::kTitle) == "Edit Gradient")
                edit = button;
    ASSERT_TRUE(edit) << "the glow's row has its Edit Gradient button";
    QTest::mouseClick(edit->button(), Qt::LeftButton, Qt::NoModifier, edit->button()->rect().center());
    pump(0.2);
    ASSERT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    EXPECT_TRUE(glow->isInSingleObjectToolMode());

    // The end handle sits at the bottom middle; dragged to the right middle it turns the gradient.
    const platform::Point end(frame.origin.x + frame.size.width / 2, frame.origin.y);
    const platform::Point to(frame.origin.x + frame.size.width, frame.origin.y + frame.size.height / 2);
    auto& undo = *canvasView(window)->document()->undoManager();
    pump(0.1);
    const auto stepsBefore = undo.undoCount();
    sendCanvasMouse(QEvent::MouseButtonPress, end, Qt::LeftButton, Qt::LeftButton);
    pump(0.02);
    for (int i = 1; i <= 4; ++i) {
        sendCanvasMouse(QEvent::MouseMove,
                        platform::Point(end.x + (to.x - end.x) * i / 4, end.y + (to.y - end.y) * i / 4), Qt::NoButton,
                        Qt::LeftButton);
        pump(0.02);
    }
    sendCanvasMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    pump(0.3);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().x, 1.0, 0.02);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().y, 0.5, 0.02);
    EXPECT_EQ(undo.undoCount(), stepsBefore + 1) << "the drag is one step";
    const QImage turned = grabCanvas();
    savePicture(turned, "canvas-inner-gradient-glow-turned.png");
    EXPECT_GT(changedPixels(glowing, turned), 200) << "the rim's colours move";

    // Undo turns it back.
    ASSERT_TRUE(undo.undo());
    pump(0.3);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().x, 0.5, 1e-6);
    EXPECT_NEAR(glow->gradientRelativeEndPoint().y, 0.0, 1e-6);
    canvasView(window)->exitSingleObjectToolMode();
    pump(0.1);

    // An HDR glow from the Glows button lights up the rectangle's surroundings.
    const QImage beforeHDR = grabCanvas();
    addFromTheBar(*panel, 3, "MNHDRGlowFilter", {"MNHDRGlowFilter"});
    ASSERT_TRUE(lastFilterOf<MNHDRGlowFilter>(rect));
    const QImage hdr = grabCanvas();
    savePicture(hdr, "canvas-hdr-glow-added.png");
    EXPECT_GT(changedPixels(beforeHDR, hdr), 200) << "the glow shows";
}
