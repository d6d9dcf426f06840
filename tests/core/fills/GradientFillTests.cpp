// The linear and radial gradient fills: defaults, direction and its undo, where the gradient
// lies on the canvas (also aligned with a rotated object), pictures repainted through the
// gradient, SVG definitions, suggestions, older documents, copies and archives.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/fills/MNGradientBorderFilter.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/MNGradientStep.h"

#include <fmt/format.h>
#include <libxml/tree.h>

#include <cmath>

using namespace filltest;

namespace {

// The four components of each colour are narrowed to float and passed in order, first colour then
// second. The first colour becomes step 0, the start of a linear gradient and the centre of a
// radial one.
std::shared_ptr<MNGradient> twoSteps(platform::Color first, platform::Color second)
{
    return MNGradient::createWithStartAndEnd(float(first.components[0]), float(first.components[1]),
                                             float(first.components[2]), float(first.components[3]),
                                             float(second.components[0]), float(second.components[1]),
                                             float(second.components[2]), float(second.components[3]));
}

// Hands back the same pointer it was given, so creating and enabling fit in one expression. The
// tests that render use it; those that only read values, write SVG or go through archives leave
// the filter as created.
template <class Fill> std::shared_ptr<Fill> enabled(std::shared_ptr<Fill> fill)
{
    fill->setEnabled(true);
    return fill;
}

// xmlGetProp returns a fresh copy that the caller has to release, so the text is copied into a
// std::string before xmlFree. A missing attribute gives null and reads as "", which makes it look
// the same as an empty one.
std::string attribute(xmlNodePtr node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Pixels come as blue, green, red, alpha, so red is byte 2 and green byte 1. Colour is
// premultiplied by alpha: full red at half coverage reads 128, not 255. Rows count upwards from
// the bottom, so a larger y lies higher on the canvas.
int redOf(const platform::Image& image, int x, int y)
{
    return bgraAt(image, x, y)[2];
}

int greenOf(const platform::Image& image, int x, int y)
{
    return bgraAt(image, x, y)[1];
}

} // namespace

// --- Linear ---------------------------------------------------------------------------------------

TEST(LinearGradientFill, ANewFillRunsDownwardsAtNinetyDegreesAlignedWithItsObject)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    ASSERT_TRUE(fill->gradient());
    EXPECT_EQ(fill->gradient()->gradientSteps().size(), 2u);
    // Relative points run from 0 to 1 with y upwards, so the start is the middle of the top edge
    // and the end the middle of the bottom edge. The direction is the angle of the line from the
    // end back to the start: (0.5, 1) minus (0.5, 0) is (0, 1), which is 90 degrees.
    EXPECT_EQ(fill->gradientRelativeStartPoint(), platform::Point(0.5, 1.0));
    EXPECT_EQ(fill->gradientRelativeEndPoint(), platform::Point(0.5, 0.0));
    EXPECT_NEAR(fill->direction(), 90.0f, 1e-4);
    EXPECT_TRUE(fill->supportsAlignToObjectTransform());
    EXPECT_TRUE(fill->alignWithObjectTransform());
    EXPECT_EQ(fill->displayNameKey(), "_FillWithGradient");
    EXPECT_EQ(fill->displayName(), "Fill With Gradient");
    EXPECT_EQ(fill->filterType(), 2);
    EXPECT_EQ(fill->defaultFilterPlacement(), 4);
    EXPECT_TRUE(fill->willCompletelyReplaceContentIfDrawnAsPathDrawModifier());

    const auto rows = fill->propertyEditDictionaries();
    std::vector<std::string> editors;
    for (const auto& row : rows)
        editors.push_back(row.asDictionary()->at(MNPropertyDescriptionKeys::kPropertyEditorClassName).stringValue());
    // Stops the test here if there are fewer than four rows, since end() - 4 and the size() - 4
    // index below would otherwise reach before the beginning.
    ASSERT_GE(editors.size(), 4u);
    // Only the tail of the list is compared, so rows placed ahead of the gradient's own four can
    // change without breaking this check.
    const std::vector<std::string> last(editors.end() - 4, editors.end());
    EXPECT_EQ(last, (std::vector<std::string>{"EnterSingleObjectsToolsModeValueEditor", "SliderValueEditor",
                                              "PointValueEditor", "PointValueEditor"}));
    const auto& button = *rows[rows.size() - 4].asDictionary();
    EXPECT_TRUE(button.at("ObjectForToolsMode").objectAs<MNGradientSingleObjectToolsModeAdaptor>());
    EXPECT_EQ(button.at(MNPropertyDescriptionKeys::kTitle).stringValue(), "Edit Gradient");
    const auto& slider = *rows[rows.size() - 3].asDictionary();
    // The slider ends just short of 360, which would be the same angle as 0.
    EXPECT_EQ(slider.at(MNPropertyDescriptionKeys::kMaxValue).floatValue(), 359.9f);
    EXPECT_EQ(slider.at(MNPropertyDescriptionKeys::kTextDescription).stringValue(), "Direction");
}

