// Documents inside documents, as a person meets them in the window: the tools palette's embed
// menu (a copy, a link, a new empty document), the editor of an embedded copy whose edits show
// in the embedding canvas at once, the editors closing with what they edit, linked files
// saved elsewhere, and files that must not be embedded.

#include "DocumentCommandsTestSupport.h"

#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "app/shell/MyEmbeddedDocument.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <chrono>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// Runs the embed commands on real document windows and checks the outcome in the model, the
// rendered canvas, the list of open editors and the files written. A test picks a command from the
// menu, fetches the new object through the selection, and may then open an editor on that object's
// document. Editor and embedding object hold the same MNDocument, so a change sent to one window
// can be read straight from the other. A command that asks for a file needs its answer queued with
// chooseFiles before it is chosen. Where loading or saving may finish later, the tests pump the
// event loop before they look.
class EmbeddedDocuments : public DocumentCommands {
protected:
    // Gives null unless exactly one object is selected and it is an embedded document. A test that
    // gets an object back has therefore also checked that the command left its new object as the
    // whole selection.
    static std::shared_ptr<MNEmbeddedDocumentObject> selectedEmbedded(MyDocument& document)
    {
        const auto& selection = document.documentCanvasView()->selectedObjects();
        return selection.size() == 1 ? std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(selection.front()) : nullptr;
    }
    // Filters the shared controller's open documents afresh on each call, whichever document they
    // belong to, so a test with two embedding documents gets the editors of both. The result holds
    // shared pointers; ask again after a close instead of reusing an older list.
    static std::vector<std::shared_ptr<MyEmbeddedDocument>> editors()
    {
        std::vector<std::shared_ptr<MyEmbeddedDocument>> found;
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            if (auto editor = std::dynamic_pointer_cast<MyEmbeddedDocument>(document))
                found.push_back(editor);
        return found;
    }
    // The styles panel's and the inspector's way into the editor.
    static bool openEditor(MyDocument& embedder, const std::shared_ptr<MNDocument>& embedded)
    {
        // The subject is the document to edit, while the request's document is the embedder's
        // model and not its window object. The result is stored before pumping, so that the caller
        // sees the window after pending events have run.
        StylesContentViewFilterSubViewOpenRequest request;
        request.subject = embedded;
        request.document = embedder.document();
        const bool opened = StylesContentViewFilterSubViewOpeners::open(StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor, request);
        pump();
        return opened;
    }
    // A document file with one rectangle.
    void writeDocumentWithRectangle(const std::string& path)
    {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->primaryObjectsContainer(), std::nullopt);
        // Scales by 200 and shifts by 150 on both axes, so the unit square covers 150 to 350 each
        // way.
        rect->setMaskTransform(platform::AffineTransform(200, 0, 0, 200, 150, 150));
        document->primaryObjectsContainer()->addObject(rect);
        ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
        // The in-memory document served only to produce the file; whoever embeds it reads it from
        // disk.
        document->teardown();
    }
    // Pumps instead of sleeping, so work queued on this thread can make the condition true. A
    // condition that already holds costs no pump, and it is tested once more after the deadline,
    // so a change made by the last pump still counts.
    static bool waitFor(const std::function<bool()>& condition, double seconds = 5)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition() && std::chrono::steady_clock::now() < until)
            pump(0.02);
        return condition();
    }
};

} // namespace

