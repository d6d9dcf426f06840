// The gradient-painted effects as a person uses them in the document window: the add-filter
// bar's Shadows and Generators buttons give a title a gradient shadow and depth, the shadow's
// "Edit Gradient" button enters the gradient editor and a drag of its end point on the canvas
// moves the gradient and undoes in one step; the Borders button frames a badge with a
// patterned ring whose "Edit Pattern" button enters the pattern editor; the Effects button
// recolours a picture; the document saves and reopens with every effect.

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNColorReplaceGradientFilter.h"
#include "core/filters/fills/MNGradientShadowFilter.h"
#include "core/filters/fills/MNPatternBorderFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNImageObject.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/panels/FilterWindowTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace {

using filterwindowtest::changedPixels;
using filterwindowtest::lastFilterOf;

// Drives whole editing sessions through the last window opened: a bar button and a picker cell add
// a filter, the test fetches it from the object, and canvas grabs before and after show its
// effect. A button in the filter's row then puts the canvas into an editor mode, where mouse
// events and undo act on the same filter. Each grab is the baseline for the next step, so the
// steps cannot be reordered freely. The editor mode has to be left before the documents close.
class GradientEffectsInTheWindow : public filterwindowtest::FiltersInTheWindow {
protected:
    // TearDown calls this while the documents are still open, also after an ASSERT has ended a
    // test inside an editor.
    void beforeClosingDocuments() override { canvasView()->exitSingleObjectToolMode(); }
    QWidget* canvasArea() { return document().mainWindow()->documentCanvasView(); }
    std::shared_ptr<MNBaseObject> addFromMenu(const char* action) { return add(*document().mainWindow(), action); }
    // The category button pressed (the picker opens while the mouse is down), then the cell of
    // the filter clicked.
    void addFromTheBar(int category, const std::string& filterClass, const std::vector<std::string>& offered)
    {
        // The qualified name is needed because this function hides the base class's version. A
        // failed ASSERT in there returns only from the helper, so the tests check for the filter
        // themselves afterwards.
        FiltersInTheWindow::addFromTheBar(*stylesPanel(), category, filterClass, offered);
    }
    // The button titled `title` in the styles panel's row of the filter, clicked.
    void clickRowButton(const std::shared_ptr<MNBaseFilter>& filter, const std::string& title)
    {
        StylesContentViewFilterSubView* row = nullptr;
        for (auto* view : stylesPanel()->subviews())
            if (auto* filterRow = dynamic_cast<StylesContentViewFilterSubView*>(view))
                if (filterRow->filter() == filter)
                    row = filterRow;
        ASSERT_TRUE(row) << "the panel shows the filter's row";
        ButtonValueEditor* found = nullptr;
        // A std::function because the walk calls itself for groups inside groups, which a plain
        // lambda cannot do by name. If several buttons carry the title, the last one visited is
        // used.
        std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
            for (BaseValueEditor* editor : view->valueEditors()) {
                if (auto* button = dynamic_cast<ButtonValueEditor*>(editor))
                    if (button->button() && button->button()->text().toStdString() == title)
                        found = button;
                if (auto* group = dynamic_cast<GroupValueEditor*>(editor))
                    if (group->subPropertyEditorView())
                        walk(group->subPropertyEditorView());
            }
        };
        if (row->propertyEditorView())
            walk(row->propertyEditorView());
        ASSERT_TRUE(found) << "no button " << title;
        QTest::mouseClick(found->button(), Qt::LeftButton, Qt::NoModifier, found->button()->rect().center());
        pump(0.2);
    }
};

} // namespace

