// Drops and pasting on the canvas: what each kind of content becomes, which payloads are
// refused, and that a drop reads only the drag's own data.

#include "DocumentCanvasTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/filters/MNStylePreset.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/MemoryClipboard.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imageio/ImageEncoder.h"

#include "support/SourceTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

using View = MNDocumentCanvasView;

// The drag's own data: several payloads at once, as a drop carries them.
class DragData : public platform::Clipboard
{
public:
    // Kept in the order added, and one type may occur more than once. A lookup returns the first
    // match.
    std::vector<std::pair<std::string, platform::ValueData>> items;
    std::optional<platform::ValueData> dataForType(std::string_view type) const override
    {
        for (const auto& [t, d] : items)
            if (t == type)
                return d;
        return std::nullopt;
    }
    // Appends and does not replace: when a type is set twice, both entries stay and readers still
    // get the first.
    bool setDataForType(const platform::ValueData& data, std::string_view type) override
    {
        items.emplace_back(std::string(type), data);
        return true;
    }
    void clearContents() override { items.clear(); }
    std::vector<std::string> types() const override
    {
        std::vector<std::string> result;
        for (const auto& item : items)
            result.push_back(item.first);
        return result;
    }
    // Stores the bytes of the text without a terminating zero, and returns the object so that
    // calls can be chained.
    DragData& add(std::string_view type, const std::string& text)
    {
        setDataForType(platform::ValueData(text.begin(), text.end()), type);
        return *this;
    }
};

// All tests write into this one folder, so two files with the same name overwrite each other. A
// failed creation is not reported here; it shows up when a file is written.
std::string folder()
{
    const char* home = std::getenv("MONDREL_HOME");
    std::string dir = std::string(home ? home : "/tmp") + "/drops";
    (void)platform::FileSystem::createDirectories(dir);
    return dir;
}

std::string writePNG(const std::string& name, int width, int height)
{
    // Four bytes per pixel, so an 8 by 6 image takes 192. The cast comes first so that the product
    // is computed as a size and not as an int. Filling with 0xff makes every pixel opaque white to
    // begin with.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4, 0xff);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = 0x20; // blue channel low: an orange-ish opaque image
    const auto image = platform::Image::createBGRAFromBytes(pixels.data(), width, height);
    const std::string path = folder() + "/" + name;
    EXPECT_TRUE(platform::ImageEncoder::writePNGFile(path, image));
    return path;
}

std::string writeText(const std::string& name, const std::string& text)
{
    const std::string path = folder() + "/" + name;
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before the path is handed out.
    std::ofstream(path) << text;
    return path;
}

// Builds a file list in the form a drag carries it, one URL per line. Paths go in without percent
// encoding, so they must not contain a percent sign or control characters, which the reader would
// decode or refuse.
std::string uriList(const std::vector<std::string>& paths)
{
    std::string list;
    for (const auto& path : paths)
        list += "file://" + path + "\r\n";
    return list;
}

std::string stemOf(const std::shared_ptr<MNBaseObject>& object)
{
    // The placeholder makes a null or unnamed object show up as a readable mismatch, where
    // dereferencing an empty name would be undefined.
    return object && object->userName() ? *object->userName() : std::string("<none>");
}

struct Drops : ::testing::Test
{
    CanvasFixture fixture{Size(500, 400), Size(1000, 800), false};
    // These are references into the fixture, so it has to be declared before them.
    std::shared_ptr<MNObjectsContainer>& canvas = fixture.canvas;
    std::shared_ptr<MNDocumentCanvasView>& view = fixture.view;

    // Gives the document an undo manager before the test body makes any edits.
    void SetUp() override { fixture.document->setUndoManager(std::make_shared<platform::UndoManager>()); }

    // Encodes objects with the same function that copying uses, so a test payload has the format a
    // real copy has. The check is an EXPECT because ASSERT only works in functions that return
    // void; on failure the caller gets empty data.
    platform::ValueData objectsPayload(const MNBaseObjectList& objects)
    {
        auto data = MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects(objects);
        EXPECT_TRUE(data);
        return data ? *data : platform::ValueData();
    }
};

} // namespace

