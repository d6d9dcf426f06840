// The clipart that ships with the application: on a fresh profile the library lists its
// categories by their titles, every file reads through our own path-text reader into a closed,
// finite outline of a sensible size that never crosses itself, the files other features name by
// hand are there, and a sheet of every clipart drawn on a canvas is written for a person to look
// at.

#include "core/helpers/HVPathsHelper.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/presets/MNClipartManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "tests/core/fills/FillTestSupport.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::PathElementType;

// A profile of its own with no user clipart: only what ships is listed.
class ShippedClipart : public ::testing::Test {
protected:
    // Points MONDREL_HOME at the empty temporary folder before the test body runs, so the manager
    // finds no clipart of the person running the tests.
    void SetUp() override
    {
        // The value is copied into a string because the pointer from getenv may become invalid
        // once setenv changes the variable.
        if (const char* saved = std::getenv("MONDREL_HOME"))
            savedHome = saved;
        setenv("MONDREL_HOME", home.path().c_str(), 1);
    }
    // The environment belongs to the whole process, so the earlier state is put back for the tests
    // that follow. A variable that was not set before is removed, not left empty.
    void TearDown() override
    {
        if (savedHome)
            setenv("MONDREL_HOME", savedHome->c_str(), 1);
        else
            unsetenv("MONDREL_HOME");
    }
    // Collects the paths of all categories in one list, in the order the manager gives them. It
    // must run after SetUp, since the manager is asked under the temporary profile.
    static std::vector<std::string> allShippedFiles()
    {
        std::vector<std::string> files;
        for (const std::string& category : MNClipartManager::allClipartPresetCategoryPaths())
            for (const std::string& file : MNClipartManager::allClipartPathsInCategoryPath(category))
                files.push_back(file);
        return files;
    }
    // Binary mode keeps the carriage returns as they are, which the record count relies on. A file
    // that cannot be opened gives no bytes, and the check for an empty outline then catches it.
    static std::vector<std::uint8_t> bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    TemporaryFolder home;
    // No value means the variable was not set, which is different from being set to an empty
    // string.
    std::optional<std::string> savedHome;
};

