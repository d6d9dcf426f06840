// Importing SVG drawings into a canvas: one fitted, centred group per import, one undo step,
// definitions and reuse, and drawings that are broken or hostile.

#include "ExportTestSupport.h"
#include "SVGImportTestSupport.h"
#include "support/SourceTree.h"

#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cstdint>
#include <ctime>
#include <sstream>

using namespace svgimporttest;

namespace {

// Collects log messages for as long as it lives, then gives the log back to its former sink. The
// sink holds a pointer to this object, so it must stay where it was made; the tests keep it as a
// local variable.
class LogCapture {
public:
    LogCapture()
    {
        // setSink returns the sink it replaces, which is kept for the destructor.
        m_previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view message) {
            // The message comes as a view, so its text is copied into a string that stays valid
            // after the call.
            lines.emplace_back(message);
        });
    }
    ~LogCapture() { HelperLog::setSink(m_previous); }
    // Matches any part of a message, so the tests need not repeat whole log lines.
    bool contains(std::string_view text) const
    {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    HelperLog::Sink m_previous;
};

// Gives each test a fresh 500 x 500 canvas with an undo manager of its own, and one import() that
// runs an importer from start to teardown. The figures of the latest import are kept beside the
// canvas.
class SVGImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas = MNObjectsContainer::create();
        canvas->setSize(platform::Size(500, 500));
        undo = platform::UndoManager::create();
        // Changes are not gathered by event, as no event loop runs here. The single undo step that
        // a test expects therefore has to come from the import itself.
        undo->setGroupsByEvent(false);
        // Attached after the size is set, so that preparing the canvas leaves nothing to undo. The
        // undo test relies on this when it expects an empty stack after one step.
        canvas->setUndoManager(undo);
    }
    void TearDown() override { canvas->teardown(); undo->removeAllActions(); }

    // Returns the import's error, or nothing on success, so ASSERT_FALSE(import(...)) reads as "it
    // worked". Each call uses a new importer on the same canvas, and the drawings add up. The file
    // address is optional and can give the group its name.
    std::optional<platform::Error> import(const std::string& text, std::optional<std::string> fileURL = std::nullopt)
    {
        auto importer = MNSVGImporter::importerWithDataAndObjectsContainer(bytesOf(text), canvas, std::move(fileURL));
        auto error = importer->import();
        // The figures are taken before the importer is torn down, and on failure too, so they
        // belong to the latest call whatever came of it.
        lastScale = importer->lastFinalScale();
        createdObjects = importer->createdObjectCount();
        importer->teardown();
        return error;
    }
    // The topmost object, since an import adds its group at the end. Null when the canvas is empty
    // or the last object is no group, which callers check before using it.
    std::shared_ptr<MNGroupObject> lastGroup() const
    {
        return canvas->objects().empty() ? nullptr : std::dynamic_pointer_cast<MNGroupObject>(canvas->objects().back());
    }

    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<platform::UndoManager> undo;
    double lastScale = 0;
    std::size_t createdObjects = 0;
};

} // namespace