// A turn moves both points around the middle (0.5, 0.5) at their distance of 0.5. From 90 to 0
// degrees the start goes from (0.5, 1) to (1, 0.5) and the end from (0.5, 0) to (0, 0.5).
TEST(LinearGradientFill, TheSameDirectionRecordsNothingAnotherRotatesBothPointsInTwoSteps)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 100, 50});
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    // Adding the filter may itself leave undo actions. The stack is emptied so that the canUndo
    // checks below speak only about setDirection.
    canvas.undo->removeAllActions();

    fill->setDirection(fill->direction());
    EXPECT_FALSE(canvas.undo->canUndo()) << "the direction it has records nothing";

    fill->setDirection(0);
    // The remainder brings the angle into the range -180 to 180, so a result such as 359.9999
    // counts as close to 0. A plain comparison with 0 would reject it.
    EXPECT_NEAR(std::remainder(fill->direction(), 360.0), 0, 1e-3);
    EXPECT_NEAR(fill->gradientRelativeStartPoint().x, 1.0, 1e-6);
    EXPECT_NEAR(fill->gradientRelativeStartPoint().y, 0.5, 1e-6);
    EXPECT_NEAR(fill->gradientRelativeEndPoint().x, 0.0, 1e-6);
    EXPECT_NEAR(fill->gradientRelativeEndPoint().y, 0.5, 1e-6);
    // The start point is recorded first and the end point second, so the first undo takes back
    // only the end: its x returns to 0.5 while the start stays at 1.0. Between the two undos the
    // line is therefore in neither its old nor its new direction.
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_NEAR(fill->gradientRelativeEndPoint().x, 0.5, 1e-6) << "the end point is its own step";
    EXPECT_NEAR(fill->gradientRelativeStartPoint().x, 1.0, 1e-6);
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_EQ(fill->gradientRelativeStartPoint(), platform::Point(0.5, 1.0));
    // Nothing is left after two undos, which shows that the turn recorded exactly two actions. The
    // two redos that follow need both of them.
    EXPECT_FALSE(canvas.undo->canUndo());
    ASSERT_TRUE(canvas.undo->redo());
    ASSERT_TRUE(canvas.undo->redo());
    EXPECT_NEAR(std::remainder(fill->direction(), 360.0), 0, 1e-3);

    // The points through the key-value path the inspector and the editor use.
    EXPECT_TRUE(fill->setValueForKey(platform::Value(platform::Point(0.25, 0.75)), "gradientRelativeStartPoint"));
    EXPECT_EQ(fill->gradientRelativeStartPoint(), platform::Point(0.25, 0.75));
    // A point set by key is a single step, so one undo returns to the start point left by the
    // turn, with x at 1.0.
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_NEAR(fill->gradientRelativeStartPoint().x, 1.0, 1e-6);
    // A point that is not a number changes nothing.
    fill->setGradientRelativeEndPoint(platform::Point(NAN, 0));
    // The point is refused as a whole and the earlier x of 0 stays. Reading an archive behaves
    // differently: there a bad coordinate becomes 0 and the other one is kept, as the archive test
    // below shows.
    EXPECT_NEAR(fill->gradientRelativeEndPoint().x, 0.0, 1e-6);
}

// Both objects are squares of 100 units, so a quarter turn leaves the second one on the same
// canvas area, x from 130 to 230. The same sample points can then be used with and without
// alignment.
TEST(LinearGradientFill, TheGradientRunsFromTopToBottomAndFollowsARotatedObjectWhenAligned)
{
    Canvas canvas({240, 120});
    auto plain = canvas.place<MNRectObject>({10, 10, 100, 100});
    auto rotated = canvas.place<MNRectObject>({130, 10, 100, 100});
    auto plainFill = enabled(MNBaseFilter::createNewFilter<MNFillWithGradientFilter>());
    auto rotatedFill = enabled(MNBaseFilter::createNewFilter<MNFillWithGradientFilter>());
    Canvas::addFilter(plain, plainFill);
    Canvas::addFilter(rotated, rotatedFill);
    rotated->setRotation(90);
    // Both rendering families have to give the same picture within the tolerances. The family is
    // streamed into each check so that a failure tells which one differs.
    for (std::int32_t family : {0, 1}) {
        // The samples at y 105 and 15 lie 5 units inside the edges at 110 and 10, which is 5
        // percent along the gradient. The limits of 220 and 35 leave room for that, since neither
        // sample shows a pure end colour.
        const auto image = canvas.render(family, 1);
        // Start colour yellow (red and green full) at the top, pink at the bottom.
        EXPECT_GT(greenOf(image, 60, 105), 220) << family;
        EXPECT_LT(greenOf(image, 60, 15), 35) << family;
        EXPECT_GT(redOf(image, 60, 15), 240) << family;
        // Turned by 90 degrees with its object: the colour changes from side to side.
        const int left = greenOf(image, 135, 60);
        // x 135 and 225 are each 5 units inside the left and right edges. The absolute difference
        // accepts either sense of rotation, so the check asks only that the colour changes across
        // the width.
        const int right = greenOf(image, 225, 60);
        EXPECT_GT(std::abs(left - right), 180) << family;
        // Across the turned gradient the colour has to stay level. Top and bottom at the same x
        // may differ by less than 12, which covers rounding.
        EXPECT_LT(std::abs(greenOf(image, 180, 105) - greenOf(image, 180, 15)), 12) << family;
    }
    // Not aligned, the gradient ignores the rotation.
    rotatedFill->setAlignWithObjectTransform(false);
    // The gradient now runs down the canvas rect again, so two samples at the same height have
    // nearly equal green although the object is still turned by 90 degrees.
    const auto image = canvas.render(0, 1);
    EXPECT_LT(std::abs(greenOf(image, 135, 60) - greenOf(image, 225, 60)), 12);
}

