// The colour fill: its defaults and class answers, its colour handle with undo, recolouring
// pictures, the canvas in both context families and in PDF, SVG attributes, suggestions from
// the palette, copies and archives (also broken ones).

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNExternalCoreGraphicsContextDrawingContext.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/imageio/PdfDocument.h"

#include <libxml/tree.h>

using namespace filltest;

namespace {

// Checks the colour fill from its stored colour up to the finished pixels, in bitmaps, PDF and
// SVG. A fill reaches its colour through a handle into a palette, and most tests here read it back
// with colorAfterModifiers and an empty modifier list, which gives the plain colour. Tests of undo
// and dirty numbers need the fill in the style of a shape on a canvas, while recolouring, SVG and
// archives work on a detached fill. Handles that the tests create for themselves are torn down by
// them at the end. The helper here makes such a detached fill with a given colour.
std::shared_ptr<MNFillWithColorFilter> colourFill(double r, double g, double b, double a)
{
    // Starts from the initialiser used for copies and decoding, because a fill made this way is
    // enabled at once. One from createNewFilter stays disabled until a style gives it its
    // defaults.
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(platform::Color::rgb(r, g, b, a));
    return fill;
}

// Reads the colour object behind the handle, not the result of colorAfterModifiers. The fill must
// already have a handle with a colour, as neither pointer is checked here.
std::array<double, 4> componentsOf(const MNFillWithColorFilter& fill)
{
    const auto& color = fill.colorHandle()->color();
    return {color->r(), color->g(), color->b(), color->a()};
}

// Changes colour and alpha in ways that are easy to tell apart, so a result shows which of the two
// went through the modifier. For example (0.2, 0.4, 1.0, 0.8) becomes (0.8, 0.6, 0.0, 0.4).
class HalfAlphaInverted : public MNColorModifier {
public:
    void colorModifyRedGreenBlueAlpha(double* r, double* g, double* b, double* a) const override
    {
        *r = 1 - *r;
        *g = 1 - *g;
        *b = 1 - *b;
        *a *= 0.5;
    }
    // A constant is enough because the modifier has no state: the same input gives the same output
    // each time, so nothing cached from it can go stale.
    std::int64_t changeMagicNumberForCaches() const override { return 7; }
};

// A missing attribute and an empty one both come back as an empty string. libxml2 returns an
// allocated copy of the value, which is why the text is copied into a string before that memory is
// released.
std::string attribute(xmlNodePtr node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

} // namespace

TEST(ColorFill, ANewFillIsBlueAndAnswersAsAFill)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    ASSERT_TRUE(fill->colorHandle());
    const auto c = componentsOf(*fill);
    // This is 0.35 rounded to single precision and then widened to double, and the next value is
    // 0.45 treated the same way. An exact comparison with the double 0.35 would fail.
    EXPECT_EQ(c[0], 0.3499999940395355);
    EXPECT_EQ(c[1], 0.44999998807907104);
    EXPECT_EQ(c[2], 1.0);
    EXPECT_EQ(c[3], 1.0);
    EXPECT_FALSE(fill->enabled()) << "a new filter waits for its style's defaults";
    EXPECT_EQ(fill->filterType(), 2);
    EXPECT_EQ(fill->principalCategory(), 0);
    EXPECT_EQ(fill->categoryNameKey(), "_Fill");
    EXPECT_EQ(fill->displayNameKey(), "_FillWithColor");
    EXPECT_EQ(fill->defaultFilterPlacement(), 4);
    EXPECT_FALSE(fill->supportsAlignToObjectTransform());
    EXPECT_FALSE(fill->alignWithObjectTransform());
    EXPECT_TRUE(fill->isPathPlaneDrawModifier());
    EXPECT_TRUE(fill->willCompletelyReplaceContentIfDrawnAsPathDrawModifier());
    EXPECT_EQ(fill->displayName(), "Fill With Color");
    EXPECT_TRUE(MNFillWithColorFilter::initForCopyOrDecoder()->enabled()) << "a detached paint draws at once";

