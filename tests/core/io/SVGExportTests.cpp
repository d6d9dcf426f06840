// SVG export read back as a parsed tree: the document's size and its flipping group, the
// background, paths painted by their fills, pictures for what has no single path, underlays of
// anti-aliasing groups, definition ids; the job's refusals and errors; and Qt's SVG renderer
// drawing the file like our PNG export.

#include "ExportTestSupport.h"

#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNSVGExportControllerJob.h"
#include "core/paint/MNGradient.h"
#include "core/compositor/MNCompositor.h"

#include "platform/xml/XMLElement.h"
#include "tests/support/TestOutput.h"

#include <fmt/format.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace exporttest;

namespace {

using platform::XMLElement;

// Looks at direct children only, so a path inside the definitions or a nested group is not found;
// allNamed searches the whole tree.
std::vector<XMLElement> childrenNamed(const XMLElement& element, const std::string& name)
{
    std::vector<XMLElement> found;
    for (const auto& child : element.childElements())
        if (child.name() == name)
            found.push_back(child);
    return found;
}

// Walks depth first, parent before children, so the result follows the order of the start tags in
// the text. Tests compare fills and paths in that order, which in SVG is also the order of
// painting.
void collectAll(const XMLElement& element, std::vector<XMLElement>& all)
{
    all.push_back(element);
    for (const auto& child : element.childElements())
        collectAll(child, all);
}

// Includes the root itself and elements inside definitions, such as the path of a clipPath. A test
// that wants only painted elements narrows the search first, for example by starting from
// flipGroup.
std::vector<XMLElement> allNamed(const XMLElement& root, const std::string& name)
{
    std::vector<XMLElement> all;
    collectAll(root, all);
    std::vector<XMLElement> found;
    for (const auto& element : all)
        if (element.name() == name)
            found.push_back(element);
    return found;
}

std::string attr(const XMLElement& element, const char* name) { return element.attributeForName(name).value_or("<none>"); }

// Every "id" of the document, each once.
void expectUniqueIds(const XMLElement& root)
{
    std::vector<XMLElement> all;
    collectAll(root, all);
    // insert() answers false in its second member when the id is already in the set, so every
    // repeat is reported with its name. Elements without an id are passed over.
    std::set<std::string> ids;
    for (const auto& element : all)
        if (auto id = element.attributeForName("id")) {
            EXPECT_TRUE(ids.insert(*id).second) << "id " << *id << " twice";
        }
}

// The flipping group: the last child of the root.
XMLElement flipGroup(const XMLElement& root)
{
    // Definitions come before the group when there are any, so the group is taken from the end and
    // not by a fixed index.
    const auto children = root.childElements();
    EXPECT_FALSE(children.empty());
    return children.back();
}

// Appends the gradient behind the filters the object already has. The colour components are passed
// on as they are, so both colours must already have red, green, blue and alpha in that order.
std::shared_ptr<MNFillWithGradientFilter> addLinearGradient(const std::shared_ptr<MNBaseObject>& object, platform::Color from,
                                                            platform::Color to)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    fill->setEnabled(true);
    fill->setGradient(MNGradient::createWithStartAndEnd(float(from.components[0]), float(from.components[1]),
                                                        float(from.components[2]), float(from.components[3]),
                                                        float(to.components[0]), float(to.components[1]),
                                                        float(to.components[2]), float(to.components[3])));
    // auto makes a copy of the list, so the new fill takes effect only through setFilters().
    auto filters = object->filterCollection()->filters();
    filters.push_back(fill);
    object->filterCollection()->setFilters(filters);
    return fill;
}