// With an opaque gradient the picture supplies only its alpha; with a translucent one its own
// colours show through as well. The picture therefore has one half with partial alpha and one half
// fully opaque.
TEST(LinearGradientFill, PicturesAreRepaintedInTheirCoverageOrLaidOverWhenTranslucent)
{
    Canvas canvas;
    // A picture half transparent on its left half, opaque blue on the right.
    std::vector<std::uint8_t> bytes(40 * 40 * 4, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Four bytes per pixel and 40 pixels per row: pixel (20, 1) starts at (1 * 40 + 20) *
            // 4 = 240.
            std::uint8_t* p = bytes.data() + (std::size_t(y) * 40 + x) * 4;
            // Blue and alpha get the same value because colour is premultiplied: 128 with alpha
            // 128 is full blue at half coverage, not a darker blue. Green and red stay at the 0
            // the buffer was filled with.
            p[0] = x < 20 ? 128 : 255;
            p[3] = x < 20 ? 128 : 255;
        }
    // The 40 pixels are stretched over 80 units, so the half-transparent part covers x 20 to 60
    // and the opaque part 60 to 100. The samples at x 40 and 80 sit in the middle of each part,
    // away from the seam.
    auto image = canvas.placeImage({20, 20, 80, 80}, platform::Image::createBGRAFromBytes(bytes.data(), 40, 40));
    auto fill = enabled(MNBaseFilter::createNewFilter<MNFillWithGradientFilter>());
    // Both steps have the same colour, so the result does not depend on where along the gradient a
    // sample lies.
    fill->setGradient(twoSteps(platform::Color::rgb(1, 0, 0, 1), platform::Color::rgb(1, 0, 0, 1)));
    Canvas::addFilter(image, fill);
    auto opaque = canvas.render(0, 1);
    EXPECT_TRUE(near(bgraAt(opaque, 80, 60), {0, 0, 255, 255}, 3)) << "the opaque gradient replaces the picture";
    EXPECT_TRUE(near(bgraAt(opaque, 40, 60), {0, 0, 128, 128}, 3)) << "and keeps its coverage";

    fill->setGradient(twoSteps(platform::Color::rgb(1, 0, 0, 0.5), platform::Color::rgb(1, 0, 0, 0.5)));
    // Steps that let content through mean the fill no longer covers what is beneath it. A caller
    // that skipped the content on a true answer would lose the blue expected below.
    EXPECT_FALSE(fill->willCompletelyReplaceContentIfDrawnAsPathDrawModifier());
    auto translucent = canvas.render(0, 1);
    // Half of red 255 plus half of blue 255 gives about 128 and 127. Alpha stays 255 because the
    // picture is opaque at this spot.
    EXPECT_TRUE(near(bgraAt(translucent, 80, 60), {128, 0, 127, 255}, 4))
        << "half red laid over the blue picture " << bgraAt(translucent, 80, 60)[0] << " " << bgraAt(translucent, 80, 60)[2];
}

// Nothing here supplies a mask rect for the gradient to span, so the plane's own area of 20 x 40
// has to serve.
TEST(LinearGradientFill, APlaneWhoseObjectHasNoMaskRectTakesTheGradientAcrossItself)
{
    Canvas canvas;
    auto compositor = canvas.compositor();
    auto representation = MNCompositorBaseObjectRepresentation::create(compositor, nullptr);
    // Opens the update that updateDidEnd closes near the end of the test. The plane is added and
    // the fill applied between the two.
    representation->updateWillBegin();
    auto plane = Plane::create<BitmapPlane>(representation, "picture", nullptr);
    representation->addPlane(plane);
    plane->setRect({0, 0, 20, 40});
    // The source is opaque black, so the red and blue found in the result can come only from the
    // gradient, while the full alpha lets it show everywhere.
    plane->setImageDescriptor(MNImageDescriptor::initWithCGImageRef(solidImage(20, 40, {0, 0, 0, 255})));
    plane->setTypeFlags(Plane::kTypeFlagObjectMask);
    auto fill = enabled(MNBaseFilter::createNewFilter<MNFillWithGradientFilter>());
    fill->setAlignWithObjectTransform(false);
    fill->setGradient(twoSteps(platform::Color::rgb(1, 0, 0, 1), platform::Color::rgb(0, 0, 1, 1)));
    const auto made =
        fill->alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            representation, 1, *compositor, true, true, 0);
    // Must hold before front() is called on the result, which would be undefined on an empty
    // vector.
    ASSERT_EQ(made.size(), 1u);
    auto painted = std::dynamic_pointer_cast<BitmapPlane>(made.front());
    // The cast gives null if the fill returned another kind of plane. The test then stops instead
    // of reading pixels through a null pointer.
    ASSERT_TRUE(painted && painted->imageDescriptor());
    const auto pixels = painted->imageDescriptor()->createCGImageRef();
    // Row 38 of 40 is close to the top and row 1 close to the bottom. Each pixel centre is 1.5
    // rows from its edge, so the end colour there is about 96 percent, or 245, above the limit of
    // 230.
    EXPECT_GT(redOf(pixels, 10, 38), 230) << "red at the top of the plane";
    EXPECT_GT(bgraAt(pixels, 10, 1)[0], 230) << "blue at its bottom";
    // Taken down from the inside out: the update is closed first, then the representation goes,
    // and last the compositor it was created with.
    representation->updateDidEnd();
    representation->teardown();
    compositor->teardown();
}

