// The embedded-document object: inline and linked documents through save and reopen, the file
// watch (one reload per burst of writes, in place or by rename), missing, foreign, unreadable
// and self-embedding links, the depth of inline nesting, and the standard size.

#include "ObjectsTestSupport.h"
#include "support/SourceTree.h"
#include "support/TestOutput.h"

#include "core/model/MNDocument.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/FileBookmark.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

using platform::Rect;
using platform::Size;
namespace fs = std::filesystem;

namespace {

// A document whose first canvas is `size` and holds `shapes` rectangles.
std::shared_ptr<MNDocument> documentWithShapes(int shapes, Size size = Size(400, 200))
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSizeWithoutMovingObjects(size);
    for (int i = 0; i < shapes; ++i) {
        auto shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        shape->setMaskTransform(platform::AffineTransform(20, 0, 0, 20, 30.0 * i, 10));
        canvas->addObject(shape);
    }
    return document;
}

std::size_t shapeCount(const std::shared_ptr<MNEmbeddedDocumentObject>& object)
{
    return object->embeddedObjects().size();
}

class EmbeddedDocuments : public objectstest::Canvas {
protected:
    void SetUp() override
    {
        objectstest::Canvas::SetUp();
        folder = fs::temp_directory_path() / ("mondrel-embedded-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        for (const auto& document : made)
            document->teardown();
        objectstest::Canvas::TearDown();
        fs::remove_all(folder);
    }
    std::string write(const std::string& name, int shapes, Size size = Size(400, 200))
    {
        auto document = documentWithShapes(shapes, size);
        made.push_back(document);
        const std::string path = (folder / name).string();
        EXPECT_TRUE(MNDocument::writeDocumentToPath(document, path));
        return path;
    }
    std::shared_ptr<MNEmbeddedDocumentObject> linked(const std::string& path)
    {
        auto object = make<MNEmbeddedDocumentObject>();
        object->setFileURL(path);
        return object;
    }
    // Runs the main loop until `done` or the time is up.
    static bool runUntil(const std::function<bool()>& done, double seconds = 2.0)
    {
        return platform::RunLoop::main().runUntil(done, seconds);
    }

    fs::path folder;
    std::vector<std::shared_ptr<MNDocument>> made;
};

} // namespace

TEST_F(EmbeddedDocuments, InlineDocumentsTravelWholeInTheHostFileAndLinkedOnesOnlyAsABookmark)
{
    auto inline_ = make<MNEmbeddedDocumentObject>(false);
    inline_->setEmbeddedDocument(documentWithShapes(3));
    inline_->setShowBackgroundColorFromEmbeddedDocument(true);
    auto reread = objectstest::roundTrip(inline_);
    ASSERT_TRUE(reread);
    EXPECT_EQ(shapeCount(reread), 3u);
    EXPECT_TRUE(reread->showBackgroundColorFromEmbeddedDocument());
    EXPECT_FALSE(reread->clipToObjectsContainerSizeOfEmbeddedDocument());
    EXPECT_FALSE(reread->bookmarkDataForFileURL());

    const std::string path = write("Poster.final.mondrel", 2);
    auto link = linked(path);
    EXPECT_EQ(shapeCount(link), 2u);
    EXPECT_EQ(link->humanReadableFileName(), "Poster.final");
    EXPECT_FALSE(link->documentFileLoadingError());
    auto copy = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(link->copy());
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(copy)));
    ASSERT_TRUE(bytes);
    // The file's content is not in the archive: only the bookmark naming it.
    const std::string archive(bytes->begin(), bytes->end());
    EXPECT_EQ(archive.find("MNRectObject"), std::string::npos);
    EXPECT_EQ(archive.find("MNDocument"), std::string::npos);
    auto linkedAgain = objectstest::roundTrip(copy);
    ASSERT_TRUE(linkedAgain);
    EXPECT_EQ(linkedAgain->fileURL(), path);
    EXPECT_EQ(shapeCount(linkedAgain), 2u);
    EXPECT_EQ(linkedAgain->bookmarkDataForFileURL(), link->bookmarkDataForFileURL());
}