TEST_F(GradientEffectsInTheWindow, ATitleGetsAGradientShadowAndDepthAndTheShadowsGradientIsDraggedOnTheCanvas)
{
    openWindow();
    ASSERT_TRUE(stylesPanel());
    const auto title = addFromMenu("addText:");
    ASSERT_TRUE(std::dynamic_pointer_cast<MNTextObject>(title)) << "a text";
    pump(0.3);
    // Taken after the extra wait, with the new text in place and still selected, so later
    // differences come from the filters.
    const QImage plain = canvasArea()->grab().toImage();

    addFromTheBar(2, "MNGradientShadowFilter", {"MNGradientShadowFilter", "MNShadowFilter"});
    auto shadow = lastFilterOf<MNGradientShadowFilter>(title);
    ASSERT_TRUE(shadow) << "the title has a gradient shadow";
    EXPECT_GT(shadow->xOffset(), 0.f) << "offsets suited to the title";
    pump(0.3);
    const QImage shadowed = canvasArea()->grab().toImage();
    // Counts pixels that differ by even one shade, so the limit of 200 keeps a few stray ones from
    // passing as a shadow.
    EXPECT_GT(changedPixels(plain, shadowed), 200) << "the shadow shows";

    addFromTheBar(5, "MNColorExtrudeFilter", {"MNColorExtrudeFilter", "MNGradientExtrudeFilter"});
    auto depth = lastFilterOf<MNColorExtrudeFilter>(title);
    ASSERT_TRUE(depth) << "the title has depth";
    // The lookup first waits for the compositor's background rebuild, so a null here means that
    // the filter made no plane, not that one was still on its way.
    ASSERT_TRUE(screenPlaneOf(title, *depth)) << "the extrusion's picture is on the canvas";
    pump(0.3);
    const QImage deep = canvasArea()->grab().toImage();
    savePicture(deep, "canvas-title-gradient-shadow-and-depth.png");
    // Measured against the shadowed grab rather than the plain one, so the shadow's own pixels do
    // not count as depth.
    EXPECT_GT(changedPixels(shadowed, deep), 200) << "the depth shows";

    // The shadow's Edit Gradient button enters the gradient editor on the canvas.
    clickRowButton(shadow, "Edit Gradient");
    ASSERT_TRUE(canvasView()->isInSingleObjectToolMode());
    // The mode works on an adaptor object, not on the shadow filter itself, and the adaptor is
    // what provides the handles.
    auto adaptor = std::dynamic_pointer_cast<MNGradientSingleObjectToolsModeAdaptor>(canvasView()->objectForSingleObjectToolMode());
    ASSERT_TRUE(adaptor);
    // The pointer goes up to the common base first and is then cast across to the handle provider
    // interface, which is checked at run time; it would be null if the adaptor did not provide
    // handles.
    auto endHandle = canvasView()->findHandleForIdentifierForObject(
        "endPoint", std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(std::static_pointer_cast<platform::Object>(adaptor)));
    ASSERT_TRUE(endHandle) << "the end point's handle";
    savePicture(canvasArea()->grab().toImage(), "canvas-gradient-shadow-editor.png");
    // The position is in the canvas's object space, the space sendCanvasMouse expects; it does the
    // conversion to widget coordinates.
    const platform::Point from = endHandle->position();
    // A copy, so it keeps the old value while the drag changes the filter.
    const platform::Point endBefore = shadow->gradientRelativeEndPoint();
    auto& undo = *document().document()->undoManager();
    sendCanvasMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    pump(0.02);
    for (int i = 1; i <= 4; ++i) {
        // As in Qt's own move events, no button is named as the cause and the left one is reported
        // as held. The fourth move lands at +32, +20, exactly where the release follows, so the
        // release adds no distance.
        sendCanvasMouse(QEvent::MouseMove, platform::Point(from.x + 8 * i, from.y + 5 * i), Qt::NoButton, Qt::LeftButton);
        pump(0.02);
    }
    sendCanvasMouse(QEvent::MouseButtonRelease, platform::Point(from.x + 32, from.y + 20), Qt::LeftButton, Qt::NoButton);
    pump(0.3);
    EXPECT_NE(shadow->gradientRelativeEndPoint(), endBefore) << "the drag moved the end point";
    // The drag goes 32 to the right, so x must grow; this catches a drag that moves the point the
    // wrong way.
    EXPECT_GT(shadow->gradientRelativeEndPoint().x, endBefore.x);
    EXPECT_EQ(shadow->gradientRelativeStartPoint(), platform::Point(0.5, 1)) << "the start stays";
    savePicture(canvasArea()->grab().toImage(), "canvas-gradient-shadow-dragged.png");
    // The press, four moves and the release must have been recorded as one step: a single undo has
    // to bring back the exact starting value, not the one before the last move.
    ASSERT_TRUE(undo.undo());
    pump(0.2);
    EXPECT_EQ(shadow->gradientRelativeEndPoint(), endBefore) << "one undo step";
    canvasView()->exitSingleObjectToolMode();

    // The document saves and reopens with both effects.
    auto bytes = MNDocument::archiveDocument(document().document());
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    // On failure the result holds an error instead of a document, and its description goes into
    // the message.
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(lastFilterOf<MNGradientShadowFilter>(objects[0]));
    EXPECT_TRUE(lastFilterOf<MNColorExtrudeFilter>(objects[0]));
    // The reopened document was never given to show(), so it is not in m_documents and TearDown
    // will not close it; the test has to do it.
    reopened->teardown();
}

