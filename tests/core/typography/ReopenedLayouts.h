#pragma once

// Documents made from layouts are saved and read back: every layout of a recipe for an input
// must come back object for object.

#include "TypographyTestSupport.h"

#include "tests/support/CanonicalArchive.h"
#include "tests/support/PictureTestSupport.h"

#include <string_view>

namespace typographytest {

// Every layout of the recipe for the input becomes a document that saves and reopens with the
// same archived objects; the recipe must make at least one layout.
inline void expectEveryLayoutSavesAndReopensEqual(std::string_view recipe, const std::shared_ptr<Input>& input)
{
    ResultList results = resultsOfRecipe(recipe, input);
    EXPECT_FALSE(results.empty()) << recipe;
    for (const auto& result : results) {
        auto canvas = platform::copyAs<MNObjectsContainer>(result->resultObjectsContainer());
        ASSERT_TRUE(canvas) << recipe;
        auto document = MNDocument::configuredDocumentWithObjectsContainer(canvas);
        auto reopened = picturetest::reopenedDocument(document);
        ASSERT_TRUE(reopened) << recipe;
        const auto before = canonicalarchive::canonicalArchiveOf(document->primaryObjectsContainer());
        const auto after = canonicalarchive::canonicalArchiveOf(reopened->primaryObjectsContainer());
        ASSERT_TRUE(before && after) << recipe;
        EXPECT_EQ(*before, *after) << recipe << " #" << result->resultIndexInGenerator();
        reopened->teardown();
        document->teardown();
    }
    tearDown(results);
}

} // namespace typographytest