TEST_F(EmbeddedDocuments, ALinkedFileReloadsOncePerBurstOfWritesInPlaceOrByRename)
{
    const std::string path = write("watched.mondrel", 1);
    auto object = linked(path);
    ASSERT_EQ(shapeCount(object), 1u);
    ASSERT_TRUE(object->isWatchingFile());
    std::vector<std::shared_ptr<MNDocument>> seen{object->embeddedDocument()};
    auto countNewDocuments = [&] {
        if (object->embeddedDocument() != seen.back())
            seen.push_back(object->embeddedDocument());
    };
    const std::size_t undoSteps = undo->canUndo() ? 1 : 0;
    undo->removeAllActions();

    // Three writes in place within a few milliseconds.
    for (int shapes : {2, 3, 4}) {
        auto document = documentWithShapes(shapes);
        made.push_back(document);
        auto data = MNDocument::archiveDocument(document);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data->data()),
                                                                      std::streamsize(data->size()));
    }
    EXPECT_TRUE(runUntil([&] {
        countNewDocuments();
        return shapeCount(object) == 4;
    }));
    platform::RunLoop::main().runFor(0.1);
    countNewDocuments();
    EXPECT_EQ(seen.size(), 2u);

    // Three saves that write a new file and rename it over the old one.
    for (int shapes : {5, 6, 7}) {
        const std::string temporary = write("watched.tmp.mondrel", shapes);
        fs::rename(temporary, path);
    }
    EXPECT_TRUE(runUntil([&] {
        countNewDocuments();
        return shapeCount(object) == 7;
    }));
    platform::RunLoop::main().runFor(0.1);
    countNewDocuments();
    EXPECT_EQ(seen.size(), 3u);
    // Reloads caused by the file are not steps the user can undo.
    EXPECT_FALSE(undo->canUndo());
    (void)undoSteps;

    // Deleting the file: nothing shown, the file-not-found error, the link dropped.
    fs::remove(path);
    EXPECT_TRUE(runUntil([&] { return object->documentFileLoadingError().has_value(); }));
    ASSERT_TRUE(object->documentFileLoadingError());
    EXPECT_EQ(object->documentFileLoadingError()->domain, "EmbeddedDocument");
    EXPECT_EQ(object->documentFileLoadingError()->code, 1001);
    EXPECT_FALSE(object->embeddedDocument());
    EXPECT_FALSE(object->fileURL());
    EXPECT_FALSE(object->bookmarkDataForFileURL());
    // The inspector shows the error and the choose-new-file placeholder only.
    const auto rows = object->customPropertyEditDictionaries().back().asDictionary()->at("GroupValueDescriptionProperties");
    ASSERT_EQ(rows.asArray()->size(), 2u);
    EXPECT_EQ(*rows.asArray()->at(0).asDictionary()->at("LabelString").asString(),
              object->documentFileLoadingError()->localizedDescription);
    EXPECT_EQ(*rows.asArray()->at(1).asDictionary()->at("PlaceholderType").asString(),
              "SelectNewFileEmbeddedDocumentButtonPlaceholder");
}

TEST_F(EmbeddedDocuments, BadLinksGiveAClearErrorAndNothingElse)
{
    // Garbage under the document extension.
    const std::string garbage = (folder / "garbage.mondrel").string();
    std::ofstream(garbage) << "not a document at all";
    auto unreadable = linked(garbage);
    ASSERT_TRUE(unreadable->documentFileLoadingError());
    EXPECT_EQ(unreadable->documentFileLoadingError()->code, MNEmbeddedDocumentObject::kUnreadableFileError);
    EXPECT_FALSE(unreadable->embeddedDocument());
    EXPECT_TRUE(unreadable->fileURL()); // the link stays: the file may be fixed

    // A file that is not a document, and a folder with the document extension.
    const std::string text = (folder / "notes.txt").string();
    std::ofstream(text) << "hello";
    fs::create_directories(folder / "folder.mondrel");
    for (const std::string& path : {text, (folder / "folder.mondrel").string()}) {
        SCOPED_TRACE(path);
        auto object = linked(path);
        ASSERT_TRUE(object->documentFileLoadingError());
        EXPECT_EQ(object->documentFileLoadingError()->code, MNEmbeddedDocumentObject::kNotADocumentFileError);
        EXPECT_FALSE(object->embeddedDocument());
    }
}

