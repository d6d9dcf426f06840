// A person fills a shape with the shipped bubbles and rings a text with stars from the styles
// panel's add-filter bar, edits a value, saves the document and opens it again: the pictures
// come back the same. The window grabs are written for a look (MONDREL_TEST_PICTURES or the
// test's folder).

#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/filters/fills/MNEmbeddedDocumentBorderFilter.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/panels/FilterWindowTestSupport.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "tests/support/TestOutput.h"

#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

namespace {

using filterwindowtest::filterOf;
using filterwindowtest::shadeDifferingPixels;

class EmbeddedDocumentFiltersInTheWindow : public filterwindowtest::FiltersInTheWindow {
protected:
    MainWindow& show(const std::shared_ptr<MyDocument>& document) { return FiltersInTheWindow::show(document, 0.3); }
    // Presses the category button, clicks the cell: the filter the person picked.
    void pick(StylesContentView& panel, int category, const std::string& cellName)
    {
        addFromTheBar(panel, category, cellName, {}, 0.4);
    }
    // The canvas as a new compositor draws it, without the window's decorations.
    static QImage pictureOf(const std::shared_ptr<MNObjectsContainer>& container)
    {
        auto image = MNCompositor::
            imageFromObjectsContainerWithImageScaleAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                container, 1, 1, true, false, std::nullopt);
        return image ? MNQtColor::qImage(image->createCGImageRef()) : QImage();
    }
};

} // namespace

TEST_F(EmbeddedDocumentFiltersInTheWindow, APersonFillsAShapeWithBubblesRingsATextWithStarsSavesAndReopens)
{
    auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    MainWindow& window = show(MyDocument::initWithDocument(model));
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    QWidget* canvas = window.documentCanvasView();

    const auto shape = add(window, "addEllipse:");
    ASSERT_TRUE(shape);
    pump(0.3);
    const QImage plain = canvas->grab().toImage();
    // The fill replaces the shape's colour fill when asked.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn, ApplicationAlert::kFirstButtonReturn});
    pick(*panel, 0, "MNFillWithEmbeddedDocumentFilter");
    auto bubbles = filterOf<MNFillWithEmbeddedDocumentFilter>(shape);
    ASSERT_TRUE(bubbles) << "the fill is on the shape";
    ASSERT_TRUE(bubbles->embeddedDocument()) << "with the shipped design";
    EXPECT_TRUE(bubbles->enabled());
    const QImage filled = canvas->grab().toImage();
    savePicture(filled, "window-bubbles-fill.png");
    EXPECT_GT(shadeDifferingPixels(plain, filled), 500) << "bubbles show on the canvas";

    const auto text = add(window, "addText:");
    ASSERT_TRUE(text);
    pump(0.3);
    const QImage withText = canvas->grab().toImage();
    pick(*panel, 1, "MNEmbeddedDocumentBorderFilter");
    auto stars = filterOf<MNEmbeddedDocumentBorderFilter>(text);
    ASSERT_TRUE(stars) << "the border is on the text";
    ASSERT_TRUE(stars->embeddedDocument());
    const QImage ringed = canvas->grab().toImage();
    savePicture(ringed, "window-stars-border-on-text.png");
    EXPECT_GT(shadeDifferingPixels(withText, ringed), 200) << "stars ring the text";

    // Undo takes the border away, redo brings it back.
    auto undo = canvasView(window)->document()->undoManager();
    undo->undo();
    pump(0.4);
    EXPECT_FALSE(filterOf<MNEmbeddedDocumentBorderFilter>(text));
    undo->redo();
    pump(0.4);
    ASSERT_TRUE(filterOf<MNEmbeddedDocumentBorderFilter>(text));

    const std::string path = pathInFolder("Decorated.mondrel");
    ASSERT_TRUE(m_documents.front()->saveToURL(path).ok());
    const QImage saved = pictureOf(model->primaryObjectsContainer());
    const auto seeds = bubbles->positionRandomSeed();

    std::shared_ptr<MyDocument> reopened;
    m_documents.front()->close();
    m_documents.clear();
    pump(0.2);
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { reopened = opened; });
    pump(0.2);
    ASSERT_TRUE(reopened);
    MainWindow& again = show(reopened);
    again.resize(1100, 700);
    pump(0.5);
    auto objects = reopened->document()->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 2u);
    auto readFill = filterOf<MNFillWithEmbeddedDocumentFilter>(objects[0]);
    ASSERT_TRUE(readFill);
    EXPECT_EQ(readFill->positionRandomSeed(), seeds);
    ASSERT_TRUE(readFill->embeddedDocument());
    ASSERT_TRUE(filterOf<MNEmbeddedDocumentBorderFilter>(objects[1]));
    savePicture(again.documentCanvasView()->grab().toImage(), "window-reopened.png");
    const QImage back = pictureOf(reopened->document()->primaryObjectsContainer());
    EXPECT_FALSE(back.isNull());
    EXPECT_EQ(shadeDifferingPixels(saved, back), 0) << "the reopened document draws the same copies";
}

// The "Edit Objects…" button of a document fill, clicked in the styles panel, opens the
// document the fill draws in an editor window; deleting the shape closes that editor again.
TEST_F(EmbeddedDocumentFiltersInTheWindow, TheEditButtonOfADocumentFillOpensItsEditorWindow)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    // A document of its own model, as a new or opened one is: only those tell of deleted documents.
    auto document = MyDocument::create();
    controller.addDocument(document);
    MainWindow& window = show(document);
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto shape = add(window, "addEllipse:");
    ASSERT_TRUE(shape);
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn, ApplicationAlert::kFirstButtonReturn});
    pick(*panel, 0, "MNFillWithEmbeddedDocumentFilter");
    auto fill = filterOf<MNFillWithEmbeddedDocumentFilter>(shape);
    ASSERT_TRUE(fill && fill->embeddedDocument());
    pump(0.3);
    PropertyEditorViewButton* edit = nullptr;
    for (auto* button : panel->findChildren<PropertyEditorViewButton*>())
        if (button->text() == QString::fromUtf8("Edit Objects\u2026") && button->isVisible())
            edit = button;
    ASSERT_TRUE(edit) << "the fill's row offers its document for editing";
    const std::size_t open = controller.documents().size();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    pump(0.2);
    ASSERT_EQ(controller.documents().size(), open + 1);
    auto editor = controller.documentForMNDocument(fill->embeddedDocument());
    ASSERT_TRUE(editor);
    EXPECT_NE(editor, document);
    EXPECT_TRUE(editor->mainWindow()->isVisible());

    canvasView(window)->setSelectedObjects({shape});
    EXPECT_TRUE(ApplicationResponderChain::sendAction("delete:", window.firstResponder()));
    pump(0.1);
    EXPECT_FALSE(controller.documentForMNDocument(fill->embeddedDocument())) << "the editor closed with the shape";
    EXPECT_EQ(controller.documents().size(), open);
}