TEST_F(Drops, ThreeDroppedImageFilesGiveThreeObjectsNamedAfterThemTheLastSelected)
{
    const auto a = writePNG("Sunrise.png", 8, 6);
    const auto b = writePNG("Harbour.PNG", 4, 4); // extensions compare case-insensitively
    const auto c = writePNG("Gull.jpeg.png", 5, 9);
    DragData drag;
    // The order in the list is the order in which the objects end up on the canvas, which the
    // comparison of names relies on.
    drag.add(View::kFileNamesPasteboardType, uriList({a, b, c}));
    EXPECT_EQ(view->draggingEntered(drag), View::DragOperation::Copy);
    ASSERT_TRUE(view->performDragOperation(drag));
    ASSERT_EQ(canvas->objects().size(), 3u);
    std::vector<std::string> names;
    for (const auto& object : canvas->objects()) {
        EXPECT_TRUE(std::dynamic_pointer_cast<MNImageObject>(object));
        names.push_back(stemOf(object));
    }
    // Only the last extension is removed, so "Gull.jpeg.png" keeps its inner ".jpeg".
    EXPECT_EQ(names, (std::vector<std::string>{"Sunrise", "Harbour", "Gull.jpeg"}));
    // Although three objects were added, the selection holds just the final one.
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{canvas->objects().back()});
}

TEST_F(Drops, AFileListWithATextFileIsAcceptedAtEntryAndThenFails)
{
    const auto image = writePNG("First.png", 4, 4);
    const auto text = writeText("Notes.txt", "not an image");
    const auto after = writePNG("After.png", 4, 4);
    DragData drag;
    drag.add(View::kFileNamesPasteboardType, uriList({image, text, after}));
    // Entry does not reject the list because of the text file in it; that only counts when the
    // drop is carried out.
    EXPECT_EQ(view->draggingEntered(drag), View::DragOperation::Copy);
    // False does not mean that nothing happened: what was added before the failure stays on the
    // canvas. A caller must not take the result as proof of an unchanged document.
    EXPECT_FALSE(view->performDragOperation(drag));
    // The files before the text file were added; processing stopped there.
    ASSERT_EQ(canvas->objects().size(), 1u);
    EXPECT_EQ(stemOf(canvas->objects().front()), "First");
}

TEST_F(Drops, AReadOnlyOrDisabledCanvasRefusesDropsAndPaste)
{
    DragData drag;
    // These bytes are no image. The checks before a drop go by the type on offer, which is why the
    // same data counts as acceptable once the view is editable again.
    drag.add(View::kImagePasteboardType, "whatever");
    view->setIsUserEditable(false);
    EXPECT_EQ(view->draggingEntered(drag), View::DragOperation::None);
    EXPECT_FALSE(view->canAddObjectsFromPasteboard(drag));
    EXPECT_FALSE(view->performDragOperation(drag));
    EXPECT_FALSE(view->addObjectsFromPasteboard(drag));
    view->setIsUserEditable(true);
    EXPECT_TRUE(view->canAddObjectsFromPasteboard(drag));
    // The view is editable at this point, so the refusals that follow come from the disabled
    // canvas alone.
    canvas->setEnabled(false);
    EXPECT_EQ(view->draggingEntered(drag), View::DragOperation::None);
    EXPECT_FALSE(view->canAddObjectsFromPasteboard(drag));
    EXPECT_FALSE(view->addObjectsFromPasteboard(drag));
    EXPECT_TRUE(canvas->objects().empty());
}

TEST_F(Drops, ADropInsertsTheDragsObjectsNotTheClipboards)
{
    auto source = std::make_shared<MNRectObject>();
    // Initialised against the canvas but not added to it, so the canvas is still empty and a count
    // of 1 later proves that the drop inserted something.
    source->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    source->setUserName(std::string("dragged"));
    auto decoy = std::make_shared<MNEllipseObject>();
    decoy->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    decoy->setUserName(std::string("on the clipboard"));
    // Puts a different object on the general clipboard. If the drop read from there, the canvas
    // would receive the ellipse and its name would give it away.
    ASSERT_TRUE(MNObjectsContainer::copyObjectsToClipboard({decoy}, *platform::Clipboard::general()));

    DragData drag;
    drag.setDataForType(objectsPayload({source}), "MNBaseObjects");
    ASSERT_TRUE(view->performDragOperation(drag));
    ASSERT_EQ(canvas->objects().size(), 1u);
    EXPECT_EQ(stemOf(canvas->objects().front()), "dragged");
    // Unlike dropped files, dropped objects are selected together; with a single object this is
    // the whole canvas.
    EXPECT_EQ(view->selectedObjects(), canvas->objects());
}