TEST_F(SVGImport, ADrawingArrivesAsOneGroupFittedToThreeQuartersAndCentred)
{
    ASSERT_FALSE(import("<svg id='badge'><rect x='0' y='0' width='10' height='10' fill='red'/>"
                        "<circle cx='5' cy='5' r='2' fill='blue'/></svg>"));
    ASSERT_EQ(canvas->objects().size(), 1u);
    auto group = lastGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->userName(), "badge");
    EXPECT_EQ(group->subObjects().size(), 2u);
    // Three quarters of the canvas over the size of the drawing: 0.75 * 500 / 10 = 37.5.
    EXPECT_DOUBLE_EQ(lastScale, 37.5);
    const platform::Rect r = group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // 10 * 37.5 = 375, which leaves (500 - 375) / 2 = 62.5 on each side.
    EXPECT_NEAR(r.size.width, 375, 1e-6);
    EXPECT_NEAR(r.size.height, 375, 1e-6);
    EXPECT_NEAR(r.origin.x, 62.5, 1e-6);
    EXPECT_NEAR(r.origin.y, 62.5, 1e-6);
    // Turned into the canvas's upward y: the rectangle's top edge (y 0 in SVG) is now on top.
    auto rect = group->subObjects()[0];
    const platform::Rect top = rect->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The rectangle is as high as the drawing, so its upper edge lies at 62.5 + 375 = 437.5.
    EXPECT_NEAR(top.origin.y + top.size.height, 437.5, 1e-6);

    // A second import adds a second group above the first.
    ASSERT_FALSE(import("<svg><rect width='10' height='20'/></svg>", "/somewhere/Logo.svg"));
    ASSERT_EQ(canvas->objects().size(), 2u);
    // Without an id on the root the name comes from the file, less its folder and ending. With
    // neither, as in the next import, the group has no name.
    EXPECT_EQ(lastGroup()->userName(), "Logo");
    ASSERT_FALSE(import("<svg><rect width='10' height='20'/></svg>"));
    EXPECT_EQ(lastGroup()->userName(), std::nullopt);
}

TEST_F(SVGImport, UndoRemovesAnImportInOneStepAndRedoBringsItBack)
{
    // A nested group with a fill and a stroke, so that the import makes several objects and
    // filters. One undo has to take back all of them.
    ASSERT_FALSE(import("<svg><g><rect width='10' height='10' fill='red' stroke='blue'/></g></svg>"));
    ASSERT_EQ(canvas->objects().size(), 1u);
    // Remembered now, because the group leaves the canvas with the undo and the redo has to put it
    // back at the same place and size.
    const platform::Rect placed = lastGroup()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    undo->undo();
    EXPECT_TRUE(canvas->objects().empty());
    // Nothing may be left to undo: a change recorded outside the import's step would still be
    // waiting here.
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    ASSERT_EQ(canvas->objects().size(), 1u);
    const platform::Rect again = lastGroup()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(again.origin.x, placed.origin.x, 1e-6);
    EXPECT_NEAR(again.size.width, placed.size.width, 1e-6);
}

// Writes the canvas, reads it back and writes it again. A value that was written but lost or
// altered on reading makes the second archive differ from the first, without comparing the objects
// one by one. The drawing mixes a gradient, corner radius, border, line and stroked ellipse to
// reach many kinds of data.
TEST_F(SVGImport, AnImportedDrawingArchivesAndReadsBackEqual)
{
    ASSERT_FALSE(import(R"svg(<svg id="card"><defs><linearGradient id="g"><stop offset="0" stop-color="red"/>
        <stop offset="1" stop-color="blue"/></linearGradient></defs>
        <g><rect width="10" height="10" rx="2" fill="url(#g)" stroke="black"/><line x2="10" y2="10" stroke="red"/></g>
        <ellipse cx="5" cy="5" rx="3" ry="2" fill="none" stroke="green" stroke-width="2"/></svg>)svg"));
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(canvas)));
    ASSERT_TRUE(bytes);
    // Names the class that the root of the archive is expected to be.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNObjectsContainer"});
    ASSERT_TRUE(read) << read.error().description();
    auto reread = std::dynamic_pointer_cast<MNObjectsContainer>(read->asObject());
    ASSERT_TRUE(reread);
    auto again = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(reread)));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes);
    // The copy is torn down here, as the fixture only knows its own canvas.
    reread->teardown();
}