// exportText runs a job and answers its text; exportTree parses that text and checks the ids on
// the way. The caller creates the job and sets its options beforehand, and the job's output path
// is what TearDown deletes.
class SVGExport : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs after a failed ASSERT as well, so exported files do not pile up. remove_all also
        // accepts a path that is already gone.
        for (const auto& path : m_remove)
            fs::remove_all(path);
    }
    // Exports with the job and answers the file's text (the file is removed after the test).
    std::string exportText(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNSVGExportControllerJob>& job)
    {
        const RunResult result = exportJob(document, job);
        EXPECT_FALSE(result.error) << (result.error ? result.error->description() : "");
        // Noted before the file is read, so it is removed even when the rest of the test stops
        // early.
        m_remove.push_back(job->temporaryURLToSaveExecuteWithDocumentResultTo());
        return textOf(readBytes(job->temporaryURLToSaveExecuteWithDocumentResultTo()));
    }
    XMLElement exportTree(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNSVGExportControllerJob>& job)
    {
        const std::string text = exportText(document, job);
        auto root = XMLElement::rootElementOfDocumentWithString(text);
        EXPECT_TRUE(root) << text.substr(0, 400);
        // ASSERT cannot be used in a helper that returns a value. After a parse error, which is
        // reported above, the caller gets an empty element named "none" to go on with.
        if (!root)
            return XMLElement::elementWithNameAndAttributes("none", {});
        expectUniqueIds(*root);
        return *root;
    }
    std::vector<std::string> m_remove;
    TemporaryFolder folder;
};

std::shared_ptr<MNDocument> documentOfSize(platform::Size size)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(size);
    return document;
}

} // namespace

// SVG applies the transform from right to left: first the shift by the canvas height, then the
// scale with its negative y. For 300 x 200 at zoom 2 the canvas's top left corner (0, 200) lands
// at (0, 0), and its origin (0, 0) at (0, 400), the bottom of the picture.
TEST_F(SVGExport, TheDocumentIsTheCanvasTimesTheZoomAndItsGroupFlipsIntoCanvasPoints)
{
    struct Case {
        platform::Size canvas;
        double zoom;
        const char* width;
        const char* height;
        const char* viewBox;
        const char* transform;
    };
    // The size is multiplied by the zoom first and cut to a whole number afterwards: 101 * 1.5 =
    // 151.5 gives 151. The transform keeps the zoom of 1.5 and the canvas height of 101.
    const Case cases[] = {
        {{300, 200}, 2, "600", "400", "0 0 600 400", "scale(2.000000,-2.000000) translate(0,-200)"},
        // The fraction stays out of the size.
        {{100.7, 50}, 1, "100", "50", "0 0 100 50", "scale(1.000000,-1.000000) translate(0,-50)"},
        {{101, 101}, 1.5, "151", "151", "0 0 151 151", "scale(1.500000,-1.500000) translate(0,-101)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewBox);
        auto document = documentOfSize(c.canvas);
        shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(10, 10, 20, 20), platform::Color::rgb(1, 0, 0));
        auto job = MNSVGExportControllerJob::create();
        job->setZoomFactor(c.zoom);
        const XMLElement root = exportTree(document, job);
        EXPECT_EQ(root.name(), "svg");
        EXPECT_EQ(attr(root, "width"), c.width);
        EXPECT_EQ(attr(root, "height"), c.height);
        EXPECT_EQ(attr(root, "viewBox"), c.viewBox);
        EXPECT_EQ(attr(root, "version"), "1.1");
        EXPECT_EQ(attr(root, "baseProfile"), "full");
        EXPECT_EQ(attr(flipGroup(root), "transform"), c.transform);
        document->teardown();
    }

    // The text itself: a standalone UTF-8 declaration and the SVG 1.1 document type.
    auto document = documentOfSize({40, 30});
    auto job = MNSVGExportControllerJob::create();
    // Mode 0 leaves out the background rectangle, so the flipping group checked below can be
    // empty.
    job->setBackgroundColorMode(0);
    const std::string text = exportText(document, job);
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // the declaration; the find() calls below accept their text anywhere.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">"),
              std::string::npos);
    EXPECT_NE(text.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(text.find("xmlns:xlink=\"http://www.w3.org/1999/xlink\""), std::string::npos);
    // Without visible planes: only the empty flipping group, no definitions.
    const auto root = XMLElement::rootElementOfDocumentWithString(text);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childElements().size(), 1u);
    EXPECT_EQ(root->childElements().front().name(), "g");
    EXPECT_TRUE(root->childElements().front().childElements().empty());
    document->teardown();
}