// Percentages are taken relative to the plane's rect. With the rect at (10, 20) and 100 x 50, the
// start lies at (60, 70), so x1 is (60 - 10) / 100 = 50 percent and y1 is (70 - 20) / 50 = 100
// percent. The end at y 20 gives 0 percent.
TEST(LinearGradientFill, SVGDefinesTheGradientInPercentOfThePlaneUnderAStableName)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    fill->setAlignWithObjectTransform(false);
    auto plane = Plane::create<PathPlane>(nullptr, "p", nullptr);
    plane->setRect({10, 20, 100, 50});
    auto info = MNFillWithGradientFilterContextInfo::create({10, 20, 100, 50}, {10, 20, 100, 50}, {0, 0, 1, 1},
                                                           platform::AffineTransform());
    // The node belongs to no document, so nothing releases it on its own; it and the returned
    // definitions are freed by hand at the end. The fill writes its reference into this node and
    // appends the definition to the vector.
    xmlNodePtr node = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("path"));
    std::vector<_xmlNode*> defs;
    fill->alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        node, *plane, nullptr, info, 1, {}, nullptr, defs);
    ASSERT_EQ(defs.size(), 1u);
    // The name joins the fill's serial number with the plane's identifier, so asking again gives
    // the same text. That is what lets the reference on the path match the id on the definition.
    const std::string identifier = fill->svgGradientIdentifierForPathPlane(*plane);
    EXPECT_EQ(identifier, fmt::format("g{}-{}", fill->serialNumber(), plane->globalUniqueIdentifier()));
    EXPECT_EQ(attribute(node, "fill"), "url(#" + identifier + ")");
    EXPECT_EQ(attribute(defs[0], "id"), identifier);
    EXPECT_EQ(attribute(defs[0], "x1"), "50.000000%");
    EXPECT_EQ(attribute(defs[0], "y1"), "100.000000%");
    EXPECT_EQ(attribute(defs[0], "y2"), "0.000000%");
    // Two fills on one plane never share a name.
    auto other = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    // The plane part of the name is equal for both fills; the differing serial number keeps them
    // apart. With equal names, one path could pick up the other's gradient.
    EXPECT_NE(other->svgGradientIdentifierForPathPlane(*plane), identifier);
    // A plane without area divides by nothing.
    plane->setRect({0, 0, 0, 0});
    // A second vector keeps this call's definition apart from the first one. The context record
    // still holds the 100 x 50 rect; only the plane is empty, and its zero width has to give 0
    // percent rather than a NaN or infinity in the text.
    std::vector<_xmlNode*> more;
    fill->alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        node, *plane, nullptr, info, 1, {}, nullptr, more);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(attribute(more[0], "x1"), "0.000000%");
    // The definitions were never attached to a parent node, so each is freed separately. Freeing
    // the path node does not reach them.
    for (auto* definition : defs)
        xmlFreeNode(definition);
    for (auto* definition : more)
        xmlFreeNode(definition);
    xmlFreeNode(node);
    plane->teardown();
}

// Of the five palette colours, the first is too dark, as its largest component is just 0.2, and
// the second has alpha 0. Orange, blue and green remain, so a maximum of 2 cuts the list and a
// maximum of 10 returns three.
TEST(GradientFillSuggestions, SkipDarkAndClearColoursAndStopAtTheMaximum)
{
    Canvas canvas;
    const auto palette = canvas.container->colorsContainer();
    // Holds the handles for the length of the test; they are torn down one by one at the end.
    std::vector<std::shared_ptr<MNColorHandle>> keep;
    for (const auto& color : {platform::Color::rgb(0.2, 0.1, 0.2, 1), platform::Color::rgb(0.5, 0.5, 1, 0),
                              platform::Color::rgb(1, 0.5, 0, 1), platform::Color::rgb(0, 0, 0.9, 1),
                              platform::Color::rgb(0, 0.8, 0, 1)})
        keep.push_back(MNColorHandle::createWithColor(palette, nullptr, color));
    const auto linear = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>()
                            ->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 2);
    ASSERT_EQ(linear.size(), 2u);
    for (const auto& suggestion : linear) {
        // The cast is unchecked and relies on a filter suggesting only filters of its own class.
        // The linear suggestion starts with the darker colour, 0.6 times the palette colour:
        // orange (1, 0.5, 0) gives (0.6, 0.3, 0).
        const auto steps = std::static_pointer_cast<MNFillWithGradientFilter>(suggestion)->gradient()->gradientSteps();
        const auto darker = steps[0]->colorHandle()->color();
        const auto colour = steps[1]->colorHandle()->color();
        // Strictly greater, since the palette's dark colour has a largest component of exactly 0.2
        // and must not pass.
        EXPECT_GT(std::max({colour->r(), colour->g(), colour->b()}), 0.2);
        EXPECT_GT(colour->a(), 0);
        EXPECT_NEAR(darker->r(), 0.6 * colour->r(), 1e-9);
        EXPECT_NEAR(darker->b(), 0.6 * colour->b(), 1e-9);
    }
    const auto radial = MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>()
                            ->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 10);
    ASSERT_EQ(radial.size(), 3u) << "the dark and the clear colour are left out";
    // The radial suggestion is the other way round and uses a stronger factor: the palette colour
    // comes first, at the centre, and the edge has 0.4 of it. For orange, green 0.5 becomes 0.2.
    const auto steps = std::static_pointer_cast<MNFillWithRadialGradientFilter>(radial[0])->gradient()->gradientSteps();
    EXPECT_NEAR(steps[1]->colorHandle()->color()->g(), 0.4 * steps[0]->colorHandle()->color()->g(), 1e-9)
        << "from the colour at the centre to a darker edge";
    for (const auto& handle : keep)
        handle->teardown();
}

