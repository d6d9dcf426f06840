// The shipped designs of the embedded-document fill and border: every file reads as a document
// whose first canvas holds a design, the lookup by file name, and (when asked) the writer that
// made them.

#include "tests/core/fills/EmbeddedDocumentTestSupport.h"

#include "core/filters/fills/MNEmbeddedDocumentBorderFilter.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNFlowerObject.h"
#include "core/objects/MNSnowFlakeObject.h"
#include "core/objects/MNStarObject.h"
#include "core/presets/MNObjectTemplate.h"

#include "platform/foundation/FileSystem.h"

#include <cstdlib>
#include <filesystem>

using namespace embeddedtest;
using platform::Color;
using platform::Rect;

namespace {

// Reduces template lists to file names, which the tests compare with the expected names in order.
// The lookup test fills a temporary folder and directs the shared templates manager to it through
// TemplatesFolder, whose destructor resets the setting. As that manager is shared by the whole
// process, the override is confined to a block, and new filters have to be created inside it. The
// writing test stays idle unless an environment variable names a folder.
std::vector<std::string> fileNames(const MNObjectTemplatesManager::TemplateList& templates)
{
    std::vector<std::string> names;
    for (const auto& entry : templates)
        names.push_back(platform::FileSystem::lastPathComponent(entry->url()));
    return names;
}

} // namespace

TEST(FillAndBorderTemplates, TheShippedDesignsReadAsDocumentsWithADesignOnTheirFirstCanvas)
{
    auto& manager = MNObjectTemplatesManager::sharedObjectsTemplatesManager();
    const auto templates = manager.bundledObjectTemplatesForType(MNObjectTemplatesManager::kFillAndBorderObjectTemplates);
    // Order counts in this comparison: the list must come sorted by file name.
    EXPECT_EQ(fileNames(templates),
              (std::vector<std::string>{"Bubble.mondrel", "Flower.mondrel", "Snowflake.mondrel", "Star.mondrel"}));
    for (const auto& entry : templates) {
        // The checks below need a readable document, so a failure stops the test here and names
        // the file.
        ASSERT_TRUE(entry->document()) << entry->url();
        EXPECT_EQ(entry->document(), entry->document()) << "read once, then kept";
        auto canvas = entry->objectsContainer();
        ASSERT_TRUE(canvas);
        EXPECT_GT(canvas->size().width, 0);
        EXPECT_GT(canvas->size().height, 0);
        EXPECT_FALSE(canvas->objects().empty()) << entry->url();
    }
    // An unknown type gives an empty list, not a failure.
    EXPECT_TRUE(manager.bundledObjectTemplatesForType("Elsewhere").empty());
}