TEST_F(SVGImport, DocumentStructure)
{
    LogCapture log;
    // Not a drawing of ours, or an empty one: nothing, and no error.
    for (const char* text : {"<html><rect width='1' height='1'/></html>",
                             "<svg:svg xmlns:svg='http://www.w3.org/2000/svg'><svg:rect width='1' height='1'/></svg:svg>",
                             "<svg/>", "<svg><title>t</title><desc/><metadata/></svg>"}) {
        EXPECT_FALSE(import(text)) << text;
        EXPECT_TRUE(canvas->objects().empty()) << text;
    }
    // An element the importer has no use for is logged and passed over; it does not fail the
    // import.
    EXPECT_TRUE(log.contains("Unknown SVG Tag: title"));

    // Every child of a switch; shapes in defs only through use, each an independent moved copy;
    // a use of an element that comes later finds nothing.
    ASSERT_FALSE(import(R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink">
      <defs><rect id="tile" width="10" height="10" fill="red"/></defs>
      <use xlink:href="#later"/>
      <switch><rect width="1" height="1"/><circle r="1"/></switch>
      <use xlink:href="#tile" x="20"/>
      <use href="#tile" x="40" y="5"/>
      <rect id="later" width="1" height="1"/>
    </svg>)svg"));
    auto group = lastGroup();
    // Two from the switch, one for each use of the tile, and "later" itself. The use that comes
    // before "later" adds nothing, and the rectangle in defs is not counted on its own.
    ASSERT_EQ(group->subObjects().size(), 5u);
    EXPECT_TRUE(log.contains("Use Object reference not found: later"));
    // Members 0 and 1 are the shapes of the switch, so the two copies of the tile stand at 2 and
    // 3.
    auto first = std::dynamic_pointer_cast<MNRectObject>(group->subObjects()[2]);
    auto second = std::dynamic_pointer_cast<MNRectObject>(group->subObjects()[3]);
    ASSERT_TRUE(first && second);
    // Two objects, not one shared by both places; otherwise moving one copy would move the other.
    EXPECT_NE(first, second);
    EXPECT_EQ(filtersOf<MNFillWithColorFilter>(first).size(), 1u);
    const auto a = first->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    const auto b = second->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The copies lie 40 - 20 = 20 apart in the drawing, which the fit multiplies by the scale.
    EXPECT_NEAR(b.origin.x - a.origin.x, 20 * lastScale, 1e-6);

    // Malformed XML: the parser's error, and the canvas as it was.
    const std::size_t before = canvas->objects().size();
    // The rect is never closed, so the end tag of svg does not match the element that is open.
    auto error = import("<svg><rect width='1' height='1'></svg>");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "XMLParser");
    EXPECT_FALSE(error->localizedDescription.empty());
    EXPECT_EQ(canvas->objects().size(), before);
}

TEST_F(SVGImport, BrokenDrawingsGiveAClearErrorAndLeaveTheCanvasAlone)
{
    ASSERT_FALSE(import("<svg><rect width='1' height='1'/></svg>"));
    // A copy of the list, not a reference to it. Comparing it later checks that the same objects,
    // by pointer, stand in the same order, and not merely that the number is right.
    const auto kept = canvas->objects();
    // Each text fails in the XML itself. The binary case gives its length of 11, because a string
    // made from the literal alone would end at the first zero byte.
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"empty file", ""},
        {"not XML", "just some words"},
        {"cut off", "<svg><rect width='1' height='1'/"},
        {"mismatched tags", "<svg><g></svg></g>"},
        {"two roots", "<svg/><svg/>"},
        {"bad attribute", "<svg><rect width=1/></svg>"},
        {"undefined entity", "<svg><text>&nope;</text></svg>"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
    };
    for (const auto& [why, text] : broken) {
        auto error = import(text);
        ASSERT_TRUE(error) << why;
        EXPECT_FALSE(error->localizedDescription.empty()) << why;
        EXPECT_EQ(canvas->objects(), kept) << why;
    }
}