    const auto rows = fill->propertyEditDictionaries();
    // Refers into the list above, which therefore has to stay in a variable of its own while the
    // row is read. The colour editor is expected to be the last row, after those of the base
    // class.
    const auto& last = *rows.back().asDictionary();
    EXPECT_EQ(last.at(MNPropertyDescriptionKeys::kPropertyEditorClassName).stringValue(), "ColorHandleValueEditor");
    EXPECT_EQ(last.at(MNPropertyDescriptionKeys::kValueTargetKey).stringValue(), "colorHandle");
    EXPECT_EQ(last.at(MNPropertyDescriptionKeys::kTextDescription).stringValue(), "Color");
    // The row names its target by key, so the same key must lead to the handle through
    // valueForKey, or an editor built from the row would find nothing to edit.
    EXPECT_TRUE(fill->valueForKey("colorHandle").objectAs<MNColorHandle>());
}

// Separates two kinds of change: giving the fill another handle, which undo must reverse, and
// editing the colour behind the handle it has. Both must move the shape's dirty number.
TEST(ColorFill, TheHandleSwapsWithUndoAndItsColourRerendersTheUsers)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    // Insertion into the style does two things the next checks rely on: it enables the fill and
    // moves its colour into the palette of the canvas.
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    EXPECT_TRUE(fill->enabled());
    ASSERT_EQ(fill->colorHandle()->colorsContainer(), canvas.container->colorsContainer())
        << "the colour joins the canvas's palette";
    // The insertion may have left steps of its own, so the stack is emptied. The undo further down
    // then meets the handle swap as the latest and only group.
    canvas.undo->removeAllActions();

    const auto original = fill->colorHandle();
    auto replacement = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr,
                                                      platform::Color::rgb(1, 0, 0, 1));
    // Red stays in use elsewhere: the palette drops a colour that an undo leaves unused, and
    // that drop is a step of its own.
    auto elsewhere = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
    elsewhere->setColor(replacement->color());
    const auto before = rect->contentIsDirtyMagicNumber();
    canvas.undo->beginUndoGrouping();
    fill->setColorHandle(replacement);
    canvas.undo->endUndoGrouping();
    EXPECT_EQ(fill->colorHandle(), replacement);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), before);
    EXPECT_EQ(fill->colorAfterModifiers({}), platform::Color::rgb(1, 0, 0, 1));
    canvas.undo->undo();
    // Compares the pointer, so an equal colour in a new handle would not pass. The colour is then
    // read in two ways, from the handle and from the fill's own answer, which shows that the fill
    // does not go on painting red after the undo.
    EXPECT_EQ(fill->colorHandle(), original);
    EXPECT_EQ(componentsOf(*fill)[0], 0.3499999940395355) << "the handle comes back with its colour";
    EXPECT_EQ(fill->colorAfterModifiers({}).components[0], 0.3499999940395355);
    EXPECT_TRUE(canvas.undo->redo());
    EXPECT_EQ(fill->colorHandle(), replacement);
    EXPECT_EQ(fill->colorAfterModifiers({}), platform::Color::rgb(1, 0, 0, 1));
    // The colour finds the shape whose fill holds it; a handle no filter holds finds none.
    EXPECT_EQ(replacement->findReferencingBaseObject(), rect);
    EXPECT_EQ(elsewhere->findReferencingBaseObject(), nullptr);

    // Editing the colour behind the handle re-renders the shape.
    const auto beforeEdit = rect->contentIsDirtyMagicNumber();
    replacement->color()->setRAndGAndBAndAFromColorHandle(0, 1, 0, 1, replacement);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), beforeEdit);
    EXPECT_EQ(fill->colorAfterModifiers({}), platform::Color::rgb(0, 1, 0, 1));
    elsewhere->teardown();
}

