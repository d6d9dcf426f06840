// How files reach documents: routing by extension, the reading errors, and bad files by every
// route, each answered with one alert while the open documents stay as they were.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "platform/foundation/KeyedArchiver.h"
#include "core/model/DocumentTestSupport.h" // tests/core/model

#include <QImage>

#include <filesystem>
#include <fstream>
#include "support/SourceTree.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Fixture for tests that open files through the one shared MyDocumentController. Its open
// documents, its recent list and the shown alerts are shared state, so within a test each open()
// sees what the earlier ones left, and counts of documents cover all that the test has opened so
// far. Tests that count alerts per file therefore reset the alert list before each open.
class Opening : public AppShellTest {
protected:
    // What the completion callback was given. The flag called tells a callback that brought
    // neither document nor error, as the picture route does, from one that never ran; both leave
    // document and error empty.
    struct Outcome {
        bool called = false;
        std::shared_ptr<MyDocument> document;
        bool alreadyOpen = false;
        std::optional<std::string> error;
    };
    // The callback writes to a local by reference, so this works only when the controller calls it
    // before openDocumentWithContentsOfURL returns. A test that needs a document made outside the
    // callback must look in the controller's documents() instead.
    Outcome open(const std::string& path)
    {
        Outcome outcome;
        MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
            path, true, [&](std::shared_ptr<MyDocument> document, bool alreadyOpen, const std::optional<std::string>& error) {
                // The values follow the field order of Outcome, so a field moved or added in the
                // middle has to be matched here.
                outcome = {true, std::move(document), alreadyOpen, error};
            });
        return outcome;
    }
    // Archives an otherwise empty document with the given version number, calling the archiver
    // directly. The bytes are taken before teardown(), while the model is still whole. A failed
    // archive yields an empty vector, which a reader answers like an empty file (code 200) and not
    // like a newer version (code 100).
    static std::vector<std::uint8_t> documentBytesWithVersion(std::int64_t version)
    {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->setDocumentVersion(version);
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(document)), true);
        document->teardown();
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }
};

} // namespace

// Reads straight into a MyDocument, without the controller, so what is checked is the bare error
// and not the alert built around a file name.
TEST_F(Opening, ReadingErrorsCarryTheDomainCodeAndOnlyTheFailureReason)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int64_t code;
        const char* reasonStart;
    };
    // Version 41 is the first one refused, and the read of version 40 at the end of the test fixes
    // the other side of that limit. Code 100 stands for a newer version, 200 for bytes that are no
    // document, and no bytes at all count as the latter.
    const Case cases[] = {
        {"version 41", documentBytesWithVersion(41), 100, "This Mondrel Document has been created with a newer version."},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'd', 'o', 'c'}, 200, "This is not a Mondrel document"},
        {"empty", {}, 200, "This is not a Mondrel document"},
    };
    for (const auto& c : cases) {
        auto document = MyDocument::create();
        // Held before the read so that the pointer comparison below can show that a failed read
        // did not swap in another model.
        const auto model = document->document();
        auto read = document->readFromDataOfType(c.bytes, kMondrelDocumentTypeIdentifier);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().domain, "MondrelDocument") << c.name;
        EXPECT_EQ(read.error().code, c.code) << c.name;
        // rfind with position 0 can match only at the very start, so this is a prefix test: it
        // gives 0 when the description begins with reasonStart and npos otherwise. Whatever
        // follows the prefix is left open.
        EXPECT_EQ(read.error().localizedDescription.rfind(c.reasonStart, 0), 0u) << c.name;
        EXPECT_TRUE(read.error().recoverySuggestion.empty()) << c.name;
        EXPECT_EQ(document->document(), model) << c.name; // the current model stays
    }
    // Version 40 is ours.
    auto document = MyDocument::create();
    EXPECT_TRUE(document->readFromDataOfType(documentBytesWithVersion(40), kMondrelDocumentTypeIdentifier));
}