// Each command adds one selected object (a cancelled panel adds nothing), every addition undoes
// and redoes, and the document saves and reopens with the same three documents inside.
TEST_F(EmbeddedDocuments, TheEmbedMenuAddsACopyALinkAndANewDocumentEachSelected)
{
    auto document = newDocument();
    const std::string logo = pathInFolder("Logo.mondrel");
    writeDocumentWithRectangle(logo);
    send(*document, "addStar:");
    // Kept because a cancelled panel must leave this star as the selection, not merely leave the
    // count alone.
    const auto star = canvas(*document).objects().back();
    for (const char* command : {"embedAsCopy:", "embedAsFileLink:"}) {
        SCOPED_TRACE(command);
        // An answer without a file stands for a cancelled panel.
        chooseFiles({{}});
        choose(*document, "AddEmbed", command);
        EXPECT_EQ(canvas(*document).objects().size(), 1u);
        EXPECT_EQ(document->documentCanvasView()->selectedObjects(), (MNBaseObjectList{star}));
    }
    // Two recorded panels show that both commands really asked for a file. Without this check, a
    // command that did nothing at all would pass the loop above.
    EXPECT_EQ(m_panels, (std::vector<DocumentFileDialogs::Kind>{DocumentFileDialogs::Kind::EmbeddedDocument,
                                                               DocumentFileDialogs::Kind::EmbeddedDocument}));

    chooseFiles({{logo}});
    choose(*document, "AddEmbed", "embedAsCopy:");
    auto copy = selectedEmbedded(*document);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->embeddedDocument());
    // The missing file URL is what tells a copy from a link; both show the one rectangle of the
    // logo file.
    EXPECT_FALSE(copy->fileURL());
    EXPECT_EQ(copy->embeddedObjects().size(), 1u);

    chooseFiles({{logo}});
    choose(*document, "AddEmbed", "embedAsFileLink:");
    auto link = selectedEmbedded(*document);
    // Comparing with the copy makes sure that the selection moved on to a new object.
    ASSERT_TRUE(link && link != copy);
    ASSERT_TRUE(link->fileURL());
    // Both paths are resolved first, so a link stored under another spelling of the path, through
    // a symbolic link for instance, still matches.
    EXPECT_EQ(fs::canonical(*link->fileURL()), fs::canonical(logo));
    EXPECT_EQ(link->embeddedObjects().size(), 1u);

    choose(*document, "AddEmbed", "embedNewEmpty:");
    auto empty = selectedEmbedded(*document);
    ASSERT_TRUE(empty && empty->embeddedDocument());
    // An empty document still has one objects container; only the list of objects in it is empty.
    EXPECT_EQ(empty->embeddedDocument()->objectsContainers().size(), 1u);
    EXPECT_TRUE(empty->embeddedObjects().empty());
    EXPECT_EQ(canvas(*document).objects().size(), 4u);
    EXPECT_TRUE(alerts().empty());

    // Each embed command has to be a single undo step: 4 objects become 3, 2 and then 1, the star.
    // The loop below climbs back through the same counts, so the file saved afterwards holds all
    // four.
    for (std::size_t left : {3u, 2u, 1u}) {
        send(*document, "undo:");
        EXPECT_EQ(canvas(*document).objects().size(), left);
    }
    for (std::size_t count : {2u, 3u, 4u}) {
        send(*document, "redo:");
        EXPECT_EQ(canvas(*document).objects().size(), count);
    }

    const std::string saved = pathInFolder("Poster.mondrel");
    ASSERT_TRUE(document->saveToURL(saved));
    auto read = MNDocument::readDocumentFromPath(saved);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 4u);
    std::vector<std::size_t> shown;
    // Index 0 is the star, so the walk starts at 1 and meets the copy, the link and the new
    // document in the order they were added. Their object counts are 1, 1 and 0.
    for (std::size_t i = 1; i < 4; ++i) {
        auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(objects[i]);
        ASSERT_TRUE(embedded);
        shown.push_back(embedded->embeddedObjects().size());
    }
    EXPECT_EQ(shown, (std::vector<std::size_t>{1, 1, 0}));
    // The second embedded object must come back as a link with its file URL, not as a copy that
    // happens to show the same rectangle.
    EXPECT_TRUE(std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(objects[2])->fileURL());
    reopened->teardown();
}