TEST_F(EmbeddedDocuments, ForeignBookmarksAreKeptAndWrittenBackUnchanged)
{
    const MNEmbeddedDocumentObject::Bytes foreign{'b', 'o', 'o', 'k', 0, 1, 2, 3, 0xff};
    auto object = make<MNEmbeddedDocumentObject>(false);
    object->setBookmarkDataForFileURL(foreign);
    EXPECT_FALSE(object->embeddedDocument());
    EXPECT_EQ(object->bookmarkDataForFileURL(), foreign);
    auto reread = objectstest::roundTrip(object);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->bookmarkDataForFileURL(), foreign);
    EXPECT_FALSE(reread->embeddedDocument());
    EXPECT_EQ(objectstest::roundTrip(reread)->bookmarkDataForFileURL(), foreign);

    // One of ours naming a file that has gone since the save: kept while reading, no error,
    // and written back.
    const std::string path = write("gone.mondrel", 1);
    auto link = linked(path);
    auto copy = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(link->copy());
    auto archive = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(copy)));
    ASSERT_TRUE(archive);
    fs::remove(path);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*archive, {"MNEmbeddedDocumentObject"});
    ASSERT_TRUE(read);
    auto gone = read->objectAs<MNEmbeddedDocumentObject>();
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->embeddedDocument());
    EXPECT_FALSE(gone->documentFileLoadingError());
    EXPECT_EQ(gone->bookmarkDataForFileURL(), link->bookmarkDataForFileURL());
}

TEST_F(EmbeddedDocuments, ADocumentThatLinksItselfIsReadOncePerChain)
{
    const std::string path = (folder / "self.mondrel").string();
    auto document = documentWithShapes(2);
    made.push_back(document);
    auto inner = std::make_shared<MNEmbeddedDocumentObject>();
    inner->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->primaryObjectsContainer(), std::nullopt);
    inner->setMaskTransform(platform::AffineTransform(100, 0, 0, 50, 0, 100));
    document->primaryObjectsContainer()->addObject(inner);
    // Linked before the file exists: the bookmark is kept, nothing is shown yet.
    inner->setBookmarkDataForFileURL(platform::FileBookmark::bookmarkDataForPath(path));
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));

    auto read = MNDocument::readDocumentFromPath(path);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    made.push_back(reopened);
    std::shared_ptr<MNEmbeddedDocumentObject> outer;
    for (const auto& object : reopened->primaryObjectsContainer()->objects())
        if (auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object))
            outer = embedded;
    ASSERT_TRUE(outer);
    // The outer object shows the file once; inside it, the same link shows nothing.
    ASSERT_TRUE(outer->embeddedDocument());
    std::shared_ptr<MNEmbeddedDocumentObject> nested;
    for (const auto& object : outer->embeddedObjects())
        if (auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object))
            nested = embedded;
    ASSERT_TRUE(nested);
    EXPECT_FALSE(nested->embeddedDocument());
    ASSERT_TRUE(nested->documentFileLoadingError());
    EXPECT_EQ(nested->documentFileLoadingError()->code, MNEmbeddedDocumentObject::kSelfReferenceError);
    EXPECT_TRUE(nested->bookmarkDataForFileURL());
    // Asking the content questions ends.
    EXPECT_TRUE(outer->supportsPathDescriptor());
    EXPECT_FALSE(outer->hasFiltersDependingOnCompositorImages());
}

namespace {

// A chain of `levels` documents, each shown inline inside the next; the innermost holds a shape.
std::shared_ptr<MNDocument> inlineChain(std::size_t levels)
{
    std::shared_ptr<MNDocument> document = documentWithShapes(1);
    for (std::size_t level = 0; level < levels; ++level) {
        auto host = documentWithShapes(0);
        auto object = std::make_shared<MNEmbeddedDocumentObject>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(host->primaryObjectsContainer(), std::nullopt);
        object->setEmbeddedDocument(document);
        host->primaryObjectsContainer()->addObject(object);
        document = host;
    }
    return document;
}

std::size_t readInlineDepth(const std::shared_ptr<MNDocument>& top)
{
    std::size_t depth = 0;
    for (auto current = top; current;) {
        std::shared_ptr<MNDocument> next;
        for (const auto& object : current->primaryObjectsContainer()->objects())
            if (auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object))
                next = embedded->embeddedDocument();
        if (!next)
            break;
        ++depth;
        current = next;
    }
    return depth;
}

} // namespace