TEST(FillAndBorderTemplates, NewFiltersStartWithCopiesOfTheirOwnDesignOrTheFirst)
{
    const std::string folder = ::testing::TempDir() + "/mondrel-templates-lookup";
    // Clears what an interrupted earlier run may have left, since an extra file would change the
    // list compared below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // "Bubble" is not the first file, and there is no "Star".
    for (const char* name : {"Apple.mondrel", "Bubble.mondrel", "notes.txt"}) {
        // Even notes.txt receives a valid document, so its absence from the list can come from its
        // name alone, not from unreadable content.
        auto design = solidDesign({10, 10}, Color::rgb(1, 0, 0, 1));
        ASSERT_TRUE(MNDocument::writeDocumentToPath(design, folder + "/" + name).ok());
        design->teardown();
    }
    {
        TemplatesFolder shipped(folder);
        const auto templates = MNObjectTemplatesManager::sharedObjectsTemplatesManager().bundledObjectTemplatesForType(
            MNObjectTemplatesManager::kFillAndBorderObjectTemplates);
        // Stops the test unless there are exactly two entries, because both are indexed below.
        ASSERT_EQ(fileNames(templates), (std::vector<std::string>{"Apple.mondrel", "Bubble.mondrel"}));

        auto fill = MNBaseFilter::createNewFilter<MNFillWithEmbeddedDocumentFilter>();
        auto border = MNBaseFilter::createNewFilter<MNEmbeddedDocumentBorderFilter>();
        // The fill finds its own design, Bubble, at index 1. The border finds no Star in this
        // folder and falls back to the first entry, Apple, at index 0.
        EXPECT_EQ(fill->defaultEmbeddedDocument(), templates[1]->document());
        EXPECT_EQ(border->defaultEmbeddedDocument(), templates[0]->document());
        // Each holds a copy: never the template's document, never another filter's.
        ASSERT_TRUE(fill->embeddedDocument());
        EXPECT_NE(fill->embeddedDocument(), templates[1]->document());
        auto second = MNBaseFilter::createNewFilter<MNFillWithEmbeddedDocumentFilter>();
        EXPECT_NE(second->embeddedDocument(), fill->embeddedDocument());
        // The filters are torn down while the temporary folder is still in force.
        for (const auto& filter : std::vector<std::shared_ptr<MNBaseFilter>>{fill, border, second})
            filter->teardown();
    }
    {
        // This folder is never created, so the lookup has nothing to offer and the filter must
        // cope with having no document.
        TemplatesFolder none(folder + "/missing");
        auto fill = MNBaseFilter::createNewFilter<MNFillWithEmbeddedDocumentFilter>();
        EXPECT_FALSE(fill->embeddedDocument()) << "no template, no document";
        fill->teardown();
    }
    std::filesystem::remove_all(folder);
}

// Writes the shipped designs when asked, from the checkout:
//   MONDREL_WRITE_FILL_AND_BORDER_TEMPLATES=resources/core/PredefinedFillAndBorderObjectTemplates
//   core_fills_tests --gtest_filter='*WriteDesigns*'
TEST(FillAndBorderTemplates, WriteDesignsWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_FILL_AND_BORDER_TEMPLATES");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_FILL_AND_BORDER_TEMPLATES to a folder to write the shipped designs";
    // Writes one design on a canvas of 100 by 100. The drawing runs before the document is saved,
    // and the document is torn down after it. A failed assertion leaves this lambda only, so the
    // remaining designs are still attempted.
    auto write = [folder](const std::string& name, const std::function<void(const std::shared_ptr<MNObjectsContainer>&)>& draw) {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        canvas->setSize({100, 100});
        draw(canvas);
        ASSERT_TRUE(MNDocument::writeDocumentToPath(document, std::string(folder) + "/" + name + ".mondrel").ok());
        document->teardown();
    };
    // The four names passed to write, with the extension added, are the ones the first test
    // expects to find.
    write("Bubble", [](const auto& canvas) {
        placeColoured<MNEllipseObject>(canvas, Rect(4, 4, 92, 92), Color::rgb(0.45, 0.75, 1.0, 0.8));
        placeColoured<MNEllipseObject>(canvas, Rect(24, 56, 26, 20), Color::rgb(1, 1, 1, 0.85));
    });
    write("Flower", [](const auto& canvas) {
        // The flower and its middle share the centre (50, 50): 2 + 96 / 2 and 36 + 28 / 2.
        placeColoured<MNFlowerObject>(canvas, Rect(2, 2, 96, 96), Color::rgb(1.0, 0.45, 0.7, 1));
        placeColoured<MNEllipseObject>(canvas, Rect(36, 36, 28, 28), Color::rgb(1.0, 0.85, 0.2, 1));
    });
    write("Snowflake", [](const auto& canvas) {
        placeColoured<MNSnowFlakeObject>(canvas, Rect(2, 2, 96, 96), Color::rgb(0.55, 0.8, 1.0, 1));
    });
    write("Star", [](const auto& canvas) {
        placeColoured<MNStarObject>(canvas, Rect(2, 2, 96, 96), Color::rgb(1.0, 0.78, 0.1, 1));
    });
}
