// Editing through the canvas widget with real Qt events: drops of files, images and copied
// objects, a paste through the desktop clipboard, a second click that starts an object's own
// editing and Escape that ends it, and a click on a marker.

#include "CanvasWidgetTestSupport.h"

#include "../canvas/ToolsModeTestObject.h"
#include "../render/CompositorTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewPointOfInterestExternalCustomLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UndoManager.h"
#include "platform/qt/QtClipboard.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace canvasqttest;
using documentcanvastest::ToolsModeRect;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Target for a marker's action. It derives from platform::Object because the action receives its
// target as one and casts it back.
struct Clicked : platform::Object
{
    int count = 0;
};

// An editable 400 x 300 canvas without rulers, with an undo manager, in a shown widget. The
// helpers send the events that Qt would send for clicks and drags, so each test goes through the
// widget's own handlers.
struct CanvasEditing : DocumentCanvasWidgetTest<>
{
    // Removed with the fixture, so the dropped files exist for as long as a test runs.
    QTemporaryDir files;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(Size(400, 300));
        canvas->setShowRulers(false);
        showCanvas(Size(600, 420));
    }
    void TearDown() override
    {
        // The widget goes first: it shows the view and must not paint or pass on events once the
        // view is torn down.
        widget.reset();
        view->teardown();
        DocumentCanvasWidgetTest::TearDown();
    }
    void click(QPointF p)
    {
        pressAt(p);
        releaseAt(p);
    }
    // Enter, move and drop, as a drag from another program would: whether the drop was taken.
    bool drop(QMimeData& data, QPointF p, bool* enterAccepted = nullptr)
    {
        // The events only point to the mime data, which stays the caller's. The same data can
        // therefore be dropped twice, as the read-only check does.
        QDragEnterEvent enter(p.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &enter);
        if (enterAccepted)
            *enterAccepted = enter.isAccepted();
        // A refused enter ends the drag here, since Qt sends no move or drop to a widget that
        // didn't accept the enter. The caller can tell this from a refused drop through
        // enterAccepted.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(p.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &move);
        QDropEvent dropped(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &dropped);
        return dropped.isAccepted();
    }
    // Writes a 60 x 40 picture and returns its path. The white top left quarter makes a flipped or
    // turned picture visible in the saved frames.
    QString picture(const QString& name, QColor colour)
    {
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 30, 20), Qt::white);
        // Painting has to be finished before the image is saved.
        painter.end();
        const QString path = files.filePath(name);
        // The format is given explicitly, so it doesn't depend on how the name's extension is
        // written.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // The shape is on the canvas when this returns: the paste tests count it among the objects.
    std::shared_ptr<MNRectObject> shape(const Rect& rect, platform::Color colour)
    {
        auto object = compositortest::makeShape<MNRectObject>(canvas, rect);
        compositortest::addFilter(object, compositortest::TestColorFillFilter::make(colour));
        return object;
    }
};

} // namespace

TEST_F(CanvasEditing, DroppedFilesBecomeImageObjectsNamedAfterThem)
{
    QMimeData data;
    // The second extension is in capitals: it must be recognised and cut from the name just like
    // the first.
    data.setUrls({QUrl::fromLocalFile(picture("Beach.png", Qt::blue)),
                  QUrl::fromLocalFile(picture("Dunes.PNG", Qt::red))});
    data.setText("these two pictures"); // file managers add the names as text too
    ASSERT_TRUE(drop(data, at(Point(200, 150))));
    // Two files, two objects: the text that comes along must not add a third.
    ASSERT_EQ(canvas->objects().size(), 2u);
    EXPECT_EQ(canvas->objects()[0]->userName(), std::optional<std::string>("Beach"));
    EXPECT_EQ(canvas->objects()[1]->userName(), std::optional<std::string>("Dunes"));
    // Only the last of the dropped objects ends up selected.
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{canvas->objects()[1]});
}