TEST_F(EmbeddedDocuments, WriterAndReaderKeepToOneInlineNestingLimit)
{
    constexpr std::size_t kLimit = MNDocument::kMaximumInlineNesting;
    const std::string path = (folder / "nested.mondrel").string();
    // As deep as the limit: saved, reopened whole and undamaged.
    auto deepest = inlineChain(kLimit);
    made.push_back(deepest);
    EXPECT_EQ(MNDocument::inlineNestingDepthOfDocument(deepest), kLimit);
    ASSERT_TRUE(MNDocument::writeDocumentToPath(deepest, path));
    auto read = MNDocument::readDocumentFromPath(path);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    made.push_back(reopened);
    EXPECT_FALSE(reopened->isDamaged());
    EXPECT_EQ(readInlineDepth(reopened), kLimit);

    // Embedding it once more is refused at the edit, with a message.
    auto error = MNDocument::errorForEmbeddingDocumentInline(deepest);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, MNDocument::InlineDocumentsNestedTooDeeply);
    EXPECT_NE(error->localizedDescription.find(std::to_string(kLimit)), std::string::npos);
    EXPECT_FALSE(MNDocument::errorForEmbeddingDocumentInline(inlineChain(kLimit - 1)));

    // A document nested deeper anyway is not written...
    auto tooDeep = inlineChain(kLimit + 1);
    made.push_back(tooDeep);
    auto archived = MNDocument::archiveDocumentReportingError(tooDeep);
    ASSERT_FALSE(archived);
    EXPECT_EQ(archived.error().code, MNDocument::InlineDocumentsNestedTooDeeply);
    EXPECT_FALSE(MNDocument::writeDocumentToPath(tooDeep, path));

    // ... and a file that holds one (from elsewhere) reads as damaged, so it is never saved
    // over with what could be read of it.
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(tooDeep)), true);
    ASSERT_TRUE(bytes);
    const std::string foreign = (folder / "foreign.mondrel").string();
    std::ofstream(foreign, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    auto damaged = MNDocument::readDocumentFromPath(foreign);
    ASSERT_TRUE(damaged);
    auto cut = std::dynamic_pointer_cast<MNDocument>(*damaged);
    made.push_back(cut);
    EXPECT_TRUE(cut->isDamaged());
    EXPECT_EQ(readInlineDepth(cut), kLimit);
    EXPECT_FALSE(MNDocument::writeDocumentToPath(cut, foreign));
    EXPECT_EQ(fs::file_size(foreign), bytes->size());
}