// Recolours a small red picture and looks at one fully covered and one half-covered pixel. The
// second shows whether the picture's own alpha survives, which the first alone could not tell.
TEST(ColorFill, RecolouringKeepsCoverageOrLaysTheColourOver)
{
    // Opaque red with one half-covered pixel (premultiplied).
    std::vector<std::uint8_t> bytes(4 * 4 * 4, 0);
    // Steps through the pixels four bytes at a time and sets only red and alpha. Blue and green
    // keep the zeros the vector was filled with.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i + 2] = 255;
        bytes[i + 3] = 255;
    }
    // Halves the first pixel in memory. In premultiplied form red may not exceed alpha, so both
    // bytes drop to 128. It is read back below at (0, 3), which means that bgraAt counts the rows
    // from the other end.
    bytes[2] = 128;
    bytes[3] = 128;
    const platform::Image picture = platform::Image::createBGRAFromBytes(bytes.data(), 4, 4);
    struct Case {
        const char* name;
        platform::Color color;
        // True lets the new colour take the place of the old one, cut to the picture's alpha.
        // False blends it over the old colour and leaves that alpha as it was.
        bool replace;
        std::array<int, 4> covered;  // a fully covered pixel
        std::array<int, 4> half;     // the half-covered one
    };
    // With blue at alpha 0.5, replacing scales alpha to 255 * 0.5 = 128 and, on the half pixel, to
    // 128 * 0.5 = 64. Laying it over keeps alpha at 255 and 128 and splits the colour evenly: 128
    // blue with 127 red, and 64 with 64.
    const std::vector<Case> cases = {
        {"an opaque colour keeps the coverage", platform::Color::rgb(0, 0, 1, 1), true, {255, 0, 0, 255}, {128, 0, 0, 128}},
        {"a half-transparent first fill scales the coverage", platform::Color::rgb(0, 0, 1, 0.5), true, {128, 0, 0, 128},
         {64, 0, 0, 64}},
        {"a later half-transparent fill is laid over", platform::Color::rgb(0, 0, 1, 0.5), false, {128, 0, 127, 255},
         {64, 0, 64, 128}},
    };
    for (const auto& c : cases) {
        auto fill = colourFill(c.color.components[0], c.color.components[1], c.color.components[2], c.color.components[3]);
        // Each case wraps the original picture again and so does not start from the previous
        // result. No compositor is passed to the recolouring, which has to work without one.
        auto image = MNImageDescriptor::initWithCGImageRef(picture);
        const auto before = image->contentMagicNumber();
        fill->recolorImageDescriptorAsFirstFillWithCompositor(image, c.replace, nullptr);
        // The number must change with the pixels, since a cache that goes by it would otherwise
        // keep handing out the old picture.
        EXPECT_NE(image->contentMagicNumber(), before) << c.name;
        const platform::Image result = image->createCGImageRef();
        EXPECT_TRUE(near(bgraAt(result, 2, 2), c.covered)) << c.name << " " << bgraAt(result, 2, 2)[0] << " "
                                                           << bgraAt(result, 2, 2)[2] << " " << bgraAt(result, 2, 2)[3];
        EXPECT_TRUE(near(bgraAt(result, 0, 3), c.half)) << c.name << " " << bgraAt(result, 0, 3)[0] << " "
                                                        << bgraAt(result, 0, 3)[2] << " " << bgraAt(result, 0, 3)[3];
    }
}