TEST(LinearGradientFill, SettersUndoCopiesAreIndependentAndArchivesReadBack)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    canvas.undo->removeAllActions();
    // The pointer is kept, not a copy of the values. The comparisons after undo and redo therefore
    // ask for the very same gradient object, not merely an equal one.
    const auto original = fill->gradient();
    auto replacement = twoSteps(platform::Color::rgb(0, 1, 0, 1), platform::Color::rgb(0, 0, 1, 1));
    // The number changes when the object's content is marked dirty, so comparing it before and
    // after shows whether a change reached the object.
    const auto before = rect->contentIsDirtyMagicNumber();
    // The group gathers whatever setGradient records into one step, so the single undo below takes
    // all of it back.
    canvas.undo->beginUndoGrouping();
    fill->setGradient(replacement);
    canvas.undo->endUndoGrouping();
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), before);
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_EQ(fill->gradient(), original);
    ASSERT_TRUE(canvas.undo->redo());
    EXPECT_EQ(fill->gradient(), replacement);
    // A change inside the gradient re-renders the object.
    const auto beforeStep = rect->contentIsDirtyMagicNumber();
    // The gradient has just been removed by undo and put back by redo, so this also shows that the
    // fill is listening to it again. The step's change has to travel through the gradient and the
    // fill up to the rectangle.
    replacement->gradientSteps()[0]->setPosition(0.3f);
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), beforeStep);

    fill->setGradientRelativeStartPoint({0.1, 0.2});
    fill->setAlignWithObjectTransform(false);
    auto copy = platform::copyAs<MNFillWithGradientFilter>(fill);
    ASSERT_TRUE(copy);
    // The copy needs its own gradient. With a shared one, moving a step in the copy would also
    // change the original fill.
    EXPECT_NE(copy->gradient(), fill->gradient());
    EXPECT_EQ(copy->gradientRelativeStartPoint(), platform::Point(0.1, 0.2));
    EXPECT_FALSE(copy->alignWithObjectTransform());
    EXPECT_EQ(copy->gradient()->gradientSteps().size(), 2u);

    auto read = archive_test::roundTrip(fill);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->gradientRelativeStartPoint(), platform::Point(0.1, 0.2));
    EXPECT_EQ(read->gradientRelativeEndPoint(), platform::Point(0.5, 0.0));
    EXPECT_FALSE(read->alignWithObjectTransform());
    ASSERT_TRUE(read->gradient());
    // The step moved to 0.3 above still comes first in position order, ahead of the last one, and
    // its position survives the archive.
    EXPECT_FLOAT_EQ(read->gradient()->orderedGradientSteps()[0]->position(), 0.3f);

    // Points that are not finite read as 0; another class under "gradient" fails the read
    // rather than giving a fill that claims to cover.
    auto odd = archive_test::readRoot<MNFillWithGradientFilter>(
        archive_test::archiveWithKeys<MNFillWithGradientFilter>([](platform::KeyedArchiver& coder) {
            // Only the start point is written. Its infinite x reads as 0 while the valid y of 0.5
            // is kept. The missing end point reads as (0, 0) instead of the (0.5, 0) of a new
            // fill, and the missing gradient stays null.
            coder.encodePoint(platform::Point(INFINITY, 0.5), "gradientRelativeStartPoint");
        }));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->gradientRelativeStartPoint(), platform::Point(0, 0.5));
    EXPECT_EQ(odd->gradientRelativeEndPoint(), platform::Point(0, 0));
    EXPECT_FALSE(odd->gradient());
    EXPECT_FALSE(odd->willCompletelyReplaceContentIfDrawnAsPathDrawModifier()) << "no gradient, no cover";
    // Without a gradient there is no colour to name, so the answer is an empty optional rather
    // than some default colour.
    EXPECT_EQ(odd->predominantFillColorForXRay(), std::nullopt);
    // Another class under "gradient" fails the read with an error instead of being taken.
    EXPECT_FALSE(archive_test::readRoot<MNFillWithGradientFilter>(
        archive_test::archiveWithKeys<MNFillWithGradientFilter>([](platform::KeyedArchiver& coder) {
            // A colour is a valid archived object but not a gradient. The read has to notice the
            // wrong class and return no fill at all.
            coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColor::create())), "gradient");
        })));
    // A radius that is not finite reads as 0.
    auto radial = archive_test::readRoot<MNFillWithRadialGradientFilter>(
        archive_test::archiveWithKeys<MNFillWithRadialGradientFilter>([](platform::KeyedArchiver& coder) {
            coder.encodePoint(platform::Point(NAN, 1), "centerRelativePoint");
            coder.encodeFloat(INFINITY, "relativeRadius");
        }));
    ASSERT_TRUE(radial);
    // An infinite radius becomes 0. That differs from a missing one, which reads as 1.0 in the
    // older-documents test below.
    EXPECT_EQ(radial->relativeRadius(), 0);
    EXPECT_EQ(radial->centerRelativePoint(), platform::Point(0, 1));
}

// --- Radial ---------------------------------------------------------------------------------------