TEST_F(Drops, HostileOrTruncatedObjectPayloadsInsertNothingAndFail)
{
    auto source = std::make_shared<MNRectObject>();
    source->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    auto bytes = objectsPayload({source});
    // Three ways to be unreadable: a real payload cut in half, a binary property list header
    // followed by junk, and no bytes at all.
    const std::vector<platform::ValueData> payloads = {
        platform::ValueData(bytes.begin(), bytes.begin() + bytes.size() / 2),
        platform::ValueData{'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xff, 0xff},
        platform::ValueData(),
    };
    for (const auto& payload : payloads) {
        // The size tells the payloads apart when one of them fails.
        SCOPED_TRACE(payload.size());
        DragData drag;
        drag.setDataForType(payload, "MNBaseObjects");
        EXPECT_FALSE(view->addObjectsFromPasteboard(drag));
        EXPECT_TRUE(canvas->objects().empty());
    }
}

TEST_F(Drops, AStylePresetWithNothingSelectedSucceedsAndAnUnreadableOneFailsOnASelection)
{
    DragData drag;
    drag.add(View::kStylePresetPasteboardType, "garbage");
    // With nothing selected there is nothing to apply the preset to, so even unreadable bytes
    // count as success.
    EXPECT_TRUE(view->addObjectsFromPasteboard(drag));
    auto shape = fixture.addShape<MNRectObject>(Rect(10, 10, 50, 50));
    view->setSelectedObjects({shape});
    // The same bytes now have to be decoded for the selected shape, and that fails.
    EXPECT_FALSE(view->addObjectsFromPasteboard(drag));

    // A real preset reaches every selected object.
    auto preset = MNStylePreset::create();
    // Archived through the common base class pointer, which is the form a value can hold.
    auto archived = platform::KeyedArchiver::archivedData(
        platform::Value(std::shared_ptr<platform::Object>(preset)), true);
    ASSERT_TRUE(archived);
    DragData good;
    good.setDataForType(*archived, View::kStylePresetPasteboardType);
    EXPECT_TRUE(view->addObjectsFromPasteboard(good));
}

TEST_F(Drops, KindsWithoutTheirObjectClassAreRefusedNotFaked)
{
    // Text, PDF data, PDF files and documents need their own object classes; a build without
    // one refuses the content and adds nothing in its place.
    const auto pdf = writeText("Report.PDF", "%PDF-1.4 not really");
    // Each case names the class that must be missing for the case to apply, then the type and the
    // content that would need it.
    struct Case
    {
        const char* className;
        const char* type;
        std::string payload;
    } cases[] = {
        {"MNTextObject", View::kStringPasteboardType, "Hello"},
        {"MNPDFObject", View::kPDFPasteboardType, "%PDF-1.4"},
        {"MNPDFObject", View::kFileNamesPasteboardType, uriList({pdf})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The class is looked up by name at run time, so this test builds whether or not the class
        // is linked in.
        if (platform::ClassRegistry::shared().classNamed(c.className))
            continue; // the class exists in this build: covered by its own tests
        DragData drag;
        drag.add(c.type, c.payload);
        EXPECT_FALSE(view->addObjectsFromPasteboard(drag));
        EXPECT_TRUE(canvas->objects().empty());
        // A refusal has to leave an error behind that explains it, not just return false.
        ASSERT_TRUE(view->lastPasteboardError());
    }
}

TEST_F(Drops, PastedTextBecomesATextObjectCentredInTheVisiblePart)
{
    // Here a missing text class is a failure; the test above skips its text case when the class
    // exists.
    ASSERT_TRUE(platform::ClassRegistry::shared().classNamed("MNTextObject"));
    DragData drag;
    drag.add(View::kStringPasteboardType, "Hello");
    ASSERT_TRUE(view->addObjectsFromPasteboard(drag));
    ASSERT_EQ(canvas->objects().size(), 1u);
    const auto text = canvas->objects().front();
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{text});
    // The text may be a property of the object itself or of its text container. The key is tested
    // first, so either arrangement is accepted.
    const platform::Value typed =
        text->respondsToKey("text") ? text->valueForKey("text") : text->valueForKeyPath("textContainer.text");
    ASSERT_TRUE(typed.asString());
    EXPECT_EQ(*typed.asString(), "Hello");
    // Read after the paste, without scrolling in between, so it is the part of the canvas that was
    // in view when the text was placed.
    const Rect visible = fixture.layer()->visibleRectInObjectSpace();
    // The rectangle includes the object's own transform, with no further one applied. Both centres
    // are compared in object space.
    const Rect placed = text->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(placed.origin.x + placed.size.width / 2, visible.origin.x + visible.size.width / 2, 1);
    EXPECT_NEAR(placed.origin.y + placed.size.height / 2, visible.origin.y + visible.size.height / 2, 1);
}

TEST_F(Drops, ADroppedDocumentOfANewerVersionIsRefusedWithError100)
{
    auto newer = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // One above the current version is the smallest step that must be refused.
    newer->setDocumentVersion(currentDocumentVersion + 1);
    auto bytes =
        platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(newer)));
    ASSERT_TRUE(bytes);
    // The extension is in capitals on purpose of the comparison: the error below is about the
    // version, so the file was recognised as a document.
    const std::string path = folder() + "/Future.MONDREL";
    ASSERT_TRUE(platform::FileSystem::writeFile(path, *bytes));
    EXPECT_FALSE(view->addObjectsFromPasteboardFileNames({path}));
    ASSERT_TRUE(view->lastPasteboardError());
    EXPECT_EQ(view->lastPasteboardError()->domain, "MondrelDocument");
    // The error comes through in the document's own domain and with its own code, so a caller can
    // tell a newer document from a damaged one.
    EXPECT_EQ(view->lastPasteboardError()->code, 100);
    EXPECT_TRUE(canvas->objects().empty());
}