// Files that are no documents of ours, documents of a newer version and a document's own file
// are refused with an alert; nothing is added.
TEST_F(EmbeddedDocuments, FilesThatCannotBeEmbeddedAreReportedAndAddNothing)
{
    auto document = newDocument();
    // The document needs a file of its own before the last case can try to link it to itself.
    ASSERT_TRUE(document->saveToURL(pathInFolder("Self.mondrel")));
    auto newer = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // One above the current version is the smallest number that counts as newer; the rest of the
    // document is an ordinary empty one, so the version alone causes the refusal.
    newer->setDocumentVersion(currentDocumentVersion + 1);
    auto newerBytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(newer)), true);
    newer->teardown();
    ASSERT_TRUE(newerBytes);
    writeBytes(pathInFolder("Newer.mondrel"), *newerBytes);
    // The same five bytes are written under two names: one has the right extension and the wrong
    // content, the other has neither right.
    writeBytes(pathInFolder("Notes.mondrel"), {'n', 'o', 't', 'e', 's'});
    writeBytes(pathInFolder("Notes.txt"), {'n', 'o', 't', 'e', 's'});
    struct Case {
        const char* command;
        const char* file;
        std::int64_t code;
        const char* messageStart;
    };
    const Case cases[] = {
        {"embedAsCopy:", "Newer.mondrel", 100, "This Mondrel Document has been created with a newer version."},
        {"embedAsCopy:", "Notes.mondrel", 200, "The file \u201CNotes.mondrel\u201D cannot be embedded."},
        {"embedAsCopy:", "Notes.txt", 200, "The file \u201CNotes.txt\u201D cannot be embedded."},
        {"embedAsFileLink:", "Notes.txt", 200, "The file \u201CNotes.txt\u201D cannot be embedded."},
        {"embedAsFileLink:", "Self.mondrel", 200, "The file \u201CSelf.mondrel\u201D cannot be embedded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.file);
        // The cases share one document and one alert list. Clearing the list lets the count of 1
        // below speak for this case alone.
        ApplicationAlert::resetShownAlerts();
        chooseFiles({{pathInFolder(c.file)}});
        choose(*document, "AddEmbed", c.command);
        ASSERT_EQ(alerts().size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and the alert may go on after the expected words.
        EXPECT_EQ(alerts().front().messageText.rfind(c.messageStart, 0), 0u) << alerts().front().messageText;
        EXPECT_TRUE(canvas(*document).objects().empty());
    }
    (void)cases[0].code;
}

// The editor edits the very document the object shows: the embedding canvas changes at once and
// its document asks to be saved, while the editor stays unedited, cannot save, and is the one
// editor of that document.
TEST_F(EmbeddedDocuments, EditingTheCopyInItsEditorChangesTheEmbeddingCanvasAtOnce)
{
    auto document = newDocument();
    // The editor builds its display name from this one, as checked below.
    document->setUntitledName("Poster");
    choose(*document, "AddEmbed", "embedNewEmpty:");
    auto embedded = selectedEmbedded(*document);
    ASSERT_TRUE(embedded);
    // Embedding was itself an edit. The count is cleared so that the edited state seen later can
    // come only from what happens in the editor.
    document->updateChangeCount(MyDocument::ChangeType::Cleared);
    // Has to be rendered before the editor adds its rectangle, as it is the picture the later one
    // is compared with.
    const auto before = picturetest::renderCanvas(document->activeObjectsContainer(), 0, 1);

    ASSERT_TRUE(openEditor(*document, embedded->embeddedDocument()));
    ASSERT_EQ(editors().size(), 1u);
    auto editor = editors().front();
    // Compares pointers: the editor works on the object's own document, not on an equal copy.
    EXPECT_EQ(editor->document(), embedded->embeddedDocument());
    EXPECT_EQ(editor->embedderOfDocument(), document);
    EXPECT_EQ(editor->displayName(), "Embedded Document in Poster");
    // The trailing marker is Qt's placeholder for the modified sign. It stays in the title text at
    // all times and is drawn only while the window is flagged as modified.
    EXPECT_EQ(editor->mainWindow()->windowTitle().toStdString(), "Embedded Document in Poster[*]");
    EXPECT_TRUE(editor->mainWindow()->isVisible());

    send(*editor, "addRect:");
    ASSERT_EQ(editor->activeObjectsContainer()->objects().size(), 1u);
    EXPECT_EQ(embedded->embeddedObjects().size(), 1u);
    EXPECT_TRUE(document->isDocumentEdited()) << "the embedding document asks to be saved";
    // The edit is charged to the embedding document, because that is the one whose file will
    // contain it.
    EXPECT_FALSE(editor->isDocumentEdited());
    EXPECT_FALSE(editor->mainWindow()->isWindowModified());
    const auto after = picturetest::renderCanvas(document->activeObjectsContainer(), 0, 1);
    EXPECT_NE(picturetest::differingPixels(before, after, 8), 0) << "the embedding canvas shows the new rectangle";
    picturetest::writeForALook(picturetest::sheetOf({before, after}, picturetest::SheetLayout::SideBySide),
                               mondrel::test::picturePath("mondrel-embedded-edit.png"));

    // Undo and redo go to the editor's window, yet their effect is read through the embedding
    // object.
    send(*editor, "undo:");
    EXPECT_TRUE(embedded->embeddedObjects().empty());
    send(*editor, "redo:");
    EXPECT_EQ(embedded->embeddedObjects().size(), 1u);

    // Comparing with an optional that holds false demands an actual refusal; an empty optional,
    // meaning no answer, would fail here.
    for (const char* refused : {"saveDocument:", "saveDocumentAs:", "renameDocument:", "moveDocument:", "revertDocumentToSaved:", "save:"})
        EXPECT_EQ(validate(*editor, refused), std::optional<bool>(false)) << refused;
    // Drawing commands are measured against the embedding window's answer instead of a fixed
    // value, so the editor has to behave like an ordinary window.
    EXPECT_EQ(validate(*editor, "addRect:"), validate(*document, "addRect:"));
    m_panels.clear();
    // The command is sent although validation refuses it, which shows that running it opens no
    // panel either. The list was cleared just before, so an entry could only come from this call.
    send(*editor, "saveDocument:");
    EXPECT_TRUE(m_panels.empty()) << "no save panel from the editor";

    // A second request brings the same editor to the front.
    ASSERT_TRUE(openEditor(*document, embedded->embeddedDocument()));
    // Checks the identity as well as the number: replacing the old editor with a new one would
    // fail too.
    EXPECT_EQ(editors(), (std::vector<std::shared_ptr<MyEmbeddedDocument>>{editor}));

    // Closing the editor leaves the document it edited whole.
    editor->close();
    pump();
    EXPECT_TRUE(editors().empty());
    EXPECT_EQ(embedded->embeddedObjects().size(), 1u);
}

// Deleting the object (or an object whose style shows a document) closes its editor; undoing
// the deletion brings the object back but not the editor.
TEST_F(EmbeddedDocuments, DeletingWhatTheEditorEditsClosesItAndUndoDoesNotReopenIt)
{
    auto document = newDocument();
    choose(*document, "AddEmbed", "embedNewEmpty:");
    auto embedded = selectedEmbedded(*document);
    ASSERT_TRUE(embedded && openEditor(*document, embedded->embeddedDocument()));
    ASSERT_EQ(editors().size(), 1u);
    // The new object is still the selection in the embedding window, so this deletes the object
    // whose document is open in the editor.
    send(*document, "delete:");
    EXPECT_TRUE(canvas(*document).objects().empty());
    EXPECT_TRUE(editors().empty());
    send(*document, "undo:");
    EXPECT_EQ(canvas(*document).objects().size(), 1u);
    EXPECT_TRUE(editors().empty());

    send(*document, "addRect:");
    auto rect = canvas(*document).objects().back();
    // In this second half the document hangs on a fill in the rectangle's filter collection and
    // not on an embedded object. The editor must close all the same, so the search for documents
    // that go away with an object has to reach its filters.
    auto filter = std::make_shared<MNFillWithEmbeddedDocumentFilter>();
    filter->initForCopyOrDecoder(true);
    auto shown = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    filter->setEmbeddedDocument(shown);
    rect->filterCollection()->setFilters({filter});
    ASSERT_TRUE(openEditor(*document, shown));
    ASSERT_EQ(editors().size(), 1u);
    // Delete works on the selection, so the rectangle is made its only member first.
    document->documentCanvasView()->setSelectedObjects({rect});
    send(*document, "delete:");
    EXPECT_TRUE(editors().empty());
}

// Closing the embedding document closes its editors; the embedded documents stay whole.
TEST_F(EmbeddedDocuments, ClosingTheEmbeddingDocumentClosesItsEditors)
{
    auto document = newDocument();
    // A second embedding document with an editor of its own shows that closing is limited to the
    // editors of the document being closed: of 3 editors, 2 go and 1 stays.
    auto other = newDocument();
    choose(*document, "AddEmbed", "embedNewEmpty:");
    auto first = selectedEmbedded(*document);
    choose(*document, "AddEmbed", "embedNewEmpty:");
    auto second = selectedEmbedded(*document);
    choose(*other, "AddEmbed", "embedNewEmpty:");
    auto elsewhere = selectedEmbedded(*other);
    ASSERT_TRUE(first && second && elsewhere);
    ASSERT_TRUE(openEditor(*document, first->embeddedDocument()));
    ASSERT_TRUE(openEditor(*document, second->embeddedDocument()));
    ASSERT_TRUE(openEditor(*other, elsewhere->embeddedDocument()));
    ASSERT_EQ(editors().size(), 3u);
    document->close();
    pump();
    ASSERT_EQ(editors().size(), 1u);
    EXPECT_EQ(editors().front()->embedderOfDocument(), other);
    // The object is kept alive by the test's pointer; its document must still have the one
    // container it started with.
    EXPECT_EQ(first->embeddedDocument()->objectsContainers().size(), 1u);
}

// A linked file edited and saved in its own window: every object linking to it shows the change.
TEST_F(EmbeddedDocuments, SavingALinkedFileUpdatesEveryObjectThatLinksToIt)
{
    const std::string logo = pathInFolder("Linked.mondrel");
    writeDocumentWithRectangle(logo);
    auto poster = newDocument();
    // Two links to one file, because an update that reached only the first of them has to fail.
    for (int i = 0; i < 2; ++i) {
        chooseFiles({{logo}});
        choose(*poster, "AddEmbed", "embedAsFileLink:");
    }
    ASSERT_EQ(canvas(*poster).objects().size(), 2u);
    auto& controller = MyDocumentController::sharedDocumentController();
    std::shared_ptr<MyDocument> opened;
    controller.openDocumentWithContentsOfURL(logo, true, [&](std::shared_ptr<MyDocument> d, bool, const std::optional<std::string>&) {
        opened = d;
    });
    // The opened document arrives through a callback, which may run only while events are pumped.
    ASSERT_TRUE(waitFor([&] { return opened != nullptr; }));
    // The file held one rectangle, so with the ellipse every link has to show two objects.
    send(*opened, "addEllipse:");
    opened->saveDocument();
    // With no objects at all this would return true, which is why the count of 2 is asserted
    // beforehand.
    const auto showsTwo = [&] {
        for (const auto& object : canvas(*poster).objects()) {
            auto link = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object);
            if (!link || link->embeddedObjects().size() != 2)
                return false;
        }
        return true;
    };
    // Polled, since the links may be refreshed only after the save call has returned.
    EXPECT_TRUE(waitFor(showsTwo));
}

