// A document saved by an earlier build, read and saved again, comes out byte for byte the
// same: speeding up the reader and the writer must not move a single byte of the file.
// The fixture holds grouped styled shapes, a style used by two shapes, labels, a non-ASCII name, a locked
// and a hidden object, and several canvases; it was written before the reader and writer were
// reworked, and written again when styles began to archive their users, name and magic number
// (MONDREL_WRITE_SAVED_BYTES_FIXTURE=<folder> writes it again). A second fixture holds real
// rectangle objects -- rotated, scaled, stroked, dashed, with radii, inside groups -- enough
// of them that the container's references take four bytes (more than 65,535 objects), the
// width a large document is written with; it was written before saving and reopening were
// sped up for documents of a hundred thousand objects.

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/FileSystem.h"
#include "tests/core/model/StyledTestShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include "support/SourceTree.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<MNDocument> styledShapesDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->addStandardLabelsIfNoneAvailable();
    int n = 0;
    for (int g = 0; g < 3; ++g) {
        auto group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        for (int i = 0; i < 100; ++i)
            group->addSubObject(doctest::StyledShape::make(canvas, n++));
    }
    auto loose = doctest::StyledShape::make(canvas, n++);
    loose->setUserName("Fl\xC3\xA4" "che \xE2\x9C\x93");
    loose->setLocked(true);
    canvas->addObject(loose);
    auto hidden = doctest::StyledShape::make(canvas, n++);
    hidden->setEnabled(false);
    hidden->setOpacity(0.5f);
    hidden->setFilterCollection(loose->filterCollection());
    if (!canvas->availableLabels().empty())
        hidden->setAssignedLabel(canvas->availableLabels().front());
    canvas->addObject(hidden);
    auto second = document->addNewObjectsContainer();
    second->addObject(doctest::StyledShape::make(second, n++));
    return document;
}

// Rectangles whose every archived property differs from its default somewhere in the grid.
std::shared_ptr<MNDocument> rectanglesDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    int n = 0;
    for (int g = 0; g < 17; ++g) {
        auto group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        for (int i = 0; i < 100; ++i, ++n) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            rect->setPosition(platform::Point((n % 100) * 3.0, (n / 100) * 4.0));
            rect->setRotation(static_cast<float>(n % 90));
            rect->setScale(platform::Size(1.0 + (n % 5) * 0.25, 1.0 + (n % 3) * 0.5));
            rect->setUserName("Rectangle " + std::to_string(n));
            rect->setPathMode(n % 2);
            rect->setStrokeLineWidth(static_cast<float>(n % 9) * 0.5f);
            rect->setLineJoin(n % 3);
            rect->setEdgeMode(n % 4);
            rect->setEdgeRadius_leftTop((n % 6) * 1.5);
            rect->setOpacity(static_cast<float>(1.0 - (n % 10) * 0.05));
            rect->setLocked(n % 17 == 0);
            rect->setEnabled(n % 23 != 0);
            group->addSubObject(rect);
        }
    }
    return document;
}

struct Fixture
{
    const char* file;
    std::shared_ptr<MNDocument> (*make)();
    std::size_t objects; // in the primary canvas, groups and their members included
};

const Fixture kFixtures[] = {
    {"styled-shapes.mondrel", styledShapesDocument, 305},
    {"rectangles.mondrel", rectanglesDocument, 1717},
};

fs::path fixturePath(const Fixture& fixture)
{
    return fs::path(MONDREL_FIXTURES_DIR) / "saved-bytes" / fixture.file;
}

TEST(SavedBytes, ADocumentReadAndSavedAgainKeepsEveryByte)
{
    doctest::StyledShape::classInfo();
    MNRectObject::classInfo();
    for (const auto& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const auto bytes = platform::FileSystem::readFile(fixturePath(fixture).string());
        ASSERT_TRUE(bytes) << fixturePath(fixture);
        auto read = MNDocument::readDocumentWithData(*bytes);
        ASSERT_TRUE(read) << read.error().description();
        auto document = std::dynamic_pointer_cast<MNDocument>(*read);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(), fixture.objects);

        const auto again = MNDocument::archiveDocument(document);
        ASSERT_TRUE(again);
        ASSERT_EQ(again->size(), bytes->size());
        const auto mismatch = std::mismatch(again->begin(), again->end(), bytes->begin());
        EXPECT_EQ(mismatch.first, again->end()) << "first differing byte at " << (mismatch.first - again->begin());
        document->teardown();
    }
}

TEST(SavedBytes, TheRectanglesFixtureTakesFourByteReferences)
{
    const auto bytes = platform::FileSystem::readFile(fixturePath(kFixtures[1]).string());
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 32u);
    // The trailer's reference width.
    EXPECT_EQ((*bytes)[bytes->size() - 32 + 7], 4);
}

TEST(SavedBytes, WriteTheFixturesWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_SAVED_BYTES_FIXTURE");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_SAVED_BYTES_FIXTURE to write the fixtures";
    doctest::StyledShape::classInfo();
    MNRectObject::classInfo();
    fs::create_directories(folder);
    for (const auto& fixture : kFixtures) {
        auto document = fixture.make();
        auto bytes = MNDocument::archiveDocument(document);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(platform::FileSystem::writeFile((fs::path(folder) / fixture.file).string(), *bytes));
        document->teardown();
    }
}

} // namespace