TEST_F(EmbeddedDocuments, GroupsCountThroughInlineDocumentsSoEverythingThatCanBeMadeCanBeSaved)
{
    // Groups nested `depth` deep in a canvas, the deepest one returned.
    auto nest = [](const std::shared_ptr<MNObjectsContainer>& canvas, int depth) {
        auto top = MNGroupObject::create(canvas);
        canvas->addObject(top);
        auto deepest = top;
        for (int i = 1; i < depth; ++i) {
            auto inner = MNGroupObject::create(canvas);
            deepest->addSubObject(inner);
            deepest = inner;
        }
        return deepest;
    };
    constexpr int kMaximum = MNGroupObject::kMaximumNestingDepth;
    constexpr int kDocument = MNGroupObject::kNestingLevelsOfInlineDocument;
    // 100 groups in a document shown inside 100 groups: refused where it would be placed.
    auto inner = documentWithShapes(1);
    made.push_back(inner);
    nest(inner->primaryObjectsContainer(), 100);
    auto host = documentWithShapes(0);
    made.push_back(host);
    auto hostDeepest = nest(host->primaryObjectsContainer(), 100);
    auto embedded = std::make_shared<MNEmbeddedDocumentObject>();
    embedded->initWithObjectsContainerAndUniqueIdentifierIfAvailable(host->primaryObjectsContainer(), std::nullopt);
    embedded->setEmbeddedDocument(inner);
    EXPECT_EQ(MNGroupObject::nestingDepthOf(embedded), kDocument + 100);
    auto error = hostDeepest->errorForAddingSubObject(embedded);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, MNGroupObject::NestedTooDeeply);
    hostDeepest->addSubObject(embedded);
    EXPECT_TRUE(hostDeepest->subObjects().empty());
    EXPECT_TRUE(MNDocument::writeDocumentToPath(host, (folder / "host.mondrel").string()));

    // Filled to the limit exactly, across the document, it saves and reopens whole.
    auto exact = documentWithShapes(0);
    made.push_back(exact);
    const int innerGroups = 40;
    auto content = documentWithShapes(0);
    auto contentDeepest = nest(content->primaryObjectsContainer(), innerGroups);
    auto leaf = std::make_shared<MNRectObject>();
    leaf->initWithObjectsContainerAndUniqueIdentifierIfAvailable(content->primaryObjectsContainer(), std::nullopt);
    contentDeepest->addSubObject(leaf);
    auto exactDeepest = nest(exact->primaryObjectsContainer(), kMaximum - kDocument - innerGroups);
    auto fits = std::make_shared<MNEmbeddedDocumentObject>();
    fits->initWithObjectsContainerAndUniqueIdentifierIfAvailable(exact->primaryObjectsContainer(), std::nullopt);
    fits->setEmbeddedDocument(content);
    EXPECT_FALSE(exactDeepest->errorForAddingSubObject(fits));
    exactDeepest->addSubObject(fits);
    ASSERT_EQ(exactDeepest->subObjects().size(), 1u);
    const std::string path = (folder / "exact.mondrel").string();
    auto written = MNDocument::writeDocumentToPath(exact, path);
    ASSERT_TRUE(written) << written.error().description();
    auto read = MNDocument::readDocumentFromPath(path);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    made.push_back(reopened);
    EXPECT_FALSE(reopened->isDamaged());
    EXPECT_EQ(MNGroupObject::nestingDepthOf(reopened->primaryObjectsContainer()->objects()[0]), kMaximum);
    // One level more around it is refused.
    EXPECT_TRUE(MNGroupObject::errorForGroupingObjects({exact->primaryObjectsContainer()->objects()[0]}));
    // A document that could only lie at a canvas's top level too deep is refused for embedding.
    auto tall = documentWithShapes(0);
    made.push_back(tall);
    nest(tall->primaryObjectsContainer(), kMaximum - kDocument + 1);
    EXPECT_TRUE(MNDocument::errorForEmbeddingDocumentInline(tall));
}

TEST_F(EmbeddedDocuments, ANewObjectTakesTheProportionsOfTheShownCanvas)
{
    auto object = make<MNEmbeddedDocumentObject>();
    object->setEmbeddedDocument(documentWithShapes(1, Size(400, 200)));
    made.push_back(object->embeddedDocument());
    object->setStandardSizeOfObjectForContainerWithPreferredBounds(canvas, Rect(0, 0, 300, 300));
    const Rect rect = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_DOUBLE_EQ(rect.origin.x, 0);
    EXPECT_DOUBLE_EQ(rect.origin.y, 75);
    EXPECT_DOUBLE_EQ(rect.size.width, 300);
    EXPECT_DOUBLE_EQ(rect.size.height, 150);
    EXPECT_EQ(object->embeddedCanvasSize(), Size(400, 200));
}

TEST_F(EmbeddedDocuments, ChangesInsideTheShownDocumentRedrawTheObjectAndUndoRestoresADocument)
{
    auto object = make<MNEmbeddedDocumentObject>();
    auto first = documentWithShapes(1);
    object->setEmbeddedDocument(first);
    const auto before = object->contentIsDirtyMagicNumber();
    auto shape = std::make_shared<MNRectObject>();
    shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(first->primaryObjectsContainer(), std::nullopt);
    first->primaryObjectsContainer()->addObject(shape);
    // The shown canvas tells its document after the current pass of the main loop.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_NE(object->contentIsDirtyMagicNumber(), before);
    EXPECT_TRUE(object->hasAnyContentToPreview());

    undo->removeAllActions();
    object->setEmbeddedDocument(documentWithShapes(5));
    EXPECT_EQ(shapeCount(object), 5u);
    undo->undo();
    EXPECT_EQ(shapeCount(object), 2u);
    made.push_back(first);
}