// The rectangle spans 10 to 70 across and 10 to 50 up, the ellipse 50 to 110 and 30 to 70. They
// overlap in part, which gives points with only blue, only red, both, and neither.
TEST(ColorFill, TheCanvasShowsTheFillInBothFamiliesAndInPDF)
{
    Canvas canvas({120, 80});
    auto rect = canvas.place<MNRectObject>({10, 10, 60, 40});
    auto translucent = canvas.place<MNEllipseObject>({50, 30, 60, 40});
    Canvas::addFilter(rect, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
    Canvas::addFilter(translucent, colourFill(1, 0, 0, 0.5));
    // The default colour in byte order blue, green, red, alpha: 1.0 gives 255, 0.45 * 255 rounds
    // to 115 and 0.35 * 255 to 89.
    const std::array<int, 4> blue{255, 115, 89, 255};
    for (std::int32_t family : {0, 1}) {
        // Scale 2 gives two pixels for each canvas unit, so pixel (40, 40) is the canvas point
        // (20, 20), and (130, 90) is (65, 45).
        const auto image = canvas.render(family, 2);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(near(bgraAt(image, 40, 40), blue, 3)) << "family " << family;
        // Half red over the blue rectangle.
        EXPECT_TRUE(near(bgraAt(image, 130, 90), {128, 58, 172, 255}, 4))
            << "family " << family << " " << bgraAt(image, 130, 90)[0] << " " << bgraAt(image, 130, 90)[1] << " "
            << bgraAt(image, 130, 90)[2];
        // Canvas point (100, 60) lies in the ellipse but right of the rectangle. Over the clear
        // canvas the premultiplied red and the alpha are both half of 255.
        EXPECT_TRUE(near(bgraAt(image, 200, 120), {0, 0, 128, 128}, 3)) << "family " << family;
        EXPECT_EQ(bgraAt(image, 4, 4)[3], 0);
    }

    auto pdf = platform::GraphicsContext::createPDF(platform::Rect(0, 0, 120, 80));
    auto provider = MNDrawingContextProvider::create();
    auto context = provider->newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(pdf.get(), 120, 80, 1);
    auto* external = dynamic_cast<MNExternalCoreGraphicsContextDrawingContext*>(context.get());
    ASSERT_TRUE(external);
    auto compositor = canvas.compositor();
    // Drawing has to sit between the begin and end calls, and the PDF is closed before its data is
    // read. The rebuild flag in the draw call is true because this compositor has not built its
    // representations yet.
    external->beginDrawingToExternalCGContext();
    compositor
        ->drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
            std::nullopt, platform::Rect(0, 0, 120, 80), true, std::nullopt, *context, true, 1);
    external->endDrawingToExternalCGContext();
    pdf->close();
    context->teardown();
    compositor->teardown();
    auto document = platform::PdfDocument::createWithData(pdf->outputData());
    ASSERT_TRUE(document);
    // The page is drawn at one pixel for each point, so the samples (20, 20) and (65, 45) are the
    // same canvas points as in the bitmaps and expect the same colours, with slightly more
    // tolerance.
    const platform::Image page = (*document)->renderFirstPage(120, 80, 120, 80).convertedToBGRA();
    EXPECT_TRUE(near(bgraAt(page, 20, 20), blue, 4)) << bgraAt(page, 20, 20)[0] << " " << bgraAt(page, 20, 20)[1];
    EXPECT_TRUE(near(bgraAt(page, 65, 45), {128, 58, 172, 255}, 5))
        << bgraAt(page, 65, 45)[0] << " " << bgraAt(page, 65, 45)[1] << " " << bgraAt(page, 65, 45)[2];
}

// The modifier changes both colour and alpha, and the two attributes are expected to treat it
// differently. Swapping the order for either of them would change its text.
TEST(ColorFill, SVGWritesTheModifiedColourAndTheAlphaBeforeTheModifiers)
{
    auto fill = colourFill(0.2, 0.4, 1.0, 0.8);
    xmlNodePtr node = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("path"));
    auto plane = Plane::create<PathPlane>(nullptr, "p", nullptr);
    std::vector<_xmlNode*> defs;
    // Passes the node in and expects the same one back, with nothing added to the definitions: a
    // plain colour fits in attributes, with no separate element to refer to.
    const auto result =
        fill->alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
            node, *plane, nullptr, nullptr, 1, {std::make_shared<HalfAlphaInverted>()}, nullptr, defs);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, node);
    EXPECT_TRUE(defs.empty());
    // Inverting (0.2, 0.4, 1.0) gives (0.8, 0.6, 0.0). Times 255 that is 204, 153 and 0, or cc, 99
    // and 00 in hex. A modified alpha would have been 0.4, not the 0.8 expected on the next line.
    EXPECT_EQ(attribute(node, "fill"), "#cc9900") << "the colour after the modifier";
    EXPECT_EQ(attribute(node, "opacity"), "0.800000") << "the alpha before it";
    // The node was created by this test and never added to a document, so it has to be freed by
    // hand, after the last attribute has been read.
    xmlFreeNode(node);
    plane->teardown();
}