TEST_F(ShippedClipart, AFreshProfileListsTheShippedCategoriesByTitleEachWithItsCliparts)
{
    // Without the folder the later comparisons would fail with less telling messages, so the test
    // stops here first.
    ASSERT_FALSE(MNClipartManager::clipartPresetsPath().empty()) << "the core resources hold the clipart folder";
    const auto categories = MNClipartManager::allAvailableClipartsAsMNObjects();
    std::vector<std::string> keys, titles;
    for (const auto& category : categories) {
        keys.push_back(category.nameKey);
        titles.push_back(category.name);
    }
    // The whole vectors are compared, so an extra category, a missing one or a changed order fails
    // as well.
    EXPECT_EQ(keys, (std::vector<std::string>{"_ClipartCategoryName_Arrows", "_ClipartCategoryName_Badges",
                                              "_ClipartCategoryName_Ornaments", "_ClipartCategoryName_Shapes",
                                              "_ClipartCategoryName_Splashes", "_ClipartCategoryName_Stars"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Arrows", "Badges", "Ornaments", "Shapes", "Splashes", "Stars"}));
    const auto core = platform::Bundle::named("core");
    ASSERT_TRUE(core);
    for (const auto& category : categories) {
        // The key names the category in a failure message, because the checks below are the same
        // for all of them.
        SCOPED_TRACE(category.nameKey);
        // The title comes from the table, not from the folder name the lookup falls back to.
        EXPECT_EQ(core->localizedStringForKey(category.nameKey, "missing", "Localizable"), category.name);
        EXPECT_GE(category.clipartPresets.size(), 4u);
        // Shapes also holds the letter-like shapes the typography layouts put in place of letters.
        EXPECT_LE(category.clipartPresets.size(), 10u);
        // The width is read through the thumbnail next, so a missing one has to end the test here.
        ASSERT_TRUE(category.thumbnail) << "a category shows its first clipart";
        EXPECT_GT(category.thumbnail->width(), 0);
        for (const auto& clipart : category.clipartPresets)
            EXPECT_TRUE(clipart->hasAnyContentToPreview()) << clipart->tempFilePath().value_or("");
    }
}

TEST_F(ShippedClipart, EveryFileReadsIntoAClosedFiniteOutlineOfASensibleSize)
{
    const auto files = allShippedFiles();
    // An empty list would let the loop below pass without checking anything, so a minimum count
    // comes first.
    ASSERT_GE(files.size(), 20u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(file.ends_with(".mondrelClipart")) << "only clipart files lie in the category folders";
        const auto bytes = bytesOf(file);
        const platform::Path outline = MNPathClipartObject::outlineFromClipartFileData(bytes);
        // Nothing after this makes sense for an empty outline: it has no sub-paths and no box to
        // measure.
        ASSERT_FALSE(outline.isEmpty());

        // Every record was understood: one element per line, none skipped.
        const auto records = std::count(bytes.begin(), bytes.end(), '\r');
        // Each record ends in a carriage return, the last one included, so the two counts agree
        // only when no record was dropped. A file of 12 records with one unknown record would give
        // 12 against 11.
        EXPECT_EQ(static_cast<std::size_t>(records), outline.elementCount());
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 0) << "records end with a carriage return alone";

        // Closed sub-paths only (a fill never depends on an implied closing line), finite points.
        bool open = false, finite = true;
        std::size_t subpaths = 0;
        // The flag follows whether a sub-path is under way. A move that arrives while it is still
        // set means the sub-path before it had no close.
        for (const auto& element : outline.elements()) {
            if (element.type == PathElementType::Move) {
                EXPECT_FALSE(open) << "a sub-path is left open";
                open = true;
                ++subpaths;
            } else if (element.type == PathElementType::Close) {
                open = false;
            }
            // All three points are looked at whatever the element's type, so the ones a type does
            // not use have to be finite too.
            for (int i = 0; i < 3; ++i)
                finite = finite && std::isfinite(element.points[i].x) && std::isfinite(element.points[i].y);
        }
        // The last sub-path has no move after it to reveal a missing close, so it is checked once
        // the loop is over.
        EXPECT_FALSE(open);
        EXPECT_GE(subpaths, 1u);
        EXPECT_TRUE(finite);

        // The box starts at the origin and is neither a speck nor huge.
        const platform::Rect box = outline.boundingBox();
        EXPECT_NEAR(box.origin.x, 0, 1e-3);
        EXPECT_NEAR(box.origin.y, 0, 1e-3);
        // The shorter side guards against specks and the longer one against huge outlines. A
        // divider of 400 by 25 passes both.
        EXPECT_GE(std::min(box.size.width, box.size.height), 20);
        EXPECT_LE(std::max(box.size.width, box.size.height), 1000);

        // Our writer and reader keep the outline as read.
        const platform::Path again = HVPathsHelper::pathRefFromData(HVPathsHelper::pathDataFromPathRef(outline)).path();
        // The loop reads both outlines by the same index, so the counts must match before it
        // starts.
        ASSERT_EQ(again.elementCount(), outline.elementCount());
        for (std::size_t i = 0; i < again.elementCount(); ++i) {
            ASSERT_EQ(again.element(i).type, outline.element(i).type);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(again.element(i).points[k].x, outline.element(i).points[k].x, 1e-3);
                EXPECT_NEAR(again.element(i).points[k].y, outline.element(i).points[k].y, 1e-3);
            }
        }
    }
}

// Each closed sub-path as a polygon, every curve cut into eight straight pieces.
std::vector<std::vector<platform::Point>> flattenedSubpaths(const platform::Path& outline)
{
    // One polygon for each move. The path has to begin with a move, because the other elements add
    // to the last polygon and there is none before that.
    std::vector<std::vector<platform::Point>> polygons;
    // The end of the previous segment, which is where the next curve starts. A cubic stores its
    // two control points and its end, but not its start.
    platform::Point current;
    for (const auto& element : outline.elements()) {
        switch (element.type) {
        case PathElementType::Move:
            // The move opens a new polygon and then falls through, so that its point becomes the
            // first corner.
            polygons.emplace_back();
            [[fallthrough]];
        case PathElementType::Line:
            current = element.points[0];
            polygons.back().push_back(current);
            break;
        case PathElementType::Cubic:
            // Starts at 1 because the curve's start is already in the polygon. The last step has t
            // = 1 and gives the end point itself. Halfway, at i = 4, the four points weigh 1/8,
            // 3/8, 3/8 and 1/8.
            for (int i = 1; i <= 8; ++i) {
                const double t = i / 8.0, u = 1 - t;
                const auto& p = element.points;
                polygons.back().push_back(platform::Point(
                    u * u * u * current.x + 3 * u * u * t * p[0].x + 3 * u * t * t * p[1].x + t * t * t * p[2].x,
                    u * u * u * current.y + 3 * u * u * t * p[0].y + 3 * u * t * t * p[1].y + t * t * t * p[2].y));
            }
            current = element.points[2];
            break;
        case PathElementType::Quad:
            polygons.back().push_back(element.points[1]);
            current = element.points[1];
            break;
        // No point is added for the closing line. The caller joins the last corner to the first by
        // taking the index modulo the count.
        case PathElementType::Close:
            break;
        }
    }
    return polygons;
}

// True when the two segments cut through each other. Touching at an end or lying on one line does
// not count, since one of the products is then 0 and not below it.
bool segmentsCross(platform::Point a, platform::Point b, platform::Point c, platform::Point d)
{
    // Twice the signed area of the triangle p, q, r: positive when r lies to the left of the way
    // from p to q, negative to the right, 0 on the line.
    const auto side = [](platform::Point p, platform::Point q, platform::Point r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    // Both conditions are needed: a and b must lie on opposite sides of the line through c and d,
    // and the other way round. For (0,0)-(2,2) against (0,2)-(2,0) the sides are -4 and 4, then 4
    // and -4, so they cross. With one condition alone, a segment could miss the other and cross
    // only its extension.
    return side(c, d, a) * side(c, d, b) < 0 && side(a, b, c) * side(a, b, d) < 0;
}

TEST_F(ShippedClipart, NoOutlineCrossesItself)
{
    // A sub-path that crosses itself fills as slivers and knots, never as clean artwork.
    for (const std::string& file : allShippedFiles()) {
        SCOPED_TRACE(file);
        const auto polygons = flattenedSubpaths(MNPathClipartObject::outlineFromClipartFileData(bytesOf(file)));
        // Each sub-path is tested against itself alone. Crossings between two different sub-paths
        // are not counted.
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            const auto& p = polygons[k];
            const std::size_t n = p.size();
            std::size_t crossings = 0;
            // Edge i runs from corner i to the next one. Neighbouring edges share a corner and are
            // left out by starting at i + 2, and the first and last edges are neighbours too. With
            // four corners only the pairs 0-2 and 1-3 remain, and a triangle has none.
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = i + 2; j < n; ++j)
                    if (!(i == 0 && j == n - 1) && segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                        ++crossings;
            EXPECT_EQ(crossings, 0u) << "sub-path " << k;
        }
    }
}

TEST_F(ShippedClipart, TheFilesOtherFeaturesNameByHandAreThere)
{
    struct Named {
        const char* category;
        const char* name;
    };
    // The names have to match the files exactly, so renaming a clipart or moving it to another
    // category fails here.
    const Named named[] = {
        {"Ornaments", "553766C5-EFB6-46FD-AA07-7DFCF64C6D6F-23233-0002D621A14CD17C"},
        {"Splashes", "1D9DC0A8-200E-45ED-BCED-ACEAB53F49F9-97239-0000E7C35148B2C7"},
        {"Splashes", "14BBA54F-61E0-457E-8ACF-E2C1AA663174-97239-0000E7C2EEF40240"},
        {"Splashes", "F404D1E5-ABD6-4C5F-95B1-995AAEE05E9A-97239-0000E7C33D4BCE37"},
        {"Splashes", "C8BEC27B-0617-43E7-A96B-DE56363446EF-97239-0000E7C3843B001D"},
        {"Splashes", "C5359420-9A84-416E-A64F-B0D56D156590-97239-0000E7BF160A2154"},
    };
    // The paths are built from the library's own root, in the same folder and file layout the
    // manager lists.
    const std::string root = MNClipartManager::clipartPresetsPath();
    for (const Named& file : named) {
        SCOPED_TRACE(file.name);
        const std::string path = platform::FileSystem::appendingPathComponent(
            platform::FileSystem::appendingPathComponent(root, file.category), std::string(file.name) + ".mondrelClipart");
        const auto objects = MNClipartManager::objectsForClipartFile(path);
        // One file must give exactly one object. The next line takes the first, which would not
        // exist in an empty list.
        ASSERT_EQ(objects.size(), 1u);
        const auto outline = objects.front()->pathRef();
        // Both the presence of the outline and its content are checked before its box is measured.
        ASSERT_TRUE(outline && !outline->isEmpty()) << "read from inside the library";
        const platform::Size size = outline->boundingBox().size;
        // The ornament has to be more than four times as wide as high. A splash is measured both
        // ways round: 100 by 150 and 150 by 100 both give 1.5 and pass.
        if (std::string(file.category) == "Ornaments")
            EXPECT_GT(size.width, 4 * size.height) << "a divider placed under a name is wide and flat";
        else
            EXPECT_LT(std::max(size.width / size.height, size.height / size.width), 2.0)
                << "a splash is about as high as wide, so it can be turned any way behind a name";
    }
}

TEST_F(ShippedClipart, EveryClipartDrawnOnACanvasForALook)
{
    // The side of one square cell. The clipart gets the inner 120, with a margin of 15 on each
    // side so that neighbours stay apart.
    constexpr double kCell = 150;
    const auto categories = MNClipartManager::allAvailableClipartsAsMNObjects();
    // The fullest category sets the width of the sheet, and shorter rows leave their last cells
    // blank.
    std::size_t columns = 0;
    for (const auto& category : categories)
        columns = std::max(columns, category.clipartPresets.size());
    ASSERT_GT(columns, 0u);
    filltest::Canvas canvas(platform::Size(kCell * columns, kCell * categories.size()));
    std::vector<std::shared_ptr<MNPathClipartObject>> placed;
    for (std::size_t row = 0; row < categories.size(); ++row)
        for (std::size_t column = 0; column < categories[row].clipartPresets.size(); ++column) {
            const auto& preset = categories[row].clipartPresets[column];
            auto clipart = std::make_shared<MNPathClipartObject>();
            // Each clipart is loaded again from its file into an object belonging to this canvas.
            // The preset from the category list only supplies the path.
            clipart->initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(
                canvas.container, preset->tempFilePath(), std::nullopt);
            // The first category on top; the canvas's y runs up.
            const double top = kCell * (categories.size() - row);
            // The transform gives the box its size of 120 by 120 and its lower left corner. With
            // six categories, row 0 has its top at 900, so its box runs from y = 765 to 885, and
            // column 1 runs from x = 165 to 285.
            clipart->setMaskTransform(platform::AffineTransform(kCell - 30, 0, 0, kCell - 30, kCell * column + 15, top - kCell + 15));
            canvas.container->addObject(clipart);
            placed.push_back(clipart);
        }
    const platform::Image picture = picturetest::renderCanvas(canvas.container, 0, 1);
    // The pixels are read directly further down, so a picture that was not made has to stop the
    // test.
    ASSERT_FALSE(picture.isNull());
    picturetest::writeForALook(picture, mondrel::test::picturePath("mondrel-shipped-clipart.png"));

    // Each clipart puts ink into its own cell: at least a twentieth of the box it is fitted into
    // (a thin divider covers little of a square).
    for (std::size_t row = 0; row < categories.size(); ++row)
        for (std::size_t column = 0; column < categories[row].clipartPresets.size(); ++column) {
            const platform::Size size = categories[row].clipartPresets[column]->pathRef()->boundingBox().size;
            const double side = kCell - 30;
            // The area left when the outline keeps its proportions inside the square. An outline
            // of 200 by 50 covers 120 * 120 * 50 / 200 = 3600, so more than 180 pixels must be
            // inked.
            const double fitted = side * side * std::min(size.width, size.height) / std::max(size.width, size.height);
            int inked = 0;
            // Picture rows are counted from the top, so the first category starts at y = 0 here
            // although it was placed at the highest y of the canvas.
            for (int y = int(row * kCell); y < int((row + 1) * kCell); ++y) {
                // Rows are stepped by the picture's own row length, which may be more than four
                // bytes for each pixel across.
                const std::uint8_t* line = picture.data() + y * picture.bytesPerRow();
                // A pixel counts as inked when the last of its four bytes is above 128, so faint
                // edge pixels are left out.
                for (int x = int(column * kCell); x < int((column + 1) * kCell); ++x)
                    inked += line[4 * x + 3] > 128;
            }
            EXPECT_GT(inked, fitted / 20) << categories[row].nameKey << " " << column;
        }
}

} // namespace