TEST_F(CanvasEditing, ADroppedImageAndDroppedObjectsAreAddedButAReadOnlyCanvasRefusesTheDrag)
{
    QMimeData image;
    QImage pixels(30, 30, QImage::Format_ARGB32);
    pixels.fill(Qt::darkGreen);
    image.setImageData(pixels);
    ASSERT_TRUE(drop(image, at(Point(100, 100))));
    ASSERT_EQ(canvas->objects().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MNImageObject>(canvas->objects().front()));

    auto source = std::make_shared<MNEllipseObject>();
    // The ellipse is set up against the canvas but not added to it. The count of 2 further down is
    // therefore the image and the ellipse rebuilt from the bytes.
    source->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    source->setUserName(std::string("dragged ellipse"));
    const auto bytes = MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects({source});
    ASSERT_TRUE(bytes);
    QMimeData objects;
    // The same format name that a copy puts on the desktop clipboard, so a drag and a paste carry
    // the same bytes.
    objects.setData("application/x-mondrel-objects",
                    QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
    ASSERT_TRUE(drop(objects, at(Point(200, 150))));
    ASSERT_EQ(canvas->objects().size(), 2u);
    EXPECT_EQ(canvas->objects().back()->userName(), std::optional<std::string>("dragged ellipse"));

    view->setIsUserEditable(false);
    // Starts as true so that the false expected below can only come from the refused enter. The
    // same image was accepted above, which leaves the editable flag as the only difference.
    bool entered = true;
    EXPECT_FALSE(drop(image, at(Point(100, 100)), &entered));
    EXPECT_FALSE(entered);
    EXPECT_EQ(canvas->objects().size(), 2u);
}

TEST_F(CanvasEditing, APasteThroughTheDesktopClipboardInsertsTheCopiedObjects)
{
    // This replaces the clipboard of the whole process; the reset at the end keeps it from
    // reaching other tests.
    platform::QtClipboard::installAsGeneralClipboard();
    auto original = shape(Rect(40, 40, 80, 60), platform::Color::rgb(0.9, 0.3, 0.1));
    original->setUserName(std::string("copied"));
    ASSERT_TRUE(MNObjectsContainer::copyObjectsToClipboard({original}, *platform::Clipboard::general()));
    // Asks Qt directly, to show that the copy left the program's own clipboard object and reached
    // the desktop's.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-mondrel-objects"));
    EXPECT_TRUE(view->canAddObjectsFromPasteboard(*platform::Clipboard::general()));
    ASSERT_TRUE(view->addObjectsFromPasteboard(*platform::Clipboard::general()));
    ASSERT_EQ(canvas->objects().size(), 2u);
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{canvas->objects().back()});
    EXPECT_EQ(canvas->objects().back()->userName(), std::optional<std::string>("copied"));
    // The source shape is still on the canvas, so the copy needs an identifier of its own.
    EXPECT_NE(canvas->objects().back()->uniqueIdentifier(), original->uniqueIdentifier());
    platform::Clipboard::setGeneral(nullptr);
}

TEST_F(CanvasEditing, ASecondClickStartsTheObjectsOwnEditingAndEscapeEndsIt)
{
    auto editable = ToolsModeRect::make(canvas);
    compositortest::place(editable, Rect(100, 100, 120, 80));
    compositortest::addFilter(editable,
                              compositortest::TestColorFillFilter::make(platform::Color::rgb(0.2, 0.6, 0.3)));
    // Unlike shape(), this object has to be added by hand, after it has been placed and filled.
    canvas->addObject(editable);
    editable->canvasView = view;
    settle();
    // The middle of the object: 100 + 120 / 2 and 100 + 80 / 2. The first click only selects.
    click(at(Point(160, 140)));
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{editable});
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    QTest::qWait(QApplication::doubleClickInterval() + 50); // a second click, not a double click
    click(at(Point(160, 140)));
    EXPECT_TRUE(view->isInSingleObjectToolMode());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &escape);
    // Checked without settling: the mode has to end while the key event is being handled.
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{editable});
}

TEST_F(CanvasEditing, AClickOnAMarkerReachesItsTargetAndNotTheObjectBelow)
{
    // The shape covers 50 to 150 both ways, so the marker at (100, 100) lies wholly on it. A click
    // there could hit either one.
    auto below = shape(Rect(50, 50, 100, 100), platform::Color::rgb(0.3, 0.3, 0.8));
    auto target = std::make_shared<Clicked>();
    auto marker = MNDocumentCanvasViewPointOfInterestExternalCustomLayer::create(Point(100, 100), nullptr,
                                                                                 Size(24, 24), view);
    marker->setTarget(target);
    // The cast is valid because the target set just above is a Clicked.
    marker->setAction([](platform::Object& t, const std::shared_ptr<platform::Object>&,
                         const platform::Value&) { ++static_cast<Clicked&>(t).count; });
    view->addCustomExternalLayer(marker);
    settle();
    click(at(Point(100, 100)));
    EXPECT_EQ(target->count, 1);
    EXPECT_TRUE(view->selectedObjects().empty());
    // On the shape but clear of the marker, which reaches 12 points from its centre, down to 88.
    // The count stays at 1 and the shape is selected.
    click(at(Point(60, 60)));
    EXPECT_EQ(target->count, 1);
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{below});
    // The test added the marker, so it removes it and tears it down while the view is still alive.
    view->removeCustomExternalLayer(marker);
    marker->teardown();
}