// Shapes are written as paths, even a rectangle object, so a "rect" element in the group can only
// be the background colour. The cases switch the colour and the background objects separately, to
// show that neither setting affects the other.
TEST_F(SVGExport, ABackgroundColourIsARectangleUnderEverythingAndBackgroundObjectsCanBeLeftOut)
{
    auto document = documentOfSize({120, 80});
    auto canvas = document->primaryObjectsContainer();
    canvas->setBackgroundColor(platform::Color::rgb(0.2, 0.4, 0.6));
    auto background = MNBackgroundObject::create(canvas);
    canvas->addObject(background);
    addFill(background, platform::Color::rgb(0, 1, 0));
    shape<MNRectObject>(canvas, platform::Rect(10, 10, 30, 30), platform::Color::rgb(1, 0, 0));

    struct Case {
        std::int32_t backgroundMode;
        bool backgroundObjects;
        bool rect;
        std::vector<std::string> fills;
    };
    // The order of the fills counts too: the green background object comes before the red shape
    // and so is painted beneath it.
    const Case cases[] = {
        {1, true, true, {"#00ff00", "#ff0000"}},
        {0, true, false, {"#00ff00", "#ff0000"}},
        {1, false, true, {"#ff0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.backgroundMode << " " << c.backgroundObjects);
        auto job = MNSVGExportControllerJob::create();
        job->setBackgroundColorMode(c.backgroundMode);
        job->setShowBackgroundObjects(c.backgroundObjects);
        const XMLElement group = flipGroup(exportTree(document, job));
        const auto children = group.childElements();
        ASSERT_FALSE(children.empty());
        EXPECT_EQ(children.front().name() == "rect", c.rect);
        EXPECT_EQ(allNamed(group, "rect").size(), c.rect ? 1u : 0u);
        if (c.rect) {
            // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. The rectangle has the size of the
            // canvas and no x, which SVG reads as 0.
            EXPECT_EQ(attr(children.front(), "style"), "fill:rgb(51,102,153)");
            EXPECT_EQ(attr(children.front(), "width"), "120");
            EXPECT_EQ(attr(children.front(), "height"), "80");
            EXPECT_FALSE(children.front().hasAttribute("x"));
        }
        std::vector<std::string> fills;
        for (const auto& path : allNamed(group, "path"))
            fills.push_back(attr(path, "fill"));
        EXPECT_EQ(fills, c.fills);
    }
    document->teardown();
}

// The colour goes into "fill" without its alpha. The fill's alpha and the object's opacity are
// multiplied into the single "opacity", as in 0.8 * 0.5 = 0.400000.
TEST_F(SVGExport, AShapeWithOneColourFillIsOnePathWithItsOpacityAndBlendMode)
{
    struct Case {
        std::int32_t blendMode;
        float objectOpacity;
        double alpha;
        const char* opacity;
        // No value means the attribute must be missing; an empty string means it must be there
        // without content.
        std::optional<std::string> style;
    };
    const Case cases[] = {
        {0, 1.0f, 1.0, "1.000000", std::nullopt},
        {0, 1.0f, 0.5, "0.500000", std::nullopt},
        {0, 0.8f, 0.5, "0.400000", std::nullopt},
        // A mode CSS has no word for still says that it blends.
        {4, 1.0f, 1.0, "1.000000", std::string()},
        {1, 1.0f, 1.0, "1.000000", std::string("mix-blend-mode:multiply;")},
        {27, 1.0f, 1.0, "1.000000", std::string("mix-blend-mode:plus-lighter;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blendMode << " " << c.objectOpacity << " " << c.alpha);
        auto document = documentOfSize({100, 60});
        auto rect = shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(10, 20, 30, 25),
                                        platform::Color::rgb(1, 0.5, 0, c.alpha));
        rect->setBlendMode(c.blendMode);
        rect->setOpacity(c.objectOpacity);
        auto job = MNSVGExportControllerJob::create();
        job->setBackgroundColorMode(0);
        const XMLElement root = exportTree(document, job);
        // A plain colour needs no definition, so the whole defs element stays away.
        EXPECT_TRUE(childrenNamed(root, "defs").empty());
        const auto paths = allNamed(root, "path");
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_TRUE(allNamed(root, "image").empty());
        const XMLElement& path = paths.front();
        // 0.5 * 255 is 127.5 and is cut to 127, the 7f in the expected colour.
        EXPECT_EQ(attr(path, "fill"), "#ff7f00");
        EXPECT_EQ(attr(path, "opacity"), c.opacity);
        // Compares the optional itself, since a missing and an empty style are different results
        // here.
        EXPECT_EQ(path.attributeForName("style"), c.style);
        EXPECT_EQ(attr(path, "d").rfind("M ", 0), 0u);
        // Plane-local path data moved to the plane's place in canvas points.
        EXPECT_EQ(attr(path, "transform").rfind("scale(1.000000,1.000000) translate(", 0), 0u);
        document->teardown();
    }
}

// A path has room for one fill only. Two stacked paths would also blend their anti-aliased edges
// twice, so the expected result is one embedded PNG in which both fills are already combined.
TEST_F(SVGExport, TwoFillsOnOneShapeBecomeOnePictureNeverTwoPaths)
{
    auto document = documentOfSize({100, 60});
    auto rect = shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(10, 20, 30, 20),
                                    platform::Color::rgb(1, 0, 0));
    addFill(rect, platform::Color::rgb(0, 0, 1, 0.5));
    auto job = MNSVGExportControllerJob::create();
    job->setBackgroundColorMode(0);
    const XMLElement root = exportTree(document, job);
    EXPECT_TRUE(allNamed(root, "path").empty());
    const auto images = allNamed(root, "image");
    ASSERT_EQ(images.size(), 1u);
    const std::string href = attr(images.front(), "xlink:href");
    const std::string prefix = "data:image/png;base64,";
    ASSERT_EQ(href.rfind(prefix, 0), 0u);
    // The base64 data has to be one unbroken line. What follows the prefix is decoded below, so
    // the pixels checked are those a reader of the file would get.
    EXPECT_EQ(href.find('\n'), std::string::npos);
    const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(href.substr(prefix.size())));
    const platform::Image picture =
        HVImageHelper::createImageRefFromPNGData(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_FALSE(picture.isNull());
    // The plane is a point larger than the shape on every side (room for its anti-aliased edge):
    // 32 x 22 points from (9, 9), its top edge at 31 + 9.
    EXPECT_EQ(picture.width(), 32);
    EXPECT_EQ(picture.height(), 22);
    // Blue at half over red.
    const Pixel middle = pixelAt(picture, 16, 11);
    // Half blue over opaque red leaves about 127.5 in both channels; the tolerance of 8 allows for
    // rounding in blending and in the PNG.
    EXPECT_TRUE(near(middle, 128, 0, 127, 8)) << middle.r << " " << middle.g << " " << middle.b;
    // The corner lies in the extra point around the shape, so it must be fully transparent.
    EXPECT_EQ(pixelAt(picture, 0, 0).a, 0);
    EXPECT_EQ(attr(images.front(), "width"), "32.000000");
    EXPECT_EQ(attr(images.front(), "height"), "22.000000");
    // The rectangle covers y 20 to 40 and its plane 19 to 41. Picture rows run downwards while y
    // points up in the surrounding group, so the picture is placed at its top edge, 19 + 22 = 41,
    // and flipped once more to stand upright.
    EXPECT_EQ(attr(images.front(), "transform"), "translate(9.000000,41.000000) scale(1,-1)");
    EXPECT_EQ(attr(images.front(), "opacity"), "1.000000");
    document->teardown();
}

// Each shape must refer to its own gradient: the test pairs the i-th definition with the i-th path
// through the id, then exports again to see that the ids do not depend on the run.
TEST_F(SVGExport, GradientsAreDefinedOnceEachUnderIdsNumberedPerDocument)
{
    auto document = documentOfSize({200, 100});
    auto canvas = document->primaryObjectsContainer();
    std::vector<std::shared_ptr<MNRectObject>> rects;
    for (int i = 0; i < 3; ++i) {
        // Built by hand and not with shape<>(), which brings a colour fill; with the gradient as a
        // second fill the shape would become a picture instead of a path.
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setMaskTransform(platform::transformConcat(platform::transformMakeScale(40, 40),
                                                         platform::transformMakeTranslation(10 + 60 * i, 30)));
        addLinearGradient(rect, platform::Color::rgb(1, 0, 0), platform::Color::rgb(0, 0, 1));
        canvas->addObject(rect);
        rects.push_back(rect);
    }
    auto job = MNSVGExportControllerJob::create();
    job->setBackgroundColorMode(0);
    const std::string first = exportText(document, job);
    const auto root = XMLElement::rootElementOfDocumentWithString(first);
    ASSERT_TRUE(root);
    expectUniqueIds(*root);
    const auto defs = childrenNamed(*root, "defs");
    // One defs element holds the gradients of all shapes, in the order in which the paths use
    // them.
    ASSERT_EQ(defs.size(), 1u);
    const auto gradients = childrenNamed(defs.front(), "linearGradient");
    ASSERT_EQ(gradients.size(), 3u);
    const auto paths = allNamed(*root, "path");
    ASSERT_EQ(paths.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The ids run g1_1, g2_2, g3_3: both numbers rise together in this document.
        const std::string id = fmt::format("g{}_{}", i + 1, i + 1);
        EXPECT_EQ(attr(gradients[i], "id"), id);
        EXPECT_EQ(attr(paths[i], "fill"), "url(#" + id + ")");
        EXPECT_EQ(childrenNamed(gradients[i], "stop").size(), 2u);
    }
    // Numbers, not memory: a second export of the same canvas writes the same text.
    auto again = MNSVGExportControllerJob::create();
    again->setBackgroundColorMode(0);
    // Equal text means the numbering starts over with each export; a counter running on across
    // jobs would begin the second file at a higher number.
    EXPECT_EQ(exportText(document, again), first);
    document->teardown();
}

// Three fragments are expected: a picture cut by a clip path, then the two shapes as paths. The
// picture has to come first, because SVG paints in document order and an underlay belongs beneath
// both shapes.
TEST_F(SVGExport, TwoPlanesOfOneAntiAliasingGroupShareOneUnderlayBeforeTheFirst)
{
    auto document = documentOfSize({100, 80});
    auto canvas = document->primaryObjectsContainer();
    auto group = MNGroupObject::create(canvas);
    group->addSubObject(shape<MNRectObject>(canvas, platform::Rect(10, 10, 30, 30), platform::Color::rgb(1, 0, 0), false));
    group->addSubObject(shape<MNEllipseObject>(canvas, platform::Rect(30, 20, 40, 40), platform::Color::rgb(0, 0, 1), false));
    canvas->addObject(group);
    group->setIsAntiAliasingGroup(true);
    auto job = MNSVGExportControllerJob::create();
    job->setBackgroundColorMode(0);
    const XMLElement root = exportTree(document, job);
    const auto defs = childrenNamed(root, "defs");
    ASSERT_EQ(defs.size(), 1u);
    const auto clips = childrenNamed(defs.front(), "clipPath");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(attr(clips.front(), "id"), "ClipPath1");
    // The clip path stands in the definitions, outside the flipping group, and carries a flip of
    // its own with the canvas height of 80.
    EXPECT_EQ(attr(clips.front(), "transform"), "scale(1.000000,-1.000000) translate(0.000000,-80.000000)");
    // A single path in the clip serves both shapes of the group.
    ASSERT_EQ(childrenNamed(clips.front(), "path").size(), 1u);
    const auto fragments = flipGroup(root).childElements();
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_EQ(fragments[0].name(), "image");
    EXPECT_EQ(attr(fragments[0], "clip-path"), "url(#ClipPath1)");
    EXPECT_EQ(attr(fragments[0], "width"), "100.000000");
    // The picture is as wide as the canvas, is placed at its top edge, y 80, and is turned over
    // against the flip of the group around it.
    EXPECT_EQ(attr(fragments[0], "transform"), "translate(0,80) scale(1,-1)");
    EXPECT_EQ(fragments[1].name(), "path");
    EXPECT_EQ(fragments[2].name(), "path");
    document->teardown();
}

// The size check looks at the canvas multiplied by the factors: 40000 at zoom 2 and 20000 at image
// scale 4 both make 80000 and are refused with the same code.
TEST_F(SVGExport, ACanvasTooLargeIsRefusedAndAFileThatCannotBeWrittenIsAnError)
{
    auto huge = documentOfSize({40000, 1000});
    auto job = MNSVGExportControllerJob::create();
    job->setZoomFactor(2);
    RunResult result = exportJob(huge, job);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, MNExportController::kExportSizeTooLargeError);
    // The refusal has to come before anything is written, so nothing may lie at the output path.
    EXPECT_FALSE(fs::exists(job->temporaryURLToSaveExecuteWithDocumentResultTo()));
    // The image scale counts too: 20000 points at 4x the resolution.
    auto wide = documentOfSize({20000, 100});
    auto sharp = MNSVGExportControllerJob::create();
    sharp->setImageScaleFactor(4);
    result = exportJob(wide, sharp);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, MNExportController::kExportSizeTooLargeError);

    auto document = sceneDocument(platform::Size(60, 40));
    auto blocked = MNSVGExportControllerJob::create();
    // A directory at the output path makes writing a file there fail, without any change of
    // permissions.
    fs::create_directories(blocked->temporaryURLToSaveExecuteWithDocumentResultTo());
    result = exportJob(document, blocked);
    // Removed before the assertion, because a failing ASSERT returns from the test and TearDown
    // does not know this path.
    fs::remove_all(blocked->temporaryURLToSaveExecuteWithDocumentResultTo());
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, MNExportController::kWriteError);
    huge->teardown();
    wide->teardown();
    document->teardown();
}

