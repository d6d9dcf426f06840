// Drawn text: letters set along a circle, a wave and a ring (its hole skipped), and three
// text boxes aligned top, middle and bottom; the document is saved, reopened and rendered, and
// the outlines the letters stand on are drawn over the picture in red.

#include "TextTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNStrokedEllipseObject.h"
#include "core/objects/MNWaveObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <unistd.h>

namespace {
using namespace texttest;
using platform::AffineTransform;
using platform::Rect;

// Adds a target object that covers the frame. The transform maps the unit square onto it: for
// Rect(60, 330, 220, 220) the point (0.5, 0.5) lands at (170, 440), the middle of the frame.
template <class T>
std::shared_ptr<T> shape(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame, bool visible)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(
        AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    // Hidden targets still give their outline: the letters show where it runs.
    object->setEnabled(visible);
    canvas->addObject(object);
    return object;
}

// Builds one text object and sets its letters along the target's outline. Font and text go in as
// one batch, so they cost one layout. An outline is appended only when the mode has one and can
// turn it into a path, so a target that yields none shows up in the count at the end of the test.
std::shared_ptr<MNTextObject> textAlong(const std::shared_ptr<MNObjectsContainer>& canvas,
                                        const std::u16string& string, double size,
                                        const std::shared_ptr<MNBaseObject>& target, bool skipHoles,
                                        std::vector<platform::Path>& outlines, bool keepApart = false)
{
    auto text = MNTextObject::create(canvas);
    canvas->addObject(text);
    text->textContainer()->beginChanges();
    text->textContainer()->setFont(shippedFont(size));
    text->textContainer()->setText(string);
    text->textContainer()->endChanges();
    auto mode = text->textObjectAlignLettersToObjectSingleObjectsToolsMode();
    mode->setSkipHoles(skipHoles);
    mode->setPreventLetterOverlap(keepApart);
    mode->setAdditionalDistanceToPath(2);
    mode->setObjectToAlignTo(target);
    if (mode->outlineToAlignTo())
        if (auto outline = mode->outlineToAlignTo()->createPathRefWithStrockedElementsAsPath())
            outlines.push_back(*outline);
    // The letters are placed here, from the settings collected in the mode, so the target and the
    // options have to be set before this call.
    text->alignLettersToObjectSingleObjectsToolsModeWillExitSingleToolsMode(*mode);
    return text;
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 2);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    // At scale 1 one canvas unit is one pixel, which lets the tests use canvas coordinates for
    // pixel areas and expect a 960 by 620 image.
    compositor->setContentsScale(1);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    // The compositor is torn down after its image is taken, and also when there is none. An empty
    // Image goes back then; the tests check the width before they read pixels.
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

// Counts dark pixels in an area given in canvas coordinates, with y pointing up. Image rows run
// from the top down, so in an image 620 high y 0 is row 619 and y 310 is row 309. Rows outside the
// image are skipped and x stops at the right edge; origin.x has to be 0 or more.
std::size_t darkPixels(const platform::Image& image, const Rect& area)
{
    std::size_t dark = 0;
    for (int y = int(area.origin.y); y < int(area.origin.y + area.size.height); ++y) {
        const int row = image.height() - 1 - y;
        if (row < 0 || row >= image.height())
            continue;
        for (int x = int(area.origin.x); x < int(area.origin.x + area.size.width) && x < image.width(); ++x) {
            const auto* p = image.data() + std::size_t(row) * image.bytesPerRow() + std::size_t(x) * 4;
            // The condition adds 0 or 1. Alpha is part of it because a transparent pixel can have
            // colour bytes of 0 and would otherwise pass as black.
            dark += p[3] > 128 && p[0] < 100 && p[1] < 100 && p[2] < 100;
        }
    }
    return dark;
}

TEST(TextDrawing, TextAlongOutlinesAndAlignedBoxesSaveReopenAndRender)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(960, 620));
    std::vector<platform::Path> outlines;
    std::vector<platform::Path> frames;

    auto circle = shape<MNEllipseObject>(canvas, Rect(60, 330, 220, 220), false);
    textAlong(canvas, u"Letters set along a circle, one after the other", 20, circle, false, outlines);

    auto wave = shape<MNWaveObject>(canvas, Rect(340, 380, 560, 120), false);
    textAlong(canvas, u"riding the wave, kept apart on its tight crests", 18, wave, false, outlines, true);

    auto ring = shape<MNStrokedEllipseObject>(canvas, Rect(60, 40, 240, 240), false);
    textAlong(canvas, u"outer contour only: the hole stays empty of letters, always", 16, ring, true,
              outlines);

    const std::int32_t alignments[] = {MNTextBoxObject::kVerticalAlignmentTop,
                                       MNTextBoxObject::kVerticalAlignmentMiddle,
                                       MNTextBoxObject::kVerticalAlignmentBottom};
    const char16_t* labels[] = {u"Top", u"Middle", u"Bottom"};
    for (int i = 0; i < 3; ++i) {
        // The frames start at x 360, 560 and 760, each 180 wide, which leaves a gap of 20 between
        // one box and the next.
        const Rect frame(360 + i * 200, 40, 180, 280);
        frames.push_back(platform::Path::fromRect(frame));
        auto box = MNTextBoxObject::create(canvas);
        canvas->addObject(box);
        box->setMaskTransform(
            AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        box->textContainer()->setFont(shippedFont(36));
        box->textContainer()->setText(labels[i]);
        box->setVerticalTextAlignment(alignments[i]);
    }

    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mondrel-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "text.mondrel").string();
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, file));
    auto read = MNDocument::readDocumentFromPath(file);
    // The folder goes before the result is checked, because a failed ASSERT leaves the test at
    // once and would leave the files behind.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);

    const platform::Image original = render(canvas);
    const platform::Image image = render(reopened->primaryObjectsContainer());
    ASSERT_EQ(image.width(), 960);
    ASSERT_EQ(image.height(), 620);
    ASSERT_EQ(original.width(), image.width());
    // The reopened document draws the same letters in the same places (positions pass through
    // the archive's text form of points, so an edge pixel may shade a little differently).
    std::size_t differing = 0;
    // This compares bytes, not pixels: a pixel can add up to 4 to the count, and a difference of
    // up to 16 in a byte is let pass. The limit below thus allows fewer than ten pixels that
    // differ in all four bytes.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() * 4; ++x)
            differing += std::abs(int(original.data()[std::size_t(y) * original.bytesPerRow() + x]) -
                                  int(image.data()[std::size_t(y) * image.bytesPerRow() + x])) > 16;
    EXPECT_LT(differing, 40u);

    // Ink where the text is: around the circle, not inside the ring's hole, in each box at its
    // alignment.
    EXPECT_GT(darkPixels(image, Rect(40, 310, 260, 260)), 500u);
    // The ring's frame is centred at (180, 160), and this square of 60 lies around that point, in
    // the hole.
    EXPECT_EQ(darkPixels(image, Rect(150, 130, 60, 60)), 0u);
    // Each box spans y 40 to 320, and top means the larger y. The top label must therefore have
    // ink between 240 and 318 and none between 42 and 192; the middle one is looked for around
    // 180, half way up.
    EXPECT_GT(darkPixels(image, Rect(362, 240, 176, 78)), 100u);
    EXPECT_EQ(darkPixels(image, Rect(362, 42, 176, 150)), 0u);
    EXPECT_GT(darkPixels(image, Rect(562, 140, 176, 60)), 100u);
    EXPECT_GT(darkPixels(image, Rect(762, 42, 176, 78)), 100u);
    EXPECT_EQ(darkPixels(image, Rect(762, 150, 176, 168)), 0u);

    auto context = platform::GraphicsContext::createBitmap(platform::Size(960, 620));
    ASSERT_TRUE(context);
    // White goes down first, since the rendered image may be transparent where nothing is drawn,
    // and the outlines come last, so that they lie over the letters.
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillRect(Rect(0, 0, 960, 620));
    context->drawImage(Rect(0, 0, 960, 620), image);
    context->setStrokeColor(platform::Color::rgb(0.9, 0.1, 0.1, 1));
    context->setLineWidth(1);
    for (const auto& outline : outlines)
        context->strokePath(outline);
    context->setStrokeColor(platform::Color::rgb(0.1, 0.4, 0.9, 1));
    for (const auto& frame : frames)
        context->strokePath(frame);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-text-along-outlines.png"),
                                                     context->makeImageCopy()));
    EXPECT_EQ(outlines.size(), 3u);
}

} // namespace