TEST(RadialGradientFill, TheEndRadiusIsHalfTheLargerSideTimesTheRelativeRadius)
{
    // The rectangle's centre is (50 + 100, 50 + 50) = (150, 100). Its larger side is 200, so half
    // of it times the default relative radius of 1 gives 100.
    Canvas canvas({300, 200});
    auto rect = canvas.place<MNRectObject>({50, 50, 200, 100});
    auto fill = enabled(MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>());
    Canvas::addFilter(rect, fill);
    auto compositor = canvas.compositor();
    // The representation, its planes and their context records are looked up only after this
    // build. Every later change to the fill or the object needs another one before the new values
    // can be read.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);
    auto planes = planesOfFilter(*representation, *fill);
    ASSERT_EQ(planes.size(), 1u);
    auto plane = std::dynamic_pointer_cast<PathPlane>(planes.front());
    ASSERT_TRUE(plane);
    // The plane stores its context record under the drawing modifier, so the filter is first
    // turned into that interface. The same pointer serves for the later lookups.
    auto modifier = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol>(
        std::static_pointer_cast<MNBaseFilter>(fill));
    auto info = std::dynamic_pointer_cast<MNFillWithGradientFilterContextInfo>(plane->contextInfoForPathDrawModifier(modifier));
    ASSERT_TRUE(info);
    platform::Point start;
    platform::Point end;
    double radius = 0;
    fill->centersAndRadiusForContextInfo(info.get(), start, end, radius);
    EXPECT_NEAR(start.x, 150, 1e-6);
    EXPECT_NEAR(start.y, 100, 1e-6);
    // A new fill has no offset between its two centres, so the end coincides with the start.
    EXPECT_EQ(end, start);
    EXPECT_NEAR(radius, 100, 1e-6);

    // The centre is measured in half sides from the middle: 0.5 of half the width of 200 is 50
    // units. The radius becomes 0.5 * 200 / 2 = 50, because the larger side stays 200 after the
    // turn.
    fill->setRelativeRadius(0.5);
    fill->setCenterRelativePoint({0.5, 0});
    rect->setRotation(90);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Fetched again after the rebuild, so that the figures below come from the plane's current
    // record and not from the one held since before the changes.
    info = std::dynamic_pointer_cast<MNFillWithGradientFilterContextInfo>(plane->contextInfoForPathDrawModifier(modifier));
    ASSERT_TRUE(info);
    fill->centersAndRadiusForContextInfo(info.get(), start, end, radius);
    // Aligned: the centre moved a quarter of the width along the turned object (now upright),
    // while the radius comes from the canvas rect, now 100 x 200.
    EXPECT_NEAR(start.x, 150, 1e-6);
    // The absolute value accepts the centre above or below the middle, so the check does not
    // depend on the sense of rotation.
    EXPECT_NEAR(std::abs(start.y - 100), 50, 1e-6);
    EXPECT_NEAR(radius, 50, 1e-6);
    fill->setAlignWithObjectTransform(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    info = std::dynamic_pointer_cast<MNFillWithGradientFilterContextInfo>(plane->contextInfoForPathDrawModifier(modifier));
    fill->centersAndRadiusForContextInfo(info.get(), start, end, radius);
    // The turned object's canvas rect is 100 wide, so the shift is 0.5 * 50 = 25 to the right,
    // from 150 to 175.
    EXPECT_NEAR(start.x, 175, 1e-6) << "on the canvas rect: a quarter of its width right of the centre";
    compositor->teardown();
}

// The circle has its centre at (120, 120) and a radius of 100. The sample at y 24 is 96 units out,
// leaving about 4 percent white, or red near 10. The one at y 70 is 50 units out, with red near
// 128.
TEST(RadialGradientFill, TheCentreShowsTheFirstStepAndTheRimTheLast)
{
    Canvas canvas({240, 240});
    auto ellipse = canvas.place<MNEllipseObject>({20, 20, 200, 200});
    auto fill = enabled(MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>());
    fill->setGradient(twoSteps(platform::Color::rgb(1, 1, 1, 1), platform::Color::rgb(0, 0, 1, 1)));
    Canvas::addFilter(ellipse, fill);
    for (std::int32_t family : {0, 1}) {
        const auto image = canvas.render(family, 1);
        EXPECT_TRUE(near(bgraAt(image, 120, 120), {255, 255, 255, 255}, 6)) << family;
        EXPECT_LT(redOf(image, 120, 24), 40) << "blue near the rim " << family;
        EXPECT_GT(redOf(image, 120, 70), 100) << "lighter half-way " << family;
    }
}

// Older archives hold a start radius and two separate centres. On reading, the start radius s
// squeezes the step positions into s to 1: with 0.25 the step at 0 moves to 0.25 and the step at 1
// stays. The end radius becomes the relative radius.
TEST(RadialGradientFill, OlderDocumentsMoveTheStartRadiusIntoTheSteps)
{
    struct Case {
        const char* name;
        bool legacy;
        double startRadiusDelta;
        std::vector<float> positions;
        double radius;
    };
    // A start radius of 7 is limited to 1, which puts both steps at 1. Without the older keys the
    // positions stay untouched and the radius takes its default of 1.0, although no radius was
    // written.
    const std::vector<Case> cases = {
        {"start radius a quarter", true, 0.25, {0.25f, 1.0f}, 0.8},
        {"start radius beyond 1 is held at 1", true, 7, {1.0f, 1.0f}, 0.8},
        {"without the older keys", false, 0, {0.0f, 1.0f}, 1.0},
    };
    for (const auto& c : cases) {
        auto fill = archive_test::readRoot<MNFillWithRadialGradientFilter>(
            archive_test::archiveWithKeys<MNFillWithRadialGradientFilter>([&c](platform::KeyedArchiver& coder) {
                coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNGradient::create())), "gradient");
                // Leaves the archive with nothing but the gradient, which is written in every case
                // because the step positions below are read from it.
                if (!c.legacy)
                    return;
                coder.encodeFloat(float(c.startRadiusDelta), "startRadiusDelta");
                coder.encodeFloat(0.8f, "endRadiusDelta");
                coder.encodeFloat(0.1f, "startCenterXDelta");
                coder.encodeFloat(-0.2f, "startCenterYDelta");
                coder.encodeFloat(0.3f, "endCenterXDelta");
                coder.encodeFloat(0.2f, "endCenterYDelta");
            }));
        ASSERT_TRUE(fill) << c.name;
        ASSERT_TRUE(fill->gradient()) << c.name;
        const auto steps = fill->gradient()->orderedGradientSteps();
        ASSERT_EQ(steps.size(), 2u) << c.name;
        EXPECT_FLOAT_EQ(steps[0]->position(), c.positions[0]) << c.name;
        EXPECT_FLOAT_EQ(steps[1]->position(), c.positions[1]) << c.name;
        EXPECT_NEAR(fill->relativeRadius(), c.radius, 1e-6) << c.name;
        if (c.legacy) {
            // The older end centre was a position of its own, while the fill now keeps it as an
            // offset from the start centre: 0.3 - 0.1 = 0.2 across and 0.2 - (-0.2) = 0.4 up.
            EXPECT_NEAR(fill->centerRelativePoint().x, 0.1, 1e-6);
            EXPECT_NEAR(fill->endCenterRelativeOffset().x, 0.2, 1e-6);
            EXPECT_NEAR(fill->endCenterRelativeOffset().y, 0.4, 1e-6);
        } else {
            EXPECT_EQ(fill->centerRelativePoint(), platform::Point(0, 0));
        }
    }
}