TEST_F(CanvasEditing, PictureOfDropsPasteToolsModeAndMarkers)
{
    platform::QtClipboard::installAsGeneralClipboard();
    // A dropped picture, a pasted copy of a shape, an object being edited and two markers.
    auto original = shape(Rect(20, 20, 90, 60), platform::Color::rgb(0.1, 0.5, 0.9));
    ASSERT_TRUE(MNObjectsContainer::copyObjectsToClipboard({original}, *platform::Clipboard::general()));
    ASSERT_TRUE(view->addObjectsFromPasteboard(*platform::Clipboard::general()));
    // Text copied in another program, pasted (when this build has text objects).
    const bool hasText = platform::ClassRegistry::shared().classNamed("MNTextObject") != nullptr;
    QGuiApplication::clipboard()->setText("Pasted text");
    // Setting the text replaced the copied shape on the clipboard. A build without text objects
    // thus finds nothing to paste and has to say so by returning false.
    EXPECT_EQ(view->addObjectsFromPasteboard(*platform::Clipboard::general()), hasText);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture("Photo.png", QColor(240, 150, 30)))});
    ASSERT_TRUE(drop(data, at(Point(300, 220))));
    // The picture lands where it was dropped.
    const auto placed =
        canvas->objects().back()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The centre of the picture, not a corner, goes to the drop point. back() is the picture, as
    // the newest object.
    EXPECT_NEAR(placed.origin.x + placed.size.width / 2, 300, 1);
    EXPECT_NEAR(placed.origin.y + placed.size.height / 2, 220, 1);
    auto editable = ToolsModeRect::make(canvas);
    compositortest::place(editable, Rect(220, 40, 120, 70));
    compositortest::addFilter(editable,
                              compositortest::TestColorFillFilter::make(platform::Color::rgb(0.2, 0.7, 0.3)));
    canvas->addObject(editable);
    view->setSelectedObjects({editable});
    // Enters the mode directly; the way in by a second click has its own test.
    view->enterSingleObjectToolModeForObject(editable);
    std::vector<std::shared_ptr<MNDocumentCanvasViewPointOfInterestExternalCustomLayer>> markers;
    // The second marker sits on the middle of the edited object: 220 + 120 / 2 and 40 + 70 / 2.
    for (const Point p : {Point(60, 250), Point(280, 75)}) {
        markers.push_back(
            MNDocumentCanvasViewPointOfInterestExternalCustomLayer::create(p, nullptr, Size(24, 24), view));
        view->addCustomExternalLayer(markers.back());
    }
    settle();
    EXPECT_TRUE(view->isInSingleObjectToolMode());
    // The shape, its pasted copy, the picture and the edited object make four, the pasted text a
    // fifth.
    EXPECT_EQ(canvas->objects().size(), hasText ? 5u : 4u);
    // The edited object shows its own four handles.
    EXPECT_EQ(view->currentHandles().size(), 4u);
    const QImage frame = widget->frameImage();
    frame.save(mondrel::test::picturePath("mondrel-canvas-editing.png").c_str());
    // A marker's centre is black, its ring white.
    const double ratio = frame.width() / double(widget->width());
    // Widget points times the ratio give frame pixels, so the samples hold at other scale factors
    // too.
    const QPointF m = at(Point(60, 250)) * ratio;
    EXPECT_LT(qGray(frame.pixel(m.toPoint())), 40);
    // Over the green object the white ring shows.
    const QPointF ring = at(Point(280 + 10.5, 75)) * ratio;
    // 10.5 points from the centre is still inside the marker's half width of 12. The green fill
    // has a grey value of about 118, so a result above 200 can't come from the object.
    EXPECT_GT(qGray(frame.pixel(ring.toPoint())), 200);
    EXPECT_LT(qGray(frame.pixel((at(Point(280, 75)) * ratio).toPoint())), 40);
    for (const auto& marker : markers) {
        view->removeCustomExternalLayer(marker);
        marker->teardown();
    }
    platform::Clipboard::setGeneral(nullptr);
}

TEST_F(CanvasEditing, ADroppedSVGFileArrivesAsOneGroupAndABrokenOneIsExplained)
{
    auto writeFile = [&](const QString& name, const char* text) {
        const QString path = files.filePath(name);
        QFile svg(path);
        // The file is closed when the lambda returns, so its text is on disk before the drop reads
        // it.
        EXPECT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write(text);
        return path;
    };
    // Two drawn elements, a path and a rectangle, have to arrive as two members of one group. The
    // capital extension must work here as well.
    const QString good = writeFile("Logo.SVG", "<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0L10 10' "
                                               "stroke='red' fill='none'/><rect width='10' height='5' fill='blue'/></svg>");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(good)});
    EXPECT_TRUE(drop(data, at(Point(200, 150))));
    // Gives an error box a chance to appear, so that finding none below means something.
    QApplication::processEvents();
    ASSERT_EQ(canvas->objects().size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas->objects().front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->userName(), "Logo");
    EXPECT_EQ(group->subObjects().size(), 2u);
    EXPECT_FALSE(widget->window()->findChild<QMessageBox*>("dropError"));

    // The svg element is left open, so this isn't well-formed XML.
    const QString broken = writeFile("Broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0L10 10'>");
    QMimeData bad;
    bad.setUrls({QUrl::fromLocalFile(broken)});
    EXPECT_FALSE(drop(bad, at(Point(200, 150))));
    QApplication::processEvents();
    // The box is looked up by its object name among the window's descendants.
    auto* box = widget->window()->findChild<QMessageBox*>("dropError");
    ASSERT_TRUE(box);
    // The user reads the very error that the view recorded.
    EXPECT_EQ(box->text().toStdString(), view->lastPasteboardError()->localizedDescription);
    // Still just the first group: the broken file leaves nothing behind on the canvas.
    EXPECT_EQ(canvas->objects().size(), 1u);
    box->close();
}
