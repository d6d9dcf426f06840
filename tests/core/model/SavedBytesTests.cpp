// A document saved by an earlier build, read and saved again, comes out byte for byte the
// same: speeding up the reader and the writer must not move a single byte of the file.
// The fixture holds grouped styled shapes, a style used by two shapes, labels, a non-ASCII name, a locked
// and a hidden object, and several canvases; it was written before the reader and writer were
// reworked, and written again when styles began to archive their users, name and magic number
// (MONDREL_WRITE_SAVED_BYTES_FIXTURE=<folder> writes it again).

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/FileSystem.h"
#include "tests/core/model/StyledTestShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFixture = "styled-shapes.mondrel";

std::shared_ptr<MNDocument> fixtureDocument()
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

fs::path fixturePath()
{
    return fs::path(MONDREL_FIXTURES_DIR) / "saved-bytes" / kFixture;
}

TEST(SavedBytes, ADocumentReadAndSavedAgainKeepsEveryByte)
{
    doctest::StyledShape::classInfo();
    const auto bytes = platform::FileSystem::readFile(fixturePath().string());
    ASSERT_TRUE(bytes) << fixturePath();
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto document = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(), 305u);

    const auto again = MNDocument::archiveDocument(document);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->size(), bytes->size());
    const auto mismatch = std::mismatch(again->begin(), again->end(), bytes->begin());
    EXPECT_EQ(mismatch.first, again->end()) << "first differing byte at " << (mismatch.first - again->begin());
    document->teardown();
}

TEST(SavedBytes, WriteTheFixtureWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_SAVED_BYTES_FIXTURE");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_SAVED_BYTES_FIXTURE to write the fixture";
    fs::create_directories(folder);
    auto document = fixtureDocument();
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(platform::FileSystem::writeFile((fs::path(folder) / kFixture).string(), *bytes));
    document->teardown();
}

} // namespace