// The sizes are chosen so that rounding and truncating differ. The centre is (10.9, 10.1), and
// 10.9 truncated gives 10 where rounding would give 11. The radius is 10.9 * 10.1 / 10.9 = 10.1,
// which rounds up to 11.
TEST(RadialGradientFill, SVGWritesWholeUnitsTruncatedAndTheRadiusRoundedUp)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>();
    fill->setAlignWithObjectTransform(false);
    fill->setRelativeRadius(10.1 / 10.9);
    auto plane = Plane::create<PathPlane>(nullptr, "p", nullptr);
    plane->setRect({0, 0, 21.8, 20.2});
    auto info = MNFillWithGradientFilterContextInfo::create({0, 0, 21.8, 20.2}, {0, 0, 21.8, 20.2}, {0, 0, 1, 1},
                                                           platform::AffineTransform());
    xmlNodePtr node = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("path"));
    std::vector<_xmlNode*> defs;
    fill->alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        node, *plane, nullptr, info, 1, {}, nullptr, defs);
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(attribute(defs[0], "cx"), "10");
    EXPECT_EQ(attribute(defs[0], "cy"), "10");
    EXPECT_EQ(attribute(defs[0], "r"), "11");
    // The focal point equals the centre because the fill has no offset between its two centres.
    EXPECT_EQ(attribute(defs[0], "fx"), "10");
    EXPECT_EQ(attribute(node, "fill"), "url(#" + fill->svgGradientIdentifierForPathPlane(*plane) + ")");
    // Without a context record nothing divides: centres at the plane origin, radius 0.
    std::vector<_xmlNode*> bare;
    // The record is the source of the rect the radius is measured on. With null there is nothing
    // to measure, yet a definition still has to be returned, since the path refers to it by name.
    fill->alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        node, *plane, nullptr, nullptr, 1, {}, nullptr, bare);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(attribute(bare[0], "r"), "0");
    for (auto* definition : defs)
        xmlFreeNode(definition);
    for (auto* definition : bare)
        xmlFreeNode(definition);
    xmlFreeNode(node);
    plane->teardown();
}

TEST(RadialGradientFill, SettersUndoAndCopiesKeepEveryValue)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto fill = MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    canvas.undo->removeAllActions();
    // Each case pairs a key with a reader for the same value. The readers capture the fill by
    // reference and are called repeatedly, so they show its state at that moment, not when the
    // table was built.
    struct Case {
        const char* key;
        platform::Value value;
        std::function<platform::Value()> read;
    };
    const std::vector<Case> cases = {
        {"centerRelativePoint", platform::Value(platform::Point(0.25, -0.5)), [&] { return platform::Value(fill->centerRelativePoint()); }},
        {"endCenterRelativeOffset", platform::Value(platform::Point(0.1, 0.1)), [&] { return platform::Value(fill->endCenterRelativeOffset()); }},
        {"relativeRadius", platform::Value(2.5), [&] { return platform::Value(fill->relativeRadius()); }},
    };
    for (const auto& c : cases) {
        // Read before the change, so undo is compared with the actual earlier value and the table
        // need not repeat the defaults.
        const platform::Value before = c.read();
        ASSERT_TRUE(fill->setValueForKey(c.value, c.key)) << c.key;
        EXPECT_EQ(c.read(), c.value) << c.key;
        ASSERT_TRUE(canvas.undo->undo()) << c.key;
        EXPECT_EQ(c.read(), before) << c.key;
        // The redo also leaves the new value in place. The copy and the archive check after the
        // loop rely on all three values still being set.
        ASSERT_TRUE(canvas.undo->redo()) << c.key;
        EXPECT_EQ(c.read(), c.value) << c.key;
    }
    auto copy = platform::copyAs<MNFillWithRadialGradientFilter>(fill);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->centerRelativePoint(), platform::Point(0.25, -0.5));
    EXPECT_EQ(copy->endCenterRelativeOffset(), platform::Point(0.1, 0.1));
    // 2.5 has an exact binary form, so plain equality holds whether the radius is kept as float or
    // double.
    EXPECT_EQ(copy->relativeRadius(), 2.5);
    EXPECT_NE(copy->gradient(), fill->gradient());
    auto read = archive_test::roundTrip(fill);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->centerRelativePoint(), platform::Point(0.25, -0.5));
    EXPECT_EQ(read->relativeRadius(), 2.5);
    EXPECT_EQ(read->endCenterRelativeOffset(), platform::Point(0.1, 0.1));
}