namespace {

// Each letter with its own transform: raised, turned, widened, sheared, grown, left out; the
// plain text above for comparison.
TEST(TextDrawing, LettersWithTheirOwnTransforms)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(platform::Size(700, 360));
    auto place = [&](double y) {
        auto text = MNTextObject::create(canvas);
        canvas->addObject(text);
        text->textContainer()->beginChanges();
        text->textContainer()->setFont(shippedFont(72));
        text->textContainer()->setText(u"Letters");
        text->textContainer()->endChanges();
        text->setPosition(platform::Point(350, y));
        return text;
    };
    place(270);
    auto edited = place(100);
    const auto letters = edited->textContainer()->letters();
    ASSERT_EQ(letters.size(), 7u);
    letters[0]->setOffset(platform::Point(0, 20));
    letters[1]->setRotation(30);
    letters[2]->setScalingX(1.6f);
    letters[3]->setShearX(0.5f);
    letters[4]->setPathOffsetJoinMode(1);
    letters[4]->setPathOffset(4);
    letters[5]->setEnabled(false);
    letters[6]->setScalingY(0.5f);

    const platform::Image image = render(canvas);
    ASSERT_EQ(image.width(), 700);
    // The left-out letter leaves its place empty (letter coordinates are the object's local
    // ones, moved by its position); the plain row above has ink.
    const platform::Rect r = letters[5]->untransformedLetterBoundingBox();
    // The area is drawn in by 5 on each side, hence the size less 10, so that ink of neighbouring
    // letters at the edge does not count. Both rows hold the same text in the same font, so the
    // box of letter 5 fits both once moved by the row's position, 100 here and 270 below.
    EXPECT_EQ(darkPixels(image, Rect(350 + r.origin.x + 5, 100 + r.origin.y + 5, r.size.width - 10,
                                     r.size.height - 10)),
              0u);
    EXPECT_GT(darkPixels(image, Rect(350 + r.origin.x + 5, 270 + r.origin.y + 5, r.size.width - 10,
                                     r.size.height - 10)),
              50u);
    EXPECT_GT(darkPixels(image, Rect(0, 200, 700, 160)), 1000u);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-text-letter-transforms.png"), image));
}

} // namespace
