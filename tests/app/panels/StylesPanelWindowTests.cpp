// The styles panel in the document window, as a person reaches it: as its own panel in a
// column, and inside an inspector (a small stand-in hosts it the way the inspector will), with a
// shape whose style holds a fill, a shadow the compositor draws and an effect that cannot work
// on it. Pictures of the window go to MONDREL_TEST_PICTURES when it is set (run under
// xvfb-run with QT_QPA_PLATFORM=xcb and QT_SCALE_FACTOR=2 for the pictures a person looks at).

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FloatingWindowContainerView.h"
#include "app/panels/EmbeddedNonScrollingStylesContentView.h"
#include "app/panels/StylesContentViewBaseSubViewTitleButton.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/StylesContentViewSharedFilterCollectionPopUpButton.h"
#include "app/shell/MyDocument.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/paint/MNGradient.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/panels/StylesPanelTestSupport.h"
#include "tests/app/shell/AppShellTestSupport.h"
#include "tests/core/render/CompositorTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cstdlib>

namespace Keys = MNPropertyDescriptionKeys;

namespace stylestest {
namespace {

// A shadow the compositor draws (an offset, translucent copy of the shape) with its distance
// as an editable parameter; its planes can become a path.
class PictureShadow : public compositortest::TestShadowFilter {
public:
    // The static reference registers the class once, on the first call. The property name has to
    // match the target key of the slider below, since both stand for the same distance.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<PictureShadow>("MNStylesPanelPictureShadow", compositortest::TestShadowFilter::classInfo())
                .supportsSecureCoding()
                .property("distance", &PictureShadow::distance, &PictureShadow::setDistance)
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::int32_t principalCategory() const override { return 2; }
    std::string displayNameKey() const override { return "Soft Shadow"; }
    bool filterCanBeConvertedToPathObjectWithPlanesFromCompositor() const override { return true; }
    platform::ValueArray propertyEditDictionaries() const override
    {
        // The editors of the base filter come first and the slider is appended, so the row keeps
        // whatever each filter offers.
        auto rows = MNBaseFilter::propertyEditDictionaries();
        // The slider finds its value through the target key and runs from 0 to 40. The window's
        // shape starts with a distance of 8.
        rows.emplace_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "SliderValueEditor"},
                                                    {Keys::kValueTargetKey, "distance"},
                                                    {Keys::kTextDescription, "Distance"},
                                                    {Keys::kMinValue, 0.0},
                                                    {Keys::kMaxValue, 40.0}});
        return rows;
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        // Copies the enabled state and the offset straight into the new object. The offset is not
        // set through setDistance, so a copy does not go through the recorded change of a
        // parameter. A further field would have to be added here by hand.
        auto made = std::make_shared<PictureShadow>();
        made->setEnabled(enabled());
        made->offset = offset;
        return made;
    }
    double distance() const { return offset; }
    void setDistance(double distance)
    {
        // An unchanged value returns before anything is recorded, so setting the same distance
        // again leaves no empty undo step.
        if (distance == offset)
            return;
        // Gives the old and the new value, a way back and the change itself. The old offset is
        // captured by value because the member is about to change: going from 8 to 20, the way
        // back calls setDistance(8), which passes through here again with 20 as its old value.
        changeParameter<PictureShadow>(
            "distance", platform::Value(offset), platform::Value(distance),
            [old = offset](PictureShadow& f) { f.setDistance(old); }, [this, distance] { offset = distance; });
    }
};