// The gradient fills and the gradient border end their inspector alike: the button that opens
// the gradient editor on the canvas for this very filter, then a slider and the two points,
// each with its own key, range and label.
TEST(GradientFillRows, EveryGradientPainterEndsWithTheEditorButtonASliderAndTwoPoints)
{
    namespace Keys = MNPropertyDescriptionKeys;
    // Minimum and maximum are compared only for slider rows; the zeros given for the point rows
    // are never looked at. The text is a localization key, not the label itself.
    struct Row {
        const char* key;
        const char* editor;
        float minimum;
        float maximum;
        const char* text;
    };
    struct Case {
        const char* name;
        std::shared_ptr<MNBaseFilter> filter;
        std::vector<Row> rows;
    };
    // Shared by the linear fill and the gradient border, so a difference between the two
    // inspectors shows up as a failure of one of them.
    const std::vector<Row> linearRows = {
        {"direction", MNPropertyEditorClassNames::kSliderValueEditor, 0, 359.9f, "_Direction"},
        {"gradientRelativeStartPoint", MNPropertyEditorClassNames::kPointValueEditor, 0, 0, "_StartPoint"},
        {"gradientRelativeEndPoint", MNPropertyEditorClassNames::kPointValueEditor, 0, 0, "_EndPoint"},
    };
    const Case cases[] = {
        {"linear fill", MNBaseFilter::createNewFilter<MNFillWithGradientFilter>(), linearRows},
        {"border", MNBaseFilter::createNewFilter<MNGradientBorderFilter>(), linearRows},
        {"radial fill",
         MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>(),
         {{"relativeRadius", MNPropertyEditorClassNames::kSliderValueEditor, 0, 5, "_Radius"},
          {"centerRelativePoint", MNPropertyEditorClassNames::kPointValueEditor, 0, 0, "_StartPoint"},
          {"endCenterRelativeOffset", MNPropertyEditorClassNames::kPointValueEditor, 0, 0, "_EndPoint"}}},
    };
    // A missing key gives "(none)" instead of an exception from at(), so the loop goes on and the
    // failure message shows which entry is absent.
    const auto text = [](const platform::ValueDictionary& d, const std::string& key) {
        const auto found = d.find(key);
        return found == d.end() ? std::string("(none)") : found->second.stringValue();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = c.filter->propertyEditDictionaries();
        // Keeps the unsigned size() - 4 and size() - 3 below from wrapping round to a huge index.
        ASSERT_GE(rows.size(), 4u);
        const auto& button = *rows[rows.size() - 4].asDictionary();
        EXPECT_EQ(text(button, Keys::kPropertyEditorClassName),
                  MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor);
        EXPECT_EQ(text(button, Keys::kTitle), MNFilterParameterSupport::localized("_EditGradientButton"));
        // The three entries are the editor class, the title and the object for the tools mode. Any
        // further key, such as a spacing, would raise the count.
        EXPECT_EQ(button.size(), 3u) << "no spacing before the button";
        const auto adaptor = button.at(Keys::kObjectForToolsMode).objectAs<MNGradientSingleObjectToolsModeAdaptor>();
        ASSERT_TRUE(adaptor);
        // Both sides are pointers to the base class, so this compares identity: an adaptor holding
        // a copy of the filter would fail.
        EXPECT_EQ(std::dynamic_pointer_cast<MNBaseFilter>(adaptor->objectWithGradient()), c.filter) << "the editor edits this filter";
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const Row& expected = c.rows[i];
            // The last three rows are matched in order: with 10 rows, i from 0 to 2 picks rows 7,
            // 8 and 9. Each case lists exactly three.
            const auto& row = *rows[rows.size() - 3 + i].asDictionary();
            SCOPED_TRACE(expected.key);
            EXPECT_EQ(text(row, Keys::kValueTargetKey), expected.key);
            EXPECT_EQ(text(row, Keys::kPropertyEditorClassName), expected.editor);
            EXPECT_EQ(text(row, Keys::kTextDescription), MNFilterParameterSupport::localized(expected.text));
            // Wrapping the name in a std::string compares the characters; two C strings compared
            // directly would compare addresses.
            if (std::string(expected.editor) == MNPropertyEditorClassNames::kSliderValueEditor) {
                EXPECT_EQ(row.at(Keys::kMinValue).toDouble(), double(expected.minimum));
                // The expected maximum is a float widened to double. 359.9 has no exact binary
                // form, so a double literal 359.9 would not equal the widened float.
                EXPECT_EQ(row.at(Keys::kMaxValue).toDouble(), double(expected.maximum));
                // Five entries: key, editor class, label, minimum and maximum. A point row has
                // only the first three.
                EXPECT_EQ(row.size(), 5u) << "neither a length nor spacing before";
            } else {
                EXPECT_EQ(row.size(), 3u);
            }
        }
        c.filter->teardown();
    }
}