namespace {

// A document whose canvas shows, inline, a document that shows it again: directly (depth 0) or
// through `between` other inline documents. Only a file from elsewhere holds one (the archiver
// writes the loop once; our own save refuses it).
platform::ValueData selfEmbeddingDocumentBytes(std::size_t between, std::vector<std::shared_ptr<MNDocument>>& made)
{
    auto top = documentWithShapes(2);
    made.push_back(top);
    std::shared_ptr<MNDocument> host = top;
    for (std::size_t level = 0; level <= between; ++level) {
        auto shown = level == between ? top : documentWithShapes(1);
        if (shown != top)
            made.push_back(shown);
        auto object = std::make_shared<MNEmbeddedDocumentObject>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(host->primaryObjectsContainer(), std::nullopt);
        object->setMaskTransform(platform::AffineTransform(100, 0, 0, 50, 0, 100));
        host->primaryObjectsContainer()->addObject(object);
        object->setEmbeddedDocument(shown);
        host = shown;
    }
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(top)), true);
    return bytes ? *bytes : platform::ValueData();
}

} // namespace

TEST_F(EmbeddedDocuments, ADocumentShowingItselfInlineIsRefusedAndCopiesOfOneEnd)
{
    // Directly, and through one and three other inline documents.
    for (std::size_t between : {0u, 1u, 3u}) {
        SCOPED_TRACE(between);
        const auto bytes = selfEmbeddingDocumentBytes(between, made);
        ASSERT_FALSE(bytes.empty());
        auto read = MNDocument::readDocumentWithData(bytes);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, MNDocumentUnarchiver::kDocumentHoldsItselfError);
        EXPECT_EQ(read.error().localizedDescription, "The document shows itself inside an embedded document");
    }
    // The committed fixture (the fuzz target's seed, the window tests' file) is refused alike.
    auto fixture = platform::FileSystem::readFile(std::string(MONDREL_FIXTURES_DIR) + "/documents/hostile/shows-itself.mondrel");
    ASSERT_TRUE(fixture);
    auto read = MNDocument::readDocumentWithData(*fixture);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, MNDocumentUnarchiver::kDocumentHoldsItselfError);

    // Such a document made in memory still copies: the copy stops showing documents at the
    // nesting limit instead of running out of stack.
    auto top = documentWithShapes(1);
    made.push_back(top);
    auto object = make<MNEmbeddedDocumentObject>();
    top->primaryObjectsContainer()->addObject(object);
    object->setEmbeddedDocument(top);
    auto copy = platform::copyAs<MNEmbeddedDocumentObject>(object);
    ASSERT_TRUE(copy);
    std::size_t depth = 0;
    for (auto shown = copy; shown && shown->embeddedDocument(); ++depth) {
        std::shared_ptr<MNEmbeddedDocumentObject> next;
        for (const auto& inner : shown->embeddedObjects())
            if (auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(inner))
                next = embedded;
        if (shown->embeddedDocument())
            made.push_back(shown->embeddedDocument());
        shown = next;
    }
    EXPECT_EQ(depth, MNDocument::kMaximumInlineNesting);
}

// Writes the hostile documents of tests/fixtures/documents/hostile (run from the source tree):
//   MONDREL_WRITE_HOSTILE_DOCUMENTS=tests/fixtures/documents/hostile core_objects_tests
//     --gtest_filter='*WriteHostileDocuments*'
TEST_F(EmbeddedDocuments, WriteHostileDocumentsWhenAsked)
{
    // Into the fixtures' folder named by MONDREL_WRITE_HOSTILE_DOCUMENTS when asked, else this process's own folder:
    // the writer runs either way.
    const char* asked = std::getenv("MONDREL_WRITE_HOSTILE_DOCUMENTS");
    const std::string into = asked ? std::string(asked) : mondrel::test::scratchPath("documents");
    std::filesystem::create_directories(into);
    const char* folder = into.c_str();
    const std::pair<const char*, std::size_t> documents[] = {{"shows-itself.mondrel", 0},
                                                             {"shows-itself-through-two-others.mondrel", 2}};
    for (const auto& [name, between] : documents) {
        const auto bytes = selfEmbeddingDocumentBytes(between, made);
        ASSERT_TRUE(platform::FileSystem::writeFile(std::string(folder) + "/" + name, bytes));
    }
}