// The inspector's place for the panel until the inspector exists: a group titled like the
// panel, holding a container with the embedded panel, as high as the panel's content.
class InspectorStandIn : public BaseContainerContentView {
public:
    explicit InspectorStandIn(ContainerView& container) : BaseContainerContentView(container) {}
    void createSubviews() override
    {
        m_title = new QLabel(QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey("_StylesContentView_Title", "")),
                             viewForSubviews());
        QFont font = m_title->font();
        font.setPixelSize(12);
        font.setBold(true);
        m_title->setFont(font);
        m_inner = new ContainerView(viewForSubviews());
        // The document and the canvas view are handed over before the class names, so the embedded
        // panel finds both when the container sets it up.
        m_inner->setDocument(document());
        m_inner->setDocumentCanvasView(containerView()->documentCanvasView());
        m_inner->setContentSizeChangeHandler([this](bool) { layoutInner(); });
        m_inner->setContentViewClassNames({EmbeddedNonScrollingStylesContentView::kClassName});
        m_inner->show();
        m_title->show();
        layoutInner();
    }
    void selectedObjectsDidChange() override
    {
        // The inner container exists only between createSubviews and teardown, so a notification
        // outside that time is ignored. Otherwise it is passed on, because the inner panels are
        // hosted by this view and not directly by the window's container.
        if (m_inner)
            for (auto* panel : m_inner->allContentViews())
                panel->selectedObjectsDidChange();
    }
    void documentInContainerDidChange() override
    {
        if (m_inner)
            m_inner->setDocument(document());
    }
    void frameDidChange() override
    {
        // The base class handles the new frame first, then the inner view is laid out, as its
        // width and with it the required height of its rows may have changed.
        BaseContainerContentView::frameDidChange();
        layoutInner();
    }
    void layoutInner()
    {
        // This check covers the title as well, which is created before the inner container.
        if (!m_inner)
            return;
        const int width = viewForSubviews()->width();
        m_title->setGeometry(12, 6, width - 24, 18);
        // The height is asked for at the current width and not taken from the panel's present
        // size. The title ends at 6 + 18 = 24 and the container starts at 28, so a gap of 4
        // remains.
        const int height = int(m_inner->combinedRequiredHeightForCompleteContentOfContentViewsForWidth(width).height());
        m_inner->setGeometry(0, 28, width, height);
    }
    void teardown() override
    {
        // The inner container is torn down before the base class, and the pointer is cleared so
        // that a late frame or selection change finds nothing to lay out or notify.
        if (m_inner)
            m_inner->teardown();
        m_inner = nullptr;
        BaseContainerContentView::teardown();
    }
    StylesContentView* panel() const
    {
        // Null before set-up, after teardown, or when the front view is not a styles panel; the
        // tests assert on it before use.
        return m_inner ? dynamic_cast<StylesContentView*>(m_inner->currentFrontContentView()) : nullptr;
    }

private:
    QLabel* m_title = nullptr;
    ContainerView* m_inner = nullptr;
};