TEST_F(GradientEffectsInTheWindow, ABadgeGetsAPatternedRingAndAPictureIsRecolouredAndUndoTakesBothBack)
{
    openWindow();
    ASSERT_TRUE(stylesPanel());
    const auto badge = addFromMenu("addEllipse:");
    ASSERT_TRUE(badge);
    pump(0.3);
    const QImage plain = canvasArea()->grab().toImage();
    addFromTheBar(1, "MNPatternBorderFilter", {"MNPatternBorderFilter", "MNColorBorderFilter"});
    auto ring = lastFilterOf<MNPatternBorderFilter>(badge);
    ASSERT_TRUE(ring);
    pump(0.3);
    // A missing plane fails here too, since casting null gives null.
    EXPECT_TRUE(std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(screenPlaneOf(badge, *ring)))
        << "a picture ring";
    const QImage framed = canvasArea()->grab().toImage();
    savePicture(framed, "canvas-pattern-border.png");
    EXPECT_GT(changedPixels(plain, framed), 300) << "the patterned ring shows";
    clickRowButton(ring, "Edit Pattern");
    EXPECT_TRUE(canvasView()->isInSingleObjectToolMode()) << "the pattern editor";
    // Left before the next part, which selects another object and uses the styles panel again.
    canvasView()->exitSingleObjectToolMode();
    pump(0.1);

    // A picture placed on the canvas, recoloured from the Effects button.
    auto canvas = document().activeObjectsContainer();
    auto picture = std::make_shared<MNImageObject>();
    // An image object made directly needs this second step, which ties it to its container, before
    // it is filled and added.
    picture->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    std::vector<std::uint8_t> bytes(32 * 32 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // A grey ramp repeated on every row: column 0 gives 40, column 1 gives 46 and column 31
        // gives 226, so it stays within a byte. The three channels are equal, so any hue seen
        // later comes from the filter.
        const std::uint8_t v = std::uint8_t(40 + (i / 4) % 32 * 6);
        bytes[i] = bytes[i + 1] = bytes[i + 2] = v;
        bytes[i + 3] = 255;
    }
    picture->setImageRef(platform::Image::createBGRAFromBytes(bytes.data(), 32, 32));
    // Stretches the unit square to 160 by 160 with its origin at 60, 60, the same form
    // addRectangle uses for a frame.
    picture->setMaskTransform(platform::AffineTransform(160, 0, 0, 160, 60, 60));
    canvas->addObject(picture);
    // Selected by hand, because no window command made this picture; until now the selection was
    // the badge's.
    canvasView()->setSelectedObjects({picture});
    pump(0.3);
    const QImage grey = canvasArea()->grab().toImage();
    addFromTheBar(4, "MNColorReplaceGradientFilter", {"MNColorReplaceGradientFilter", "MNRadialColorReplaceGradientFilter"});
    ASSERT_TRUE(lastFilterOf<MNColorReplaceGradientFilter>(picture));
    pump(0.3);
    const QImage recoloured = canvasArea()->grab().toImage();
    savePicture(recoloured, "canvas-picture-recoloured.png");
    EXPECT_GT(changedPixels(grey, recoloured), 1000) << "the picture takes the gradient's hues";

    auto& undo = *document().document()->undoManager();
    // The number of undo steps is not fixed, so it goes back until both filters are gone, nothing
    // is left to undo, or eight steps are used. Undo runs newest first, so the recolouring goes
    // before the ring. The local pointers keep both objects alive, so their filters can still be
    // asked for even if a step takes the picture off the canvas.
    for (int i = 0; i < 8 && (lastFilterOf<MNColorReplaceGradientFilter>(picture) || lastFilterOf<MNPatternBorderFilter>(badge)) &&
                    undo.canUndo();
         ++i) {
        undo.undo();
        pump(0.2);
    }
    // These decide the test: the loop may also have ended by running out of steps.
    EXPECT_FALSE(lastFilterOf<MNColorReplaceGradientFilter>(picture));
    EXPECT_FALSE(lastFilterOf<MNPatternBorderFilter>(badge));
}
