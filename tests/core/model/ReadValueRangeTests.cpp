// Numbers a file may hold but the model cannot work with: sizes and positions that are not
// finite or far out of range, and document versions from the future or below zero.

#include "core/model/MNDocument.h"
#include "core/model/MNModelRange.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "platform/foundation/KeyedArchiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// NaN never compares equal to itself, so the cases below expect finite numbers in its place.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The bytes of a one-canvas document written as it is, without the version the save stamps.
platform::ValueData archiveAsItIs(const std::shared_ptr<MNDocument>& document)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(document)));
    EXPECT_TRUE(bytes) << bytes.error().description();
    return bytes ? *bytes : platform::ValueData();
}

// Answers null both when the read fails and when the object read is not an MNDocument. The second
// records no failure here, so callers assert on the result.
std::shared_ptr<MNDocument> readBack(const platform::ValueData& bytes)
{
    auto read = MNDocument::readDocumentWithData(bytes);
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    return read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
}

TEST(ReadValueRange, CanvasSizesAndPositionsAreClampedIntoTheModelsRange)
{
    struct Case {
        const char* name;
        platform::Size size;
        platform::Point origin;
        double guide;
        platform::Size expectedSize;
        platform::Point expectedOrigin;
        double expectedGuide;
    };
    const double maxLength = MNModelRange::kMaximumCanvasLength;
    const double maxCoordinate = MNModelRange::kMaximumCoordinate;
    // A length is held between 1 and maxLength and a coordinate between minus and plus
    // maxCoordinate; infinities go to the nearer bound. NaN has no nearer bound: a NaN width reads
    // as 500 and a NaN x as 0. So {NaN, -inf} reads as the size {500, 1}, and {0.5, -3} as {1, 1}.
    const Case cases[] = {
        {"ordinary", {640, 480}, {-70, 12.5}, 33.5, {640, 480}, {-70, 12.5}, 33.5},
        {"not numbers", {kNaN, -kInf}, {kNaN, kInf}, -kInf, {500, 1}, {0, maxCoordinate}, -maxCoordinate},
        {"huge", {1e308, 1e308}, {-1e308, 1e308}, 1e308, {maxLength, maxLength}, {-maxCoordinate, maxCoordinate},
         maxCoordinate},
        {"too small", {0.5, -3}, {0, 0}, 0, {1, 1}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        canvas->setSizeWithoutMovingObjects(c.size);
        canvas->setOriginOnCanvas(c.origin);
        canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(c.guide, true));
        // The canvas the setters filled is not what is checked: the values go through the archive,
        // and the reopened canvas is compared.
        auto reopened = readBack(archiveAsItIs(document));
        ASSERT_TRUE(reopened);
        auto read = reopened->primaryObjectsContainer();
        EXPECT_EQ(read->size(), c.expectedSize);
        EXPECT_EQ(read->originOnCanvas(), c.expectedOrigin);
        ASSERT_EQ(read->rulerGuides().size(), 1u);
        EXPECT_EQ(read->rulerGuides()[0]->position(), c.expectedGuide);
        reopened->teardown();
        document->teardown();
    }
}

TEST(ReadValueRange, VersionsAboveOursAreRefusedAndNegativeOnesReadAsTheOldest)
{
    struct Case {
        std::int64_t stored;
        std::optional<std::int64_t> expected; // nullopt: refused as newer
    };
    // Both edges are covered from either side: the current version opens and one more is refused;
    // 0 stays 0 and -1 becomes 0.
    const Case cases[] = {
        {currentDocumentVersion, currentDocumentVersion},
        {0, 0},
        {currentDocumentVersion + 1, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {-1, 0},
        {std::numeric_limits<std::int64_t>::min(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        // Set just before archiving; archiveAsItIs keeps this number, where a save would stamp its
        // own.
        document->setDocumentVersion(c.stored);
        // Reads directly and not through readBack, which would count the refusal some cases expect
        // as a failure.
        auto read = MNDocument::readDocumentWithData(archiveAsItIs(document));
        if (!c.expected) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), MNDocument::newerVersionError());
            // Pinned next to the comparison with newerVersionError(), which alone would still pass
            // if that function and the read changed together.
            EXPECT_EQ(read.error().domain, "MondrelDocument");
            EXPECT_EQ(read.error().code, 100);
            // rfind from position 0 can match only at the start, so this checks the beginning of
            // the text and leaves the rest open.
            EXPECT_EQ(read.error().localizedDescription.rfind("This Mondrel Document has been created with a newer version.", 0),
                      0u);
        } else {
            ASSERT_TRUE(read) << read.error().description();
            auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
            ASSERT_TRUE(reopened);
            EXPECT_EQ(reopened->documentVersion(), *c.expected);
            reopened->teardown();
        }
        document->teardown();
    }
}

} // namespace