TEST_F(Opening, CapitalExtensionOpensNativelyAndTheRecentListNotesIt)
{
    // The 2 asks for the number of objects containers, which is counted again after opening to
    // show that the content was read and not just an empty document made.
    writeDocument(pathInFolder("X.MONDREL"), 2);
    auto outcome = open(pathInFolder("X.MONDREL"));
    ASSERT_TRUE(outcome.called);
    ASSERT_TRUE(outcome.document);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.document->fileType(), kMondrelDocumentTypeName);
    EXPECT_EQ(outcome.document->document()->objectsContainers().size(), 2u);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(MyDocumentController::sharedDocumentController().recentDocumentURLs().front(), pathInFolder("X.MONDREL"));
    ASSERT_NE(outcome.document->mainWindow(), nullptr);
    EXPECT_TRUE(outcome.document->mainWindow()->isVisible());
    EXPECT_FALSE(StartupWindowController::sharedStartupWindowController().isVisible());

    // The same file again brings the open document forward instead of a second copy.
    auto again = open(pathInFolder("X.MONDREL"));
    // Equal pointers show that the second open hands back the very same document, and the count of
    // one shows that no copy was registered beside it.
    EXPECT_TRUE(again.alreadyOpen);
    EXPECT_EQ(again.document, outcome.document);
    EXPECT_EQ(MyDocumentController::sharedDocumentController().documents().size(), 1u);
}

// Opening a picture offers to vectorize it or to make a new document around it: the new
// document is an edited untitled window whose canvas is the picture's size and holds the
// picture; Cancel opens nothing; a damaged picture is reported by name and offers nothing.
TEST_F(Opening, APictureOpensAsANewDocumentOfItsSizeOrIsReportedByName)
{
    // The two sides differ on purpose of the size check further down: a canvas with width and
    // height exchanged would be 80 by 120 and fail. The capital extension also shows that pictures
    // are routed without regard to case.
    QImage picture(120, 80, QImage::Format_ARGB32);
    picture.fill(QColor(30, 160, 90));
    ASSERT_TRUE(picture.save(QString::fromStdString(pathInFolder("badge.PNG")), "PNG"));
    // Just the first four of the eight signature bytes of a PNG: the name leads to the picture
    // route, but there is nothing to decode.
    writeBytes(pathInFolder("broken.png"), {0x89, 'P', 'N', 'G'});
    struct Case {
        const char* file;
        int answer;
        const char* firstAlert;
        bool opens;
    };
    // The second button makes the new document and the third cancels. The order matters little to
    // the files but the first case must close its document, since the other two expect the
    // controller to hold none.
    for (const Case& c : {Case{"badge.PNG", ApplicationAlert::kSecondButtonReturn, "Open an image", true},
                          Case{"badge.PNG", ApplicationAlert::kThirdButtonReturn, "Open an image", false},
                          Case{"broken.png", ApplicationAlert::kFirstButtonReturn, "The file \u201Cbroken.png\u201D could not be opened.",
                               false}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.answer));
        // Clears the alerts of the case before, so that alerts()[0] is the first one this file
        // caused. The answer is set before open(), since the alert may come up during that call.
        ApplicationAlert::resetShownAlerts();
        answerAlertsWith({c.answer});
        auto outcome = open(pathInFolder(c.file));
        ASSERT_TRUE(outcome.called);
        // Even when the answer leads to a new document, the callback brings neither document nor
        // error: the picture route speaks through its alert, and the document is found in the
        // controller after pump().
        EXPECT_FALSE(outcome.document);
        EXPECT_FALSE(outcome.error);
        pump();
        ASSERT_FALSE(alerts().empty());
        EXPECT_EQ(alerts()[0].messageText, c.firstAlert);
        auto& controller = MyDocumentController::sharedDocumentController();
        // Taken both by Cancel and by the damaged picture, which differ only in the alert checked
        // above.
        if (!c.opens) {
            EXPECT_TRUE(controller.documents().empty());
            continue;
        }
        EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Vectorize", "New Document with Image", "Cancel"}));
        ASSERT_EQ(controller.documents().size(), 1u);
        auto document = controller.documents().front();
        EXPECT_TRUE(document->mainWindow() && document->mainWindow()->isVisible());
        EXPECT_TRUE(document->isDocumentEdited()) << "closing it asks to save";
        EXPECT_FALSE(document->fileURL()) << "untitled: saving asks where";
        const auto canvas = document->activeObjectsContainer();
        ASSERT_EQ(canvas->objects().size(), 1u);
        auto image = std::dynamic_pointer_cast<MNImageObject>(canvas->objects().front());
        ASSERT_TRUE(image);
        // The object is named after the file without its extension: badge.PNG gives "badge".
        EXPECT_EQ(image->userName(), std::optional<std::string>("badge"));
        EXPECT_EQ(canvas->size(), platform::Size(120, 80));
        // The document counts as edited, so close() asks about saving. The third button is
        // answered in advance so that the close goes through and the next case starts with no
        // documents.
        answerAlertsWith({ApplicationAlert::kThirdButtonReturn});
        document->close();
        pump();
    }
}