class StylesPanelInTheWindow : public apptest::AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        // Asking for the class information registers both test filters before a document uses
        // them.
        PanelTestFilter::classInfo();
        PictureShadow::classInfo();
        clearPlacements();
    }
    void TearDown() override
    {
        // Documents close first and the event loop then runs, so their windows can finish before
        // the placements are cleared and the inspector class is unregistered. The base fixture
        // goes last.
        for (auto& document : m_documents)
            document->close();
        m_documents.clear();
        pump();
        clearPlacements();
        BaseContainerContentView::unregisterContentViewClass("InspectorContentView");
        AppShellTest::TearDown();
    }
    static void clearPlacements()
    {
        // Removes the stored preference instead of writing a value, so each class falls back to
        // its default placement.
        for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
            platform::UserDefaults::standard().removeObjectForKey(SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
    }
    // Layers, inspector, styles, shared styles, style presets, tools.
    static void place(const std::vector<std::int64_t>& placements)
    {
        // The values are matched to the class names by position, so the list needs at least as
        // many entries as there are names; a shorter one would be read past its end.
        const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            platform::UserDefaults::standard().setIntegerForKey(placements[i],
                                                                SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
    }
    // A window on a document with one shape wearing a fill, a shadow and an effect that cannot
    // work on it.
    MainWindow& openWindow()
    {
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = model->primaryObjectsContainer();
        rect = compositortest::makeShape<MNRectObject>(canvas, platform::Rect(120, 120, 260, 170));
        fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
        fill->setEnabled(true);
        fill->setGradient(MNGradient::createWithStartAndEnd(1.0f, 0.78f, 0.25f, 1.0f, 0.9f, 0.3f, 0.1f, 1.0f));
        shadow = std::make_shared<PictureShadow>();
        shadow->offset = 8;
        bevel = PanelTestFilter::make("Inner Bevel", 4);
        // The validity and the reason are chosen answers of the test filter, so the warning in its
        // row does not depend on real geometry.
        bevel->valid = false;
        bevel->reason = "Works on paths with more than four corners only";
        // The shadow copies the shape before the fill paints it.
        rect->filterCollection()->setFilters({shadow, fill, bevel});
        auto document = MyDocument::initWithDocument(model);
        // The list keeps the document alive while the test uses the returned window, and lets
        // TearDown close it even when an assertion ends the test early.
        m_documents.push_back(document);
        document->makeWindowControllers();
        MainWindow& window = *document->mainWindow();
        window.resize(1100, 700);
        window.show();
        pump(0.2);
        return window;
    }
    std::shared_ptr<MNDocumentCanvasView> canvasView(MainWindow& window) const
    {
        return window.documentCanvasView()->canvasView();
    }
    static std::vector<StylesContentViewFilterSubView*> rowsOf(StylesContentView* panel)
    {
        std::vector<StylesContentViewFilterSubView*> rows;
        // Keeps the panel's order from top to bottom and skips subviews that are not filter rows,
        // so index 0 is the last filter of the style.
        for (auto* row : panel->subviews())
            if (auto* filterRow = dynamic_cast<StylesContentViewFilterSubView*>(row))
                rows.push_back(filterRow);
        return rows;
    }
    void savePicture(const QImage& image, const char* name) const
    {
        const char* directory = mondrel::test::keptPicturesFolder();
        // Without a chosen folder for pictures, the image goes to the test's own folder. A failed
        // save fails the test and names the path.
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }

    std::vector<std::shared_ptr<MyDocument>> m_documents;
    std::shared_ptr<MNRectObject> rect;
    std::shared_ptr<MNFillWithGradientFilter> fill;
    std::shared_ptr<PictureShadow> shadow;
    std::shared_ptr<PanelTestFilter> bevel;
};

TEST_F(StylesPanelInTheWindow, AsItsOwnPanelItShowsTheSelectedShapesStyleAndEditsIt)
{
    // The third value belongs to the styles panel and puts it in the right column, where the next
    // lines look for it.
    place({5, 5, 2, 5, 5, 4});
    MainWindow& window = openWindow();
    auto* panel = dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    ASSERT_TRUE(panel) << "the styles panel stands in the right column";
    EXPECT_EQ(panel->className(), "StylesContentView");
    canvasView(window)->setSelectedObjects({rect});
    pump(0.1);
    auto rows = rowsOf(panel);
    // The style holds shadow, fill and bevel, and rows show the last filter on top: row 0 is the
    // bevel, row 1 the fill and row 2 the shadow.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->title(), "Inner Bevel");
    EXPECT_FALSE(rows[0]->invalidWarningLabel()->isHidden());
    EXPECT_EQ(rows[2]->title(), "Soft Shadow");
    QTest::qWait(2600); // placeholders and fades have settled
    savePicture(window.grab().toImage(), "styles-panel-in-window.png");

    // Switch the shadow off with its button and back through undo.
    QTest::mousePress(rows[2]->enableTitleButton(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QTest::mouseRelease(rows[2]->enableTitleButton(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_FALSE(shadow->enabled());
    // Lets the pass end, so that switching the shadow off is a finished undo group before undo is
    // called.
    pump(0.1);
    canvasView(window)->document()->undoManager()->undo();
    EXPECT_TRUE(shadow->enabled());
}

TEST_F(StylesPanelInTheWindow, AsAFloatingPanelItFollowsTheSelectionToo)
{
    place({6, 6, 5, 6, 6, 4});
    MainWindow& window = openWindow();
    // Only the styles panel has the floating placement here, so exactly one floating container is
    // expected and its front view must be the panel.
    ASSERT_EQ(window.floatingContainerViews().size(), 1u);
    auto* panel = dynamic_cast<StylesContentView*>(window.floatingContainerViews().front()->currentFrontContentView());
    ASSERT_TRUE(panel);
    // The window opens without a selection. Starting from no rows shows that the three rows below
    // come from the selection and not from the shape being on the canvas.
    EXPECT_TRUE(panel->subviews().empty());
    canvasView(window)->setSelectedObjects({rect});
    pump(0.1);
    EXPECT_EQ(rowsOf(panel).size(), 3u);
    canvasView(window)->setSelectedObjects({});
    pump(0.1);
    EXPECT_TRUE(rowsOf(panel).empty());
}

TEST_F(StylesPanelInTheWindow, InsideTheInspectorTheEmbeddedPanelTakesTheHeightOfItsRows)
{
    // Registered before the window opens, because the window's containers create their views from
    // class names. The second placement value then puts this class in the right column.
    BaseContainerContentView::registerContentViewClass(
        "InspectorContentView", [](ContainerView& container) -> BaseContainerContentView* { return new InspectorStandIn(container); });
    place({5, 2, 6, 5, 5, 4});
    MainWindow& window = openWindow();
    auto* inspector = dynamic_cast<InspectorStandIn*>(window.rightTopContainerView()->currentFrontContentView());
    ASSERT_TRUE(inspector);
    StylesContentView* panel = inspector->panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->className(), "EmbeddedNonScrollingStylesContentView");
    EXPECT_EQ(panel->height(), 91) << "no selection: the placeholder's height";
    canvasView(window)->setSelectedObjects({rect});
    pump(0.1);
    ASSERT_EQ(rowsOf(panel).size(), 3u);
    int rows = 0;
    // Heights are asked for at the panel's own width and cut to whole numbers row by row, then
    // added to both bars and the margins of 8 above and below.
    for (auto* row : rowsOf(panel))
        rows += int(row->requiredHeightForWidth(panel->width()));
    ASSERT_TRUE(panel->addFilterViewIsVisible());
    EXPECT_EQ(panel->height(), StylesContentView::kSharedFilterCollectionBarCountedHeight + StylesContentView::kAddFilterBarHeight +
                                   rows + 16);
    QTest::qWait(2600);
    savePicture(window.grab().toImage(), "styles-panel-in-inspector.png");
}

TEST_F(StylesPanelInTheWindow, ThePopUpListsTheSharedStylesWithTheirImages)
{
    place({5, 5, 2, 5, 5, 4});
    MainWindow& window = openWindow();
    auto canvas = canvasView(window)->document()->primaryObjectsContainer();
    // This also puts the rectangle itself on the new shared style, which is why the pop-up shows
    // "Sunset Badge" as its current item once the rectangle is selected.
    auto gold = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(rect);
    gold->setName("Sunset Badge");
    auto silver = canvas->sharedFilterCollectionsContainer()->addNewSharedFilterCollectionInObjectsContainer();
    silver->setName("Night Outline");
    auto blue = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    blue->setEnabled(true);
    blue->setColor(platform::Color::rgb(0.2, 0.35, 0.8, 1));
    // The second style is created without using the shape, so it gets a fill of its own to have
    // something its image can show.
    silver->setFilters({blue});
    pump(0.1);
    auto* panel = dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    ASSERT_TRUE(panel);
    canvasView(window)->setSelectedObjects({rect});
    pump(0.1);
    auto* popUp = panel->sharedFilterCollectionPopupButton();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->itemText(popUp->currentIndex()), "Sunset Badge");
    QTest::qWait(2600);
    popUp->showPopup();
    pump(0.3);
    // Items are looked up by their style and not by a fixed position, so other entries in the list
    // do not matter. The index is asserted first, since a missing item would also give a null icon
    // and hide the real cause.
    for (int index : {popUp->indexOfFilterCollection(gold.get()), popUp->indexOfFilterCollection(silver.get())}) {
        ASSERT_GE(index, 0);
        EXPECT_FALSE(popUp->itemIcon(index).isNull());
    }
    // The list is a window of its own: drawn over the window's picture where it opened.
    QImage picture = window.grab().toImage();
    QWidget* list = popUp->view()->window();
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // picture is saved.
        QPainter painter(&picture);
        // The list's corner goes through screen coordinates into the window's: with the window at
        // (100, 50) and the list at (400, 130), it is drawn at (300, 80).
        const QPoint at = window.mapFromGlobal(list->mapToGlobal(QPoint(0, 0)));
        painter.drawImage(at, list->grab().toImage());
    }
    savePicture(picture, "styles-panel-shared-style-pop-up.png");
    popUp->hidePopup();
}

TEST_F(StylesPanelInTheWindow, ConvertToPathAddsThePathAndRemovesTheFilterWhenAsked)
{
    place({5, 5, 2, 5, 5, 4});
    MainWindow& window = openWindow();
    auto* panel = dynamic_cast<StylesContentView*>(window.rightTopContainerView()->currentFrontContentView());
    ASSERT_TRUE(panel);
    canvasView(window)->setSelectedObjects({rect});
    pump(0.3);
    auto rows = rowsOf(panel);
    ASSERT_EQ(rows.size(), 3u);
    auto* shadowRow = rows[2];
    // The button is found by its localized title, the same text the row shows, so the test works
    // without knowing the button's position among the editors.
    const std::string convert = platform::Bundle::named("core")->localizedStringForKey("_StylesContentViewFilterSubView_ConvertToPath", "");
    const auto canvas = canvasView(window)->document()->primaryObjectsContainer();
    // Counted before the click, so the check holds whatever else the canvas contains.
    const std::size_t objects = canvas->objects().size();
    ButtonValueEditor* button = nullptr;
    for (BaseValueEditor* editor : shadowRow->propertyEditorView()->valueEditors())
        if (auto* candidate = dynamic_cast<ButtonValueEditor*>(editor))
            if (PropertyDescription::stringOrEmpty(candidate->valueDescription(), Keys::kTitle) == convert)
                button = candidate;
    ASSERT_TRUE(button) << "the shadow's row offers the conversion";
    // The answer has to be waiting before the click, because the question is asked while the click
    // is handled. The first button is the one that also removes the filter.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    QTest::mouseClick(button->button(), Qt::LeftButton);
    pump(0.1);
    ASSERT_EQ(canvas->objects().size(), objects + 1);
    // The new path is appended as the last object of the canvas, and the rectangle stays.
    EXPECT_TRUE(std::dynamic_pointer_cast<MNPathObject>(canvas->objects().back()));
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().buttons.size(), 2u);
    // Of the three filters, the fill and the bevel remain.
    EXPECT_EQ(rect->filterCollection()->filters().size(), 2u) << "the shadow was removed";
}

} // namespace
} // namespace stylestest