// Each case may be refused or imported in part; the test does not ask which. It holds the import
// to three bounds: processor time, objects in the resulting group, and objects made along the way.
TEST_F(SVGImport, HostileDrawingsImportWhatTheyMayWithinBoundedTimeAndMemory)
{
    LogCapture log;
    // The maximum is for everything inside the imported group, counted through all levels.
    struct Case {
        const char* why;
        std::string text;
        std::size_t maximumObjects;
    };
    std::string deep = "<svg>";
    // 150 levels are opened and later closed again, so the XML is well formed and the importer's
    // own nesting limit is what has to stop it.
    for (int i = 0; i < 150; ++i)
        deep += "<g>";
    deep += "<rect width='1' height='1'/>";
    for (int i = 0; i < 150; ++i)
        deep += "</g>";
    deep += "</svg>";

    // Each level holds two copies of the level below: 2^40 rectangles if nothing stopped it.
    std::string bomb = "<svg><defs><rect id='l0' width='1' height='1'/>";
    // Level 1 draws two rectangles, level 2 four, level 3 eight: the text grows by one short line
    // a level while the drawing doubles.
    for (int i = 1; i <= 40; ++i)
        bomb += "<g id='l" + std::to_string(i) + "'><use href='#l" + std::to_string(i - 1) + "'/><use href='#l" +
                std::to_string(i - 1) + "'/></g>";
    bomb += "</defs><use href='#l40'/></svg>";

    // A PNG header claiming 20000 x 20000 pixels.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // At four bytes a pixel the claimed size would take 1.6 billion bytes, from a file of a few
    // dozen. The image object may still arrive, hence the limit of 1 for this case.
    const std::string huge = "<svg><image width='10' height='10' href='data:image/png;base64," +
                             platform::base64EncodedString(png) + "'/></svg>";

    // In the entity expansion each name stands for ten of the one before, so the id would grow
    // from 10 to 10,000 characters. The external references allow one object: the image element,
    // as neither use names anything in the drawing.
    const std::vector<Case> cases = {
        {"nesting deeper than the limit", deep, 101},
        {"a use bomb", bomb, MNSVGImporter::kMaximumCreatedObjects},
        // Three copies a level, nineteen levels: the fuzzer's find, too slow to be one of its seeds.
        {"a chain of uses", exporttest::textOf(exporttest::readBytes(std::string(MONDREL_FIXTURES_DIR) + "/svg/hostile-use-chain.svg")),
         MNSVGImporter::kMaximumCreatedObjects},
        {"a huge embedded picture", huge, 1},
        {"an external entity", R"svg(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY x SYSTEM "file:///etc/passwd">]>
                                  <svg><text>&x;</text><rect width="1" height="1"/></svg>)svg", 2},
        {"an entity expansion", R"svg(<!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
                                  <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>
                                  <svg><rect id="&d;" width="1" height="1"/></svg>)svg", 1},
        {"external references", R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink">
                                  <use xlink:href="other.svg#shape"/><use href="http://example.invalid/x.svg#a"/>
                                  <image width="5" height="5" href="file:///etc/hostname"/></svg>)svg", 1},
        {"numbers beyond reason", "<svg><rect x='1e308' width='nan' height='inf'/><circle r='-1e30'/></svg>", 2},
    };
    for (const Case& c : cases) {
        // All cases share one canvas, so the number beforehand tells whether this one added a
        // group.
        const std::size_t before = canvas->objects().size();
        // The bound is on the processor time the import takes, which a busy machine does not
        // stretch as it stretches the wall clock (under the thread checker at load 150 the use bomb
        // took six minutes of wall time). A hang shows as a time-out, not as this figure; the
        // sanitizers slow every import several times over.
        const std::clock_t start = std::clock();
        auto error = import(c.text);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(seconds, 300) << c.why;
#else
        EXPECT_LT(seconds, 60) << c.why;
#endif
        // Only then is the last group the one from this case. After an error, or an import that
        // added nothing, it would be a group from an earlier case.
        if (!error && canvas->objects().size() > before) {
            auto group = lastGroup();
            EXPECT_LE(static_cast<std::size_t>(group->recursiveCountOfAllSubObjects()), c.maximumObjects) << c.why;
        }
        // Checked for failed imports too. This figure counts the work done and not what reached
        // the canvas, so objects made and dropped again are held to the limit as well.
        EXPECT_LE(createdObjects, MNSVGImporter::kMaximumCreatedObjects) << c.why;
    }
    // The bounds above would also hold if the cases had failed for some other reason. These
    // messages show that the nesting limit and the object limit were really reached.
    EXPECT_TRUE(log.contains("nested deeper"));
    EXPECT_TRUE(log.contains("stops making objects"));
}