TEST_F(Opening, AnSVGFileOpensAsAnUntitledDocumentWithTheDrawingAndNoUndo)
{
    // The whole drawing arrives as one group on the canvas: the id of the svg element becomes the
    // group's name, and the rect and the ellipse become its two members.
    const std::string svg = "<svg id='Sign'><rect width='40' height='20' fill='red' stroke='black'/>"
                            "<ellipse cx='20' cy='10' rx='8' ry='4' fill='white'/></svg>";
    writeBytes(pathInFolder("drawing.svg"), std::vector<std::uint8_t>(svg.begin(), svg.end()));
    auto outcome = open(pathInFolder("drawing.svg"));
    // Unlike a picture, an SVG asks nothing and its document comes back through the callback.
    ASSERT_TRUE(outcome.document);
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(alerts().empty());
    auto canvas = outcome.document->document()->primaryObjectsContainer();
    ASSERT_EQ(canvas->objects().size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas->objects().front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->userName(), "Sign");
    EXPECT_EQ(group->subObjects().size(), 2u);
    // Placing the drawing must not count as an undoable step, or the first undo would empty the
    // canvas.
    EXPECT_FALSE(outcome.document->undoManager()->canUndo());
    // Untitled: a save asks for a new place instead of writing over the SVG.
    EXPECT_FALSE(outcome.document->fileURL());
}

TEST_F(Opening, ABrokenSVGFileReportsTheParsersErrorAndOpensNothing)
{
    // The svg element is never closed, so the text is not well-formed XML. The failure has to
    // arrive twice, as the callback's error and as a single alert.
    writeBytes(pathInFolder("drawing.svg"), {'<', 's', 'v', 'g', '>'});
    auto outcome = open(pathInFolder("drawing.svg"));
    EXPECT_FALSE(outcome.document);
    EXPECT_TRUE(outcome.error);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(MyDocumentController::sharedDocumentController().documents().empty());
}

TEST_F(Opening, EveryBadFileBesideAnOpenDocumentGivesOneAlertAndChangesNothing)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    writeDocument(pathInFolder("good.mondrel"), 3);
    auto good = open(pathInFolder("good.mondrel")).document;
    ASSERT_TRUE(good);
    // The model pointer and the archived bytes are the baseline for the end of the test: the
    // pointer shows that the model was not replaced, the bytes that its content did not change.
    // Comparing bytes relies on the same model being archived the same way each time.
    const auto goodModel = good->document();
    const auto goodBytes = good->dataOfType(kMondrelDocumentTypeIdentifier);

    // The corrupt archives, the reader's fuzz corpus and crash inputs, truncations of a good
    // file, a newer document, a style preset instead of a document, a folder.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> bad;
    // The folders are listed at run time, so a fixture added to either one is tested without a
    // change here and must be a file that cannot be opened.
    for (const char* sub : {"archives/seeds", "archives/crashes"})
        for (const auto& entry : fs::directory_iterator(fs::path(MONDREL_FIXTURES_DIR) / sub))
            bad.emplace_back(entry.path().filename().string(), readBytes(entry.path().string()));
    bad.emplace_back("style-preset", readBytes(std::string(MONDREL_FIXTURES_DIR) + "/documents/seeds/style-preset.mondrel"));
    const auto whole = readBytes(pathInFolder("good.mondrel"));
    // The cuts run from nothing to a single missing byte. A file of 900 bytes is cut to 0, 1, 8,
    // 300, 450 and 899 bytes.
    for (std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(8), whole.size() / 3, whole.size() / 2, whole.size() - 1})
        bad.emplace_back("truncated to " + std::to_string(length),
                         std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    bad.emplace_back("newer", documentBytesWithVersion(41));

    int index = 0;
    for (const auto& [name, bytes] : bad) {
        // Each input gets a path of its own, so none can be taken for a file met earlier, and the
        // document extension, so that all take the document route whatever the fixture was called.
        // The readable name serves only the failure messages.
        const std::string path = pathInFolder("bad" + std::to_string(index++) + ".mondrel");
        writeBytes(path, bytes);
        ApplicationAlert::resetShownAlerts();
        auto outcome = open(path);
        EXPECT_FALSE(outcome.document) << name;
        EXPECT_EQ(alerts().size(), 1u) << name;
        EXPECT_EQ(controller.documents().size(), 1u) << name;
        // A refused file must not enter the recent list, so the good document stays at its front.
        EXPECT_EQ(controller.recentDocumentURLs().front(), pathInFolder("good.mondrel")) << name;
    }
    // A folder and a missing file have no bytes to write, so they are tried outside the loop, with
    // the same demand for one alert each.
    fs::create_directory(pathInFolder("folder.mondrel"));
    ApplicationAlert::resetShownAlerts();
    EXPECT_FALSE(open(pathInFolder("folder.mondrel")).document);
    EXPECT_EQ(alerts().size(), 1u);
    ApplicationAlert::resetShownAlerts();
    EXPECT_FALSE(open(pathInFolder("missing.mondrel")).document);
    EXPECT_EQ(alerts().size(), 1u);

    EXPECT_EQ(good->document(), goodModel);
    EXPECT_EQ(good->dataOfType(kMondrelDocumentTypeIdentifier), goodBytes);
    EXPECT_FALSE(good->isDocumentEdited());
}