// The clear green has more users than blue or yellow. It would take the second place if colours
// were ranked by use alone, so a maximum of 2 is enough to show that it is skipped.
TEST(ColorFill, SuggestionsFollowThePaletteSkipClearColoursAndStopAtTheMaximum)
{
    Canvas canvas;
    const auto palette = canvas.container->colorsContainer();
    ASSERT_TRUE(palette);
    std::vector<std::shared_ptr<MNColorHandle>> keep;
    // Adds one colour with the given number of handles. The later handles share the colour object
    // of the first, so the palette sees one colour with several users.
    const auto use = [&](platform::Color color, int handles) {
        auto first = MNColorHandle::createWithColor(palette, nullptr, color);
        keep.push_back(first);
        for (int i = 1; i < handles; ++i) {
            auto more = MNColorHandle::create(palette, nullptr);
            more->setColor(first->color());
            keep.push_back(more);
        }
    };
    use(platform::Color::rgb(1, 0, 0, 1), 3);
    use(platform::Color::rgb(0, 1, 0, 0), 2);  // transparent: never offered
    use(platform::Color::rgb(0, 0, 1, 1), 1);
    use(platform::Color::rgb(1, 1, 0, 1), 1);
    const auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    auto suggestions = fill->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 2);
    ASSERT_EQ(suggestions.size(), 2u);
    const auto firstColour = std::static_pointer_cast<MNFillWithColorFilter>(suggestions[0])->colorAfterModifiers({});
    const auto secondColour = std::static_pointer_cast<MNFillWithColorFilter>(suggestions[1])->colorAfterModifiers({});
    EXPECT_EQ(firstColour, platform::Color::rgb(1, 0, 0, 1)) << "the most used colour first";
    // Blue and yellow have one user each, so either may come second. The test asks only for an
    // opaque colour and does not fix the order of a tie.
    EXPECT_EQ(secondColour.alpha(), 1.0);
    // A maximum far above the size of the palette lifts the limit, so a clear colour further down
    // the list would show up in the loop.
    const auto all = fill->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 100);
    for (const auto& suggestion : all)
        EXPECT_GT(std::static_pointer_cast<MNFillWithColorFilter>(suggestion)->colorAfterModifiers({}).alpha(), 0);
    // Without a container there is no palette to draw from, and the answer is an empty list.
    EXPECT_TRUE(fill->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(nullptr, 3).empty());
    for (const auto& handle : keep)
        handle->teardown();
}

// Covers the three ways a fill comes into being from existing data: as a copy, from a sound
// archive, and from archives whose colour is missing or in an older form.
TEST(ColorFill, CopiesAndArchivesKeepTheColourAndABrokenColourLeavesTheDefault)
{
    auto fill = colourFill(0.1, 0.2, 0.3, 0.4);
    auto copy = platform::copyAs<MNFillWithColorFilter>(fill);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->colorHandle(), fill->colorHandle());
    EXPECT_EQ(copy->colorAfterModifiers({}), fill->colorAfterModifiers({}));
    copy->setColor(platform::Color::rgb(1, 1, 1, 1));
    EXPECT_EQ(fill->colorAfterModifiers({}), platform::Color::rgb(0.1, 0.2, 0.3, 0.4)) << "copies are independent";

    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(fill)));
    ASSERT_TRUE(bytes);
    // The reader is given the class name it may expect at the root. The result is checked in two
    // steps, first that something was read and then that it is a colour fill.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNFillWithColorFilter"});
    ASSERT_TRUE(read);
    auto decoded = read->objectAs<MNFillWithColorFilter>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->colorAfterModifiers({}), platform::Color::rgb(0.1, 0.2, 0.3, 0.4));
    EXPECT_TRUE(decoded->enabled());

    // A handle without a colour, or no "color" at all, reads as a new fill's colour; a
    // platform colour of an older file becomes a colour of its own.
    for (bool writeHandle : {true, false}) {
        auto brokenFill = archive_test::readRoot<MNFillWithColorFilter>(archive_test::archiveWithKeys<MNFillWithColorFilter>(
            [writeHandle](platform::KeyedArchiver& coder) {
                // Written in both passes, so that only the colour is at fault in the archive. The
                // check of this flag below then shows that a bad colour does not spoil the rest.
                coder.encodeBool(true, "enabled");
                if (writeHandle)
                    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                                       "color");
            }));
        ASSERT_TRUE(brokenFill);
        // Has to come before componentsOf, which follows the handle without a check. The green
        // value 0.45 in single precision then identifies the default colour.
        ASSERT_TRUE(brokenFill->colorHandle());
        EXPECT_EQ(componentsOf(*brokenFill)[1], 0.44999998807907104);
        EXPECT_TRUE(brokenFill->enabled());
    }
    auto older = archive_test::readRoot<MNFillWithColorFilter>(archive_test::archiveWithKeys<MNFillWithColorFilter>(
        [](platform::KeyedArchiver& coder) { coder.encodeObject(platform::Value(platform::Color::rgb(0, 1, 0, 1)), "color"); }));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->colorAfterModifiers({}), platform::Color::rgb(0, 1, 0, 1));
}