TEST_F(Drops, ADroppedDocumentNestedAsDeepAsAFileMayBeIsRefusedWithAMessage)
{
    ASSERT_TRUE(platform::ClassRegistry::shared().classNamed("MNEmbeddedDocumentObject"));
    // Documents inside documents, as deep as a file may hold: one more level would not save.
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    const std::string shallower = folder() + "/Shallower.mondrel";
    // Each pass wraps the document so far in a new host. If the limit were 3, the finished file
    // would hold three nested levels and the shallower one, written before the last wrap, two.
    // Embedding adds one more level: 4 is too deep, 3 just fits.
    for (std::size_t level = 0; level < MNDocument::kMaximumInlineNesting; ++level) {
        if (level + 1 == MNDocument::kMaximumInlineNesting) {
            ASSERT_TRUE(MNDocument::writeDocumentToPath(document, shallower));
        }
        auto host = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        // Created by class name through the registry, and filled by key below, so the test needs
        // no header for the class.
        auto object = std::dynamic_pointer_cast<MNBaseObject>(platform::ClassRegistry::shared().createObject("MNEmbeddedDocumentObject"));
        ASSERT_TRUE(object);
        // The object is bound to the host's canvas before its document is set, and only then
        // added.
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(host->primaryObjectsContainer(), std::nullopt);
        ASSERT_TRUE(object->setValueForKey(platform::Value(document), "embeddedDocument"));
        host->primaryObjectsContainer()->addObject(object);
        // The host becomes the inner document of the next pass.
        document = host;
    }
    const std::string path = folder() + "/Nested.mondrel";
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
    // Only the files are needed from here on.
    document->teardown();
    std::vector<std::string> shown;
    // Collects the messages in place of showing them, so the test can check that the refused drop
    // reports once.
    view->setErrorPresenter([&](const std::string& message) { shown.push_back(message); });
    EXPECT_FALSE(view->addObjectsFromPasteboardFileNames({path}));
    EXPECT_TRUE(canvas->objects().empty());
    ASSERT_TRUE(view->lastPasteboardError());
    EXPECT_EQ(view->lastPasteboardError()->code, MNDocument::InlineDocumentsNestedTooDeeply);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("nested"), std::string::npos);
    // One level less is embedded.
    EXPECT_TRUE(view->addObjectsFromPasteboardFileNames({shallower}));
    // The refused file left nothing behind, so this single object is the shallower document.
    ASSERT_EQ(canvas->objects().size(), 1u);
    EXPECT_TRUE(canvas->objects().front()->isKindOfClass("MNEmbeddedDocumentObject"));
}

TEST_F(Drops, PastedImageDataBecomesAnImageObject)
{
    const auto path = writePNG("Pasted.png", 6, 6);
    auto bytes = platform::FileSystem::readFile(path);
    ASSERT_TRUE(bytes);
    DragData drag;
    // Real encoded bytes as the clipboard would hold them; no file name travels with them.
    drag.setDataForType(*bytes, View::kImagePasteboardType);
    ASSERT_TRUE(view->addObjectsFromPasteboard(drag));
    ASSERT_EQ(canvas->objects().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MNImageObject>(canvas->objects().front()));
    DragData broken;
    // The data starts like a PNG but holds no image, so looking at the beginning alone would not
    // be enough to refuse it.
    broken.add(View::kImagePasteboardType, "\x89PNG\r\n truncated");
    EXPECT_FALSE(view->addObjectsFromPasteboard(broken));
    // The failed paste neither adds a placeholder nor removes the image pasted before.
    EXPECT_EQ(canvas->objects().size(), 1u);
}