TEST_F(Opening, ADocumentReadOnlyPartWayIsRefusedLikeAnUnreadableOne)
{
    // Its objects fail after decoding: the reader hands it back marked as damaged, and saving
    // it over its file would lose what could not be read.
    auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = model->primaryObjectsContainer();
    // The result is dropped: the call is made for its effect, ahead of the first object of this
    // class.
    doctest::ThrowingRect::classInfo();
    auto broken = std::make_shared<doctest::ThrowingRect>();
    broken->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    canvas->addObject(broken);
    // Archiving is expected to succeed; it is the reading of these bytes that fails. The model is
    // torn down before the assertion, because a failed ASSERT leaves the test at once and would
    // skip it.
    auto bytes = MNDocument::archiveDocument(model);
    model->teardown();
    ASSERT_TRUE(bytes);
    writeBytes(pathInFolder("damaged.mondrel"), *bytes);
    auto outcome = open(pathInFolder("damaged.mondrel"));
    EXPECT_FALSE(outcome.document);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "The document \u201Cdamaged.mondrel\u201D is damaged and could not be opened.");
    EXPECT_TRUE(MyDocumentController::sharedDocumentController().documents().empty());
}

TEST_F(Opening, ErrorsNameTheFileAndTellADamagedDocumentFromAFileOfAnotherKind)
{
    writeDocument(pathInFolder("whole.mondrel"), 2);
    const auto whole = readBytes(pathInFolder("whole.mondrel"));
    // Keeps the first half and replaces the rest. Of 1000 bytes, 0 to 499 stay and 500 to 999
    // become 0xFF, so the start still looks like a document and the file is reported as damaged,
    // not as another kind.
    std::vector<std::uint8_t> overwritten = whole;
    for (std::size_t i = overwritten.size() / 2; i < overwritten.size(); ++i)
        overwritten[i] = 0xFF;
    const std::string notes = "Shopping list: paper, ink";
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* message;
        const char* informativeStart;
    };
    // The first two files never begin like a document and are called "not a Mondrel document"; the
    // last two keep the first half of a good file and are called damaged.
    const Case cases[] = {
        {"empty.mondrel", {}, "The file \u201Cempty.mondrel\u201D is not a Mondrel document.", "The file is empty."},
        {"notes.mondrel", std::vector<std::uint8_t>(notes.begin(), notes.end()),
         "The file \u201Cnotes.mondrel\u201D is not a Mondrel document.", "It holds data of another kind"},
        {"cut short.mondrel", std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)),
         "The document \u201Ccut short.mondrel\u201D is damaged and could not be opened.", "Parts of it cannot be read"},
        {"overwritten.mondrel", overwritten,
         "The document \u201Coverwritten.mondrel\u201D is damaged and could not be opened.", "Parts of it cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeBytes(pathInFolder(c.file), c.bytes);
        ApplicationAlert::resetShownAlerts();
        const auto outcome = open(pathInFolder(c.file));
        EXPECT_FALSE(outcome.document);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].messageText, c.message);
        EXPECT_EQ(alerts()[0].informativeText.rfind(c.informativeStart, 0), 0u) << alerts()[0].informativeText;
        // Opening must not write to the file, even one it refuses, since the user may still want
        // to rescue it.
        EXPECT_EQ(readBytes(pathInFolder(c.file)), c.bytes) << "the file is left as it was";
    }
    EXPECT_TRUE(MyDocumentController::sharedDocumentController().documents().empty());
}