TEST_F(SVGExport, TheCompositorWritesTheCanvasWithoutAJob)
{
    auto document = sceneDocument(platform::Size(200, 125));
    // The 2 passed here does not enlarge the SVG: the width checked below stays 200, that of the
    // canvas.
    auto compositor = MNCompositor::create(document->primaryObjectsContainer(), nullptr, 2);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    const std::string text = compositor->generateSVGString();
    const auto root = XMLElement::rootElementOfDocumentWithString(text);
    ASSERT_TRUE(root);
    EXPECT_EQ(attr(*root, "width"), "200");
    EXPECT_TRUE(allNamed(*root, "rect").empty()) << "no background colour";
    // Background object, rectangle, ellipse, two squares; the group at half opacity is a picture.
    EXPECT_EQ(allNamed(*root, "path").size(), 5u);
    EXPECT_EQ(allNamed(*root, "image").size(), 1u);
    expectUniqueIds(*root);
    // The compositor goes first, while the document whose canvas it was created with is still
    // whole.
    compositor->teardown();
    document->teardown();
}

// Qt's SVG renderer draws our file like our own PNG export of the same canvas.
TEST_F(SVGExport, QtsRendererDrawsTheFileLikeOurPNG)
{
    // Qt allows one application object per process, so one is made only when none exists yet. The
    // picture test below has the same block, and whichever of the two runs first creates it.
    if (!QGuiApplication::instance()) {
        // QGuiApplication keeps using argc and argv after its constructor, so they are static and
        // live as long as the application.
        static int argc = 1;
        static char name[] = "core_io_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
    auto document = documentOfSize({240, 160});
    auto canvas = document->primaryObjectsContainer();
    canvas->setBackgroundColor(platform::Color::rgb(1, 1, 1));
    shape<MNRectObject>(canvas, platform::Rect(10, 10, 100, 60), platform::Color::rgb(0.85, 0.2, 0.2));
    shape<MNEllipseObject>(canvas, platform::Rect(80, 40, 90, 90), platform::Color::rgb(0.2, 0.45, 0.95, 0.7));
    auto star = std::make_shared<MNStarObject>();
    star->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    star->setMaskTransform(platform::transformConcat(platform::transformMakeScale(70, 70), platform::transformMakeTranslation(150, 70)));
    addLinearGradient(star, platform::Color::rgb(1, 0.8, 0), platform::Color::rgb(0.1, 0.6, 0.2));
    canvas->addObject(star);
    auto bar = std::make_shared<MNRectObject>();
    bar->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    bar->setMaskTransform(platform::transformConcat(platform::transformMakeScale(200, 20), platform::transformMakeTranslation(20, 130)));
    addLinearGradient(bar, platform::Color::rgb(0.5, 0, 0.7), platform::Color::rgb(0, 0.7, 0.7));
    canvas->addObject(bar);

    auto svg = MNSVGExportControllerJob::create();
    const std::string text = exportText(document, svg);
    auto png = MNPNGExportControllerJob::create();
    ASSERT_FALSE(exportJob(document, png).error);
    // The PNG job does not go through exportText, so its file is put on the removal list by hand.
    m_remove.push_back(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    const platform::Image ours = HVImageHelper::createImageRefFromFile(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    ASSERT_FALSE(ours.isNull());

    QSvgRenderer renderer(QByteArray::fromStdString(text));
    ASSERT_TRUE(renderer.isValid());
    // The image takes its size from our PNG; the renderer scales the SVG to it, so the two can be
    // compared pixel by pixel.
    QImage drawn(ours.width(), ours.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it is cleared before anything is painted over it.
    drawn.fill(Qt::transparent);
    {
        // The block ends the painter's life before the image is saved; painting is finished only
        // then.
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    const std::string rendered = folder.file("svg-by-qt.png");
    ASSERT_TRUE(drawn.save(QString::fromStdString(rendered)));
    // A null pointer means that nobody asked to keep pictures, and the copies are skipped.
    if (const char* pictures = mondrel::test::keptPicturesFolder()) {
        fs::create_directories(pictures);
        // Overwriting lets a repeated run replace its pictures; without it copy_file reports an
        // error when the target exists.
        fs::copy_file(rendered, fs::path(pictures) / "svg-gradients-by-qt.png", fs::copy_options::overwrite_existing);
        fs::copy_file(png->temporaryURLToSaveExecuteWithDocumentResultTo(), fs::path(pictures) / "svg-gradients-our-png.png",
                      fs::copy_options::overwrite_existing);
    }
    // Read back with the same helper as our PNG, so both pictures reach pixelAt in the same form
    // and the differences come from the drawing.
    const platform::Image theirs = HVImageHelper::createImageRefFromFile(rendered);
    ASSERT_EQ(theirs.width(), ours.width());
    ASSERT_EQ(theirs.height(), ours.height());
    long long total = 0;
    int far = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const Pixel p = pixelAt(ours, x, y);
            const Pixel q = pixelAt(theirs, x, y);
            // A pixel counts by its worst channel, alpha included: 10 apart in red and 50 in blue
            // make 50, which is added to the total and, being above 40, also counted as far.
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            total += d;
            if (d > 40)
                ++far;
        }
    // Two limits, because each misses something. At 240 x 160 = 38400 pixels a patch of 20 x 20
    // that is 50 off moves the mean by only 0.52, yet makes 1.04 % far pixels; a shift of 5
    // everywhere has no far pixel but a mean of 5.
    const double pixels = double(ours.width()) * ours.height();
    // Edges differ by their anti-aliasing and gradients by their interpolation; areas agree.
    EXPECT_LT(double(total) / pixels, 3.0);
    EXPECT_LT(far / pixels, 0.01);
    document->teardown();
}

// The pictures a person looks at, written when MONDREL_TEST_PICTURES names a folder.
TEST_F(SVGExport, WritePicturesToLookAtWhenAsked)
{
    // Into MONDREL_TEST_PICTURES when a person asked to keep them, else this process's own folder.
    const char* pictures = mondrel::test::picturesFolder().c_str();
    // Needed here as well, since this test may run alone or before the other one.
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "core_io_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
    fs::create_directories(pictures);
    auto document = sceneDocument();
    auto svg = MNSVGExportControllerJob::create();
    const std::string text = exportText(document, svg);
    // The exported file itself is deleted after the test, so the text is written once more into
    // the pictures folder.
    writeBytes((fs::path(pictures) / "scene.svg").string(), text);
    QSvgRenderer renderer(QByteArray::fromStdString(text));
    // render() fills the whole image, so a canvas with other proportions than 400 x 250 would
    // appear stretched.
    QImage drawn(400, 250, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    // Only the saving is checked; how the picture looks is left to the person.
    EXPECT_TRUE(drawn.save(QString::fromStdString((fs::path(pictures) / "scene-svg-by-qt.png").string())));
    document->teardown();
}