TEST(DropFileList, ReadsLocalFileURLsOnly)
{
    // Mixes both line endings and leaves the last line without one. It also covers a comment, a
    // web address, a localhost URL, an encoded NUL and a raw control character.
    const std::string list = "# a comment\r\nfile:///tmp/a%20b.png\r\nhttps://example.org/x.png\n"
                             "file://localhost/tmp/c.svg\nfile:///tmp/nul%00.png\nfile:///tmp/raw\x01.png\n"
                             "file:///tmp/last.pdf";
    // Three of the seven lines survive, in their original order. %20 is decoded to a space, and
    // the localhost host is dropped from the path.
    EXPECT_EQ(View::pathsFromFileURLList(platform::ValueData(list.begin(), list.end())),
              (std::vector<std::string>{"/tmp/a b.png", "/tmp/c.svg", "/tmp/last.pdf"}));
    // A raw NUL inside a line (found by fuzzing) drops that line only.
    const std::string withNul("file:///tmp/t\0x.png\nfile:///tmp/ok.png", 38);
    // The string was built with an explicit length of 38, because a plain literal would end at the
    // NUL: 20 bytes up to and including the newline, then 18 for the second URL.
    EXPECT_EQ(View::pathsFromFileURLList(platform::ValueData(withNul.begin(), withNul.end())),
              std::vector<std::string>{"/tmp/ok.png"});
}

// The paste fuzz target starts from these payloads (one byte naming the kind, then the bytes as a
// clipboard holds them); each must paste as what it is, or the fuzzer spends its time on
// rejected input. Copied objects were cut out of stored documents by another writer.
TEST_F(Drops, StoredPayloadsOfEveryKindPasteAsWhatTheyAre)
{
    // The last field is how much the canvas must grow. A style changes the selected object and
    // adds none, so it expects 0.
    struct Case
    {
        const char* file;
        const char* type;
        std::size_t objectsAdded;
    } cases[] = {
        {"objects-shapes.seed", "MNBaseObjects", 3},
        {"objects-group-and-image.seed", "MNBaseObjects", 3},
        {"style.seed", View::kStylePresetPasteboardType, 0},
        {"image-png.seed", View::kImagePasteboardType, 1},
        {"text.seed", View::kStringPasteboardType, 1},
    };
    const std::filesystem::path seeds = std::filesystem::path(MONDREL_FIXTURES_DIR) / "pasteboard" / "seeds";
    // Gives the style payload something to apply to. With no selection it would succeed without
    // proving that its bytes are readable.
    auto target = fixture.addShape<MNRectObject>(Rect(10, 10, 50, 50));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (std::string_view(c.type) == View::kStringPasteboardType && !platform::ClassRegistry::shared().classNamed("MNTextObject"))
            continue;
        auto bytes = platform::FileSystem::readFile((seeds / c.file).string());
        ASSERT_TRUE(bytes);
        // Needed before the kind byte is skipped below, since stepping past the start of empty
        // data is not valid.
        ASSERT_FALSE(bytes->empty());
        DragData drag;
        // Drops the leading kind byte, which belongs to the stored file and not to the clipboard
        // data.
        drag.setDataForType(platform::ValueData(bytes->begin() + 1, bytes->end()), c.type);
        // Pasting moves the selection to the new objects, so the target is selected again for each
        // payload.
        view->setSelectedObjects({target});
        // Objects pile up over the rounds, so only the growth is compared. The canvas starts with
        // the target and should hold 4 objects after the first payload and 7 after the second.
        const std::size_t before = canvas->objects().size();
        EXPECT_TRUE(view->addObjectsFromPasteboard(drag));
        EXPECT_FALSE(view->lastPasteboardError());
        EXPECT_EQ(canvas->objects().size(), before + c.objectsAdded);
    }
    auto list = platform::FileSystem::readFile((seeds / "file-list.seed").string());
    ASSERT_TRUE(list);
    // The list is parsed but not pasted, so the files it names need not exist.
    EXPECT_EQ(View::pathsFromFileURLList(platform::ValueData(list->begin() + 1, list->end())),
              (std::vector<std::string>{"/tmp/logo draft.mondrel", "/home/a/b.png", "/tmp/pic.svg"}));
}