TEST_F(Opening, HostileDocumentsAreRefusedWithTheirReasonAndTheOpenWindowsStay)
{
    // What the layers panel and every copy did with a document that shows itself before: recursed
    // until the stack ran out, taking every open window along. Each file here is refused with
    // what is wrong with it, left as it was, and the open document stays as it was.
    writeDocument(pathInFolder("good.mondrel"), 2);
    auto good = open(pathInFolder("good.mondrel")).document;
    ASSERT_TRUE(good);
    // The reason may stand anywhere in the informative text, so a case can leave out a varying
    // part, as the last one does with the number before "levels deep".
    struct Case {
        const char* file;
        const char* reason;
    };
    // The pairs test the same fault directly and at a distance: a check that compared a document
    // or group only with its immediate content would catch the first of a pair and miss the longer
    // loop.
    const Case cases[] = {
        {"shows-itself.mondrel", "an embedded document in it shows the document itself"},
        {"shows-itself-through-two-others.mondrel", "an embedded document in it shows the document itself"},
        {"group-lists-itself.mondrel", "a group contains itself or shares a member with another group"},
        {"groups-hold-each-other.mondrel", "a group contains itself or shares a member with another group"},
        {"shape-in-two-groups.mondrel", "its groups hold each other or the same object twice"},
        {"nested-too-deeply.mondrel", "levels deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto fixture = fs::path(MONDREL_FIXTURES_DIR) / "documents/hostile" / c.file;
        const std::string path = pathInFolder(c.file);
        // The copy in the test folder is what gets opened, so the fixture stays untouched and can
        // serve as the reference for the byte comparison below.
        fs::copy_file(fixture, path);
        ApplicationAlert::resetShownAlerts();
        const auto outcome = open(path);
        EXPECT_FALSE(outcome.document);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].messageText, "The document \u201C" + std::string(c.file) + "\u201D is damaged and could not be opened.");
        EXPECT_NE(alerts()[0].informativeText.find(c.reason), std::string::npos) << alerts()[0].informativeText;
        EXPECT_EQ(readBytes(path), readBytes(fixture.string())) << "the file is left as it was";
    }

    // A file larger than any document: refused before it is read into memory (the file is
    // sparse, so it takes no room on the disk).
    const std::string huge = pathInFolder("huge.mondrel");
    { std::ofstream(huge) << "bplist00"; }
    // 2^31 + 1 is 2147483649 bytes, one more than 2 GB counted in powers of two, the limit that
    // the alert names.
    fs::resize_file(huge, (std::uintmax_t(1) << 31) + 1);
    ApplicationAlert::resetShownAlerts();
    EXPECT_FALSE(open(huge).document);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "The file \u201Chuge.mondrel\u201D is too large to be a Mondrel document.");
    EXPECT_EQ(alerts()[0].informativeText, "Mondrel opens documents of up to 2 GB. The file has not been changed.");
    fs::remove(huge);

    EXPECT_EQ(MyDocumentController::sharedDocumentController().documents().size(), 1u);
    EXPECT_FALSE(good->isDocumentEdited());
}

// The document extension sends picture data to the document reader instead of the offer to
// vectorize, so each file has to end in one refusal.
TEST_F(Opening, ImageFixturesNamedAsDocumentsGiveOneAlertEach)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(MONDREL_FIXTURES_DIR) / "imageio")) {
        // The recursive walk also yields folders, which are passed over before their size is asked
        // for. Files above 8 MB (8388608 bytes) are skipped; one of exactly that size is still
        // tried.
        if (!entry.is_regular_file() || entry.file_size() > (8u << 20))
            continue;
        const std::string path = pathInFolder("image" + std::to_string(files++) + ".mondrel");
        fs::copy_file(entry.path(), path);
        ApplicationAlert::resetShownAlerts();
        EXPECT_FALSE(open(path).document) << entry.path();
        EXPECT_EQ(alerts().size(), 1u) << entry.path();
    }
    // Without this the test would pass on an empty or wholly skipped folder, having opened
    // nothing.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(MyDocumentController::sharedDocumentController().documents().empty());
}

TEST_F(Opening, EveryValidSeedDocumentOpens)
{
    for (const auto& entry : fs::directory_iterator(fs::path(MONDREL_FIXTURES_DIR) / "documents/seeds")) {
        // Not documents of the application: a style preset, and documents of the model tests'
        // own object classes.
        const auto name = entry.path().filename();
        if (name == "style-preset.mondrel" || name == "sample.mondrel" ||
            name == "styles-written-before-shared-lists.mondrel")
            continue;
        ApplicationAlert::resetShownAlerts();
        // No callback is passed, so success is judged by the absence of alerts alone. The seeds
        // are opened where they lie, not from a copy.
        MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(entry.path().string(), false);
        EXPECT_TRUE(alerts().empty()) << entry.path() << (alerts().empty() ? "" : alerts()[0].messageText);
    }
}