// A → B → A through links: reading follows each file once per chain and stops, so the canvas
// draws a bounded nesting instead of recursing.
TEST_F(EmbeddedDocuments, ALinkChainBackToItsStartIsFollowedOnceAndDrawn)
{
    const std::string a = pathInFolder("A.mondrel");
    const std::string b = pathInFolder("B.mondrel");
    writeDocumentWithRectangle(a);
    // Gives B a file at its path; the block below writes over it, and from then on B holds nothing
    // but the link to A.
    writeDocumentWithRectangle(b);
    {
        // B links back to A.
        auto bDocument = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto link = std::make_shared<MNEmbeddedDocumentObject>();
        link->initWithObjectsContainerAndUniqueIdentifierIfAvailable(bDocument->primaryObjectsContainer(), std::nullopt);
        bDocument->primaryObjectsContainer()->addObject(link);
        link->setFileURL(a);
        ASSERT_TRUE(MNDocument::writeDocumentToPath(bDocument, b));
        bDocument->teardown();
    }
    // Its window gets the standard panels (the tools palette among them), as a new one does.
    SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
    auto& controller = MyDocumentController::sharedDocumentController();
    std::shared_ptr<MyDocument> aDocument;
    controller.openDocumentWithContentsOfURL(a, true, [&](std::shared_ptr<MyDocument> d, bool, const std::optional<std::string>&) {
        aDocument = d;
    });
    ASSERT_TRUE(waitFor([&] { return aDocument != nullptr; }));
    chooseFiles({{b}});
    choose(*aDocument, "AddEmbed", "embedAsFileLink:");
    ASSERT_TRUE(selectedEmbedded(*aDocument));
    // Saving A closes the loop on disk: A's file links to B, and B's file links to A.
    aDocument->saveDocument();
    pump(0.3);

    // Walk the chain as drawing does: it ends, and where it ends the object says why.
    std::shared_ptr<MNEmbeddedDocumentObject> object = selectedEmbedded(*aDocument);
    int depth = 0;
    std::optional<platform::Error> endedWith;
    // The limit of 20 belongs to the test. If the chain never ended, the walk would stop there and
    // fail the depth check instead of hanging.
    while (object && depth < 20) {
        ++depth;
        auto shown = object->embeddedDocument();
        // Overwritten at each level, so after the loop it holds the state of the last object
        // reached, the one that refused to go deeper.
        endedWith = object->documentFileLoadingError();
        std::shared_ptr<MNEmbeddedDocumentObject> next;
        if (shown)
            for (const auto& inner : shown->primaryObjectsContainer()->objects())
                if (auto linked = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(inner))
                    next = linked;
        object = next;
    }
    // Deliberately a bound and not an exact depth: the chain has to end early, at whichever level
    // the repeat is noticed.
    EXPECT_LT(depth, 6);
    ASSERT_TRUE(endedWith);
    EXPECT_EQ(endedWith->code, MNEmbeddedDocumentObject::kSelfReferenceError);
    // The render call has to return at all, which it could not do if drawing followed the loop
    // without end.
    const auto picture = picturetest::renderCanvas(aDocument->activeObjectsContainer(), 0, 1);
    EXPECT_FALSE(picture.isNull());
}
