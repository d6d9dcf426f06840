// The gradient border: its defaults, where the gradient lies on the ring (top to bottom, turned
// with an aligned rotated object, through instances) on both routes, the private gradient fill
// and its geometry, older documents' angles, suggestions, setters with undo, copies and archives.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNGradientBorderFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNInstanceObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/TestOutput.h"

#include <cmath>

using namespace filltest;

namespace {

// A wide middle ring, so that the gradient shows along the whole outline.
std::shared_ptr<MNGradientBorderFilter> wideBorder()
{
    auto border = MNBaseFilter::createNewFilter<MNGradientBorderFilter>();
    border->setType(0);
    border->setRadius(8);
    return border;
}

int greenOf(const platform::Image& image, int x, int y)
{
    // Green alone tells the place in the default gradient: it is high in the yellow at the start
    // and low in the pink at the end, so about 128 means half way.
    return bgraAt(image, x, y)[1];
}

std::shared_ptr<Plane> ringOf(const Representation& representation, const platform::Object& border)
{
    auto planes = planesOfFilter(representation, border);
    // Null stands for no ring as well as for several, so a caller that asserts the result also
    // rules out a second plane.
    return planes.size() == 1 ? planes.front() : nullptr;
}

// Writes a gradient border as an older document did: an angle in place of the two points.
class OlderGradientBorder : public MNGradientBorderFilter {
public:
    // Reports the real class, so that the archive names MNGradientBorderFilter and the reader
    // makes that class rather than looking for this test-only one.
    const platform::ClassInfo& objectClass() const override { return MNGradientBorderFilter::classInfo(); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Calls the base border's encoder directly and skips the gradient border's own, which
        // keeps the two point keys out of the archive. The gradient is then written by hand beside
        // the angle.
        MNBaseBorderFilter::encodeWithCoder(coder);
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(gradient())), "gradient");
        coder.encodeFloat(direction, "direction");
    }
    // Hides the inherited direction() accessor, so the encoder writes this plain number, 0 unless
    // a test sets it.
    float direction = 0;
};

} // namespace

TEST(GradientBorder, ANewBorderRunsFromYellowAtTheTopToPinkAtTheBottomAligned)
{
    auto border = MNBaseFilter::createNewFilter<MNGradientBorderFilter>();
    EXPECT_EQ(border->gradientRelativeStartPoint(), platform::Point(0.5, 1));
    EXPECT_EQ(border->gradientRelativeEndPoint(), platform::Point(0.5, 0));
    // With y running up, the vector from the end (0.5, 0) to the start (0.5, 1) points straight
    // up, which is 90 degrees.
    EXPECT_NEAR(border->direction(), 90.0f, 1e-4);
    EXPECT_TRUE(border->supportsAlignToObjectTransform());
    EXPECT_TRUE(border->alignWithObjectTransform());
    EXPECT_FALSE(border->hasOpacitySetting());
    ASSERT_TRUE(border->gradient());
    ASSERT_EQ(border->gradient()->gradientSteps().size(), 2u);
    EXPECT_EQ(border->displayName(), "Gradient Border");
    EXPECT_EQ(border->principalCategory(), 1);
    EXPECT_EQ(border->filterType(), 3);
    EXPECT_EQ(border->defaultFilterPlacement(), 5);
    EXPECT_EQ(border->categoryNameKey(), "No Category");
    EXPECT_TRUE(platform::ClassRegistry::shared().classNamed("MNGradientBorderFilter"));
    std::vector<std::string> keys;
    // Reduces the editing rows to one list: a row with a target key gives that key, a row for the
    // gradient tools gives "editor", and other rows are passed over. The comparison below
    // therefore fixes the order of the rows too.
    for (const auto& row : border->propertyEditDictionaries()) {
        const auto& d = *row.asDictionary();
        if (auto key = d.find("ValueTargetKey"); key != d.end()) {
            keys.push_back(key->second.stringValue());
            EXPECT_TRUE(border->respondsToKey(keys.back())) << keys.back();
        } else if (d.count("ObjectForToolsMode")) {
            keys.push_back("editor");
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "alignWithObjectTransform", "type", "radius", "innerRadius", "editor",
                                              "direction", "gradientRelativeStartPoint", "gradientRelativeEndPoint"}));

    // The gradient spans the mask rect grown by a point, on shapes and on pictures alike.
    Canvas canvas({260, 140});
    auto rect = canvas.place<MNRectObject>({20, 20, 100, 100});
    auto picture = canvas.placeImage({140, 20, 100, 100}, solidImage(8, 8, {40, 40, 40, 255}));
    Canvas::addFilter(rect, wideBorder());
    Canvas::addFilter(picture, wideBorder());
    for (std::int32_t family : {0, 1}) {
        const auto image = canvas.render(family, 1);
        // Both objects span y 20 to 120, so the grown gradient runs from 121 down to 19. Samples
        // at 124 and 15 lie on the ring beyond those ends and show the plain end colours. Columns
        // 70 and 190 are the two centres; x - 54 gives 16 and 136, on the left sides, and y 70 is
        // half way.
        for (int x : {70, 190}) {
            EXPECT_GT(greenOf(image, x, 124), 215) << "yellow at the top, family " << family << " column " << x;
            EXPECT_LT(greenOf(image, x, 15), 40) << "pink at the bottom, family " << family << " column " << x;
            EXPECT_GT(bgraAt(image, x, 15)[2], 240);
            const int middle = greenOf(image, x - 54, 70);
            EXPECT_NEAR(middle, 128, 20) << "half way down the side, family " << family << " column " << x;
        }
    }
}

TEST(GradientBorder, ThePrivateGradientFillGetsTheGradientThePointsAndTheGeometry)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 50, 60, 30});
    auto border = wideBorder();
    // Starts unaligned so that switching alignment on further down is a visible change in the
    // fill.
    border->setAlignWithObjectTransform(false);
    Canvas::addFilter(rect, border);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    auto plane = std::dynamic_pointer_cast<PathPlane>(ringOf(*representation, *border));
    ASSERT_TRUE(plane);
    ASSERT_EQ(plane->pathDrawModifiers().size(), 1u);
    auto fill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(plane->pathDrawModifiers().front());
    ASSERT_TRUE(fill);
    EXPECT_NE(fill->gradient(), border->gradient()) << "a gradient of its own";
    EXPECT_EQ(fill->gradientRelativeStartPoint(), border->gradientRelativeStartPoint());
    EXPECT_FALSE(fill->alignWithObjectTransform());
    // The geometry is kept as context info on the plane, looked up by the modifier it is meant
    // for, and not in the fill itself.
    auto info = std::dynamic_pointer_cast<MNFillWithGradientFilterContextInfo>(
        plane->contextInfoForPathDrawModifier(plane->pathDrawModifiers().front()));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->rectOfAllPlanes(), plane->rect());
    // Growing {40, 50, 60, 30} by a point on each side gives the origin (39, 49) and the size 62
    // by 32. The local rect stays the unit square, since the mask transform does the scaling.
    EXPECT_EQ(info->objectMaskRect(), platform::Rect(39, 49, 62, 32)) << "the mask rect grown by a point";
    EXPECT_EQ(info->localUntransformedMaskRect(), platform::Rect(0, 0, 1, 1));
    EXPECT_EQ(info->objectMaskTransform(), rect->maskTransformToAlignFiltersToObject());

    // A new gradient and new points reach the same fill in the next pass.
    const auto paint = plane->pathDrawModifiers().front();
    // The first four numbers are the start colour, blue, the last four the end colour, green. The
    // changes must update the existing fill in place: its identity is compared with the pointer
    // kept above, and its colour at position 0 has to turn blue.
    border->setGradient(MNGradient::createWithStartAndEnd(0, 0, 1, 1, 0, 1, 0, 1));
    border->setDirection(0);
    border->setAlignWithObjectTransform(true);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_EQ(plane->pathDrawModifiers().size(), 1u);
    EXPECT_EQ(plane->pathDrawModifiers().front(), paint);
    EXPECT_EQ(fill->gradient()->colorAtPosition(0), platform::Color::rgb(0, 0, 1, 1));
    EXPECT_EQ(fill->gradientRelativeStartPoint(), border->gradientRelativeStartPoint());
    EXPECT_TRUE(fill->alignWithObjectTransform());
    compositor->teardown();
}

TEST(GradientBorder, AnAlignedGradientTurnsWithARotatedRectangleOnBothRoutes)
{
    Canvas canvas({260, 140});
    // A square turned by 90 degrees about its centre covers the same frame, so the sample points
    // stay on the ring after the turn.
    auto rect = canvas.place<MNRectObject>({20, 20, 100, 100});
    auto picture = canvas.placeImage({140, 20, 100, 100}, solidImage(8, 8, {40, 40, 40, 255}));
    auto onRect = wideBorder();
    auto onPicture = wideBorder();
    Canvas::addFilter(rect, onRect);
    Canvas::addFilter(picture, onPicture);
    rect->setRotation(90);
    picture->setRotation(90);
    const auto image = canvas.render(0, 1);
    // Differences are taken without sign, as it does not matter which side turns yellow. At x = 20
    // the first pair is the left and right edge, 20 and 120, at half height; the second is top and
    // bottom at column 70, both half way along the turned gradient and so nearly equal.
    for (int x : {20, 140}) {
        // Turned a quarter: the colour now changes from side to side along the ring.
        EXPECT_GT(std::abs(greenOf(image, x, 70) - greenOf(image, x + 100, 70)), 180) << x;
        EXPECT_LT(std::abs(greenOf(image, x + 50, 124) - greenOf(image, x + 50, 16)), 20) << x;
    }
    // With alignment off the objects stay turned but the gradient runs vertically again, so the
    // two sides at half height match.
    onRect->setAlignWithObjectTransform(false);
    onPicture->setAlignWithObjectTransform(false);
    const auto unaligned = canvas.render(0, 1);
    for (int x : {20, 140})
        EXPECT_LT(std::abs(greenOf(unaligned, x, 70) - greenOf(unaligned, x + 100, 70)), 20) << "not turned " << x;
}

TEST(GradientBorder, InsideAnInstanceTheRingsFollowThePlacement)
{
    Canvas canvas({300, 160});
    auto rect = canvas.place<MNRectObject>({20, 20, 60, 60});
    auto picture = canvas.placeImage({100, 20, 60, 60}, solidImage(8, 8, {40, 40, 40, 255}));
    auto onRect = wideBorder();
    auto onPicture = wideBorder();
    Canvas::addFilter(rect, onRect);
    Canvas::addFilter(picture, onPicture);
    // Two instances, each stretched to 40 x 80 points elsewhere on the canvas.
    std::vector<std::shared_ptr<MNInstanceObject>> instances;
    // Both roots are cast to the base type because the braced list needs pairs of one type.
    for (const auto& [root, x] : {std::pair{std::static_pointer_cast<MNBaseObject>(rect), 180.0},
                                  std::pair{std::static_pointer_cast<MNBaseObject>(picture), 240.0}}) {
        auto instance = canvas.place<MNInstanceObject>({x, 60, 40, 80});
        ASSERT_TRUE(instance->setRootObjectOfInstance(root));
        instances.push_back(instance);
    }
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto outer = representationOf(*compositor, instances[0]);
    ASSERT_TRUE(outer);
    // The rectangle also stands on the canvas itself, so it is represented more than once. The
    // list of enclosing instances picks the one drawn inside the first instance.
    auto copy = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(rect, {outer});
    ASSERT_TRUE(copy);
    const platform::AffineTransform t = copy->additionalTransformFromSuperInstances();
    // With an identity here, the check of the combined transform below could not tell whether the
    // instance was taken into account.
    ASSERT_FALSE(t.isIdentity());
    auto plane = std::dynamic_pointer_cast<PathPlane>(ringOf(*copy, *onRect));
    ASSERT_TRUE(plane);
    auto info = std::dynamic_pointer_cast<MNFillWithGradientFilterContextInfo>(
        plane->contextInfoForPathDrawModifier(plane->pathDrawModifiers().front()));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->localUntransformedMaskRect(), rect->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt))
        << "the path route takes the local rect without the instances";
    // The instance enters through this transform, with the object's own as the first operand. The
    // local rect above leaves it out; otherwise the stretch would count twice.
    EXPECT_EQ(info->objectMaskTransform(), platform::transformConcat(rect->maskTransformToAlignFiltersToObject(), t));
    compositor->teardown();

    // Both copies show the same gradient where their instances put them.
    const auto image = canvas.render(0, 1);
    writeForALook(image, mondrel::test::picturePath("mondrel-gradient-border-instances.png"));
    // The instances are 40 points wide and span y 60 to 140, so x + 20 is the middle column, and
    // 145 and 55 lie on the ring 5 points outside the top and the bottom.
    for (int x : {180, 240}) {
        const int top = greenOf(image, x + 20, 145);
        const int bottom = greenOf(image, x + 20, 55);
        EXPECT_GT(std::abs(top - bottom), 150) << "column " << x << ": " << top << " " << bottom;
    }
    EXPECT_NEAR(greenOf(image, 200, 145), greenOf(image, 260, 145), 30);
    EXPECT_NEAR(greenOf(image, 200, 55), greenOf(image, 260, 55), 30);
}

TEST(GradientBorder, AnOlderDocumentsAngleConvertsOnlyForAStyleOfOneObject)
{
    for (bool shared : {false, true}) {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        auto first = std::make_shared<MNRectObject>();
        first->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        first->setMaskTransform(platform::AffineTransform(200, 0, 0, 100, 0, 0));
        canvas->addObject(first);
        auto border = std::make_shared<OlderGradientBorder>();
        border->initForCopyOrDecoder(false);
        border->setEnabled(true);
        auto style = first->filterCollection();
        if (shared) {
            // The shared style is made from the first object's collection and given to the second
            // as well. The border is put in after that, so it belongs to a style with two users by
            // the time the document is archived.
            style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
            auto second = std::make_shared<MNRectObject>();
            second->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            canvas->addObject(second);
            second->setFilterCollection(style);
        }
        style->setFilters({border});
        auto bytes = MNDocument::archiveDocument(document);
        ASSERT_TRUE(bytes);
        auto read = MNDocument::readDocumentWithData(*bytes);
        ASSERT_TRUE(read) << read.error().description();
        auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
        auto readBorder = std::dynamic_pointer_cast<MNGradientBorderFilter>(
            reopened->primaryObjectsContainer()->objects()[0]->filterCollection()->filters()[0]);
        ASSERT_TRUE(readBorder);
        if (shared) {
            // The archive has no point keys, so the points come out as (0, 0), and no angle is
            // applied to them.
            EXPECT_EQ(readBorder->gradientRelativeStartPoint(), platform::Point(0, 0)) << "two users: the points stay as read";
            EXPECT_EQ(readBorder->gradientRelativeEndPoint(), platform::Point(0, 0));
        } else {
            // Angle 0 on this one object becomes a vertical line over the full height: equal x,
            // and y values 1 apart. The absolute value leaves open which end is on top.
            EXPECT_NEAR(readBorder->gradientRelativeStartPoint().x, readBorder->gradientRelativeEndPoint().x, 1e-6);
            EXPECT_NEAR(std::abs(readBorder->gradientRelativeStartPoint().y - readBorder->gradientRelativeEndPoint().y), 1, 1e-6);
        }
        reopened->teardown();
        document->teardown();
    }

    // An angle that is not a number is ignored: the points are read (here absent, so (0, 0)).
    auto odd = archive_test::readRoot<MNGradientBorderFilter>(archive_test::archiveWithKeys<MNGradientBorderFilter>(
        [](platform::KeyedArchiver& coder) {
            // Both point keys are present in this archive, each with one coordinate that is not
            // finite. That coordinate alone is read as 0: (0.25, NAN) becomes (0.25, 0) and
            // (INFINITY, 1) becomes (0, 1). No gradient is written, and the border is still read,
            // without one.
            coder.encodeFloat(NAN, "direction");
            coder.encodePoint(platform::Point(0.25, NAN), "gradientRelativeStartPoint");
            coder.encodePoint(platform::Point(INFINITY, 1), "gradientRelativeEndPoint");
        }));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->gradientRelativeStartPoint(), platform::Point(0.25, 0));
    EXPECT_EQ(odd->gradientRelativeEndPoint(), platform::Point(0, 1));
    EXPECT_FALSE(odd->gradient());
}

TEST(GradientBorder, AGradientOfAnotherClassFailsTheRead)
{
    const auto bytes = archive_test::archiveWithKeys<MNGradientBorderFilter>([](platform::KeyedArchiver& coder) {
        // A colour handle can be archived just as a gradient can, so what must stop the read is
        // the class found under this key. A missing gradient is accepted, as the test above shows;
        // one of the wrong class is not.
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                           "gradient");
    });
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNGradientBorderFilter"});
    EXPECT_FALSE(read) << "a clear error, no border";
}

TEST(GradientBorder, SuggestionsSkipDarkColoursAndStartAtSixTenthsOfTheColour)
{
    Canvas canvas;
    const auto border = MNBaseFilter::createNewFilter<MNGradientBorderFilter>();
    std::vector<std::shared_ptr<MNColorHandle>> keep;
    // The three colours are in the palette together, and with room for 5 suggestions the two dark
    // ones have to be refused for the count to be 1.
    for (const auto& color : {platform::Color::rgb(0, 0, 0, 1), platform::Color::rgb(0.2, 0.1, 0.2, 1),
                              platform::Color::rgb(0.5, 1, 0.25, 1)})
        keep.push_back(MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, color));
    const auto suggestions = border->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 5);
    ASSERT_EQ(suggestions.size(), 1u);
    auto made = std::static_pointer_cast<MNGradientBorderFilter>(suggestions[0]);
    const auto start = made->gradient()->colorAtPosition(0);
    const auto end = made->gradient()->colorAtPosition(1);
    ASSERT_TRUE(start && end);
    // Six tenths of each channel: 0.5, 1 and 0.25 give 0.3, 0.6 and 0.15. The end takes the colour
    // unchanged.
    EXPECT_NEAR(start->components[0], 0.3, 1e-9);
    EXPECT_NEAR(start->components[1], 0.6, 1e-9);
    EXPECT_NEAR(start->components[2], 0.15, 1e-9);
    EXPECT_EQ(*end, platform::Color::rgb(0.5, 1, 0.25, 1));
    for (const auto& handle : keep)
        handle->teardown();
}

TEST(GradientBorder, SettersUndoCopiesAreIndependentAndArchivesReadBack)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto border = MNBaseFilter::createNewFilter<MNGradientBorderFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, rect);
    canvas.undo->removeAllActions();
    auto replacement = MNGradient::createWithStartAndEnd(0, 0, 0, 1, 1, 1, 1, 1);
    struct Step {
        const char* name;
        std::function<void()> change;
        std::function<bool()> changed;
    };
    // Pairs an edit with a test of its effect. The test has to be false again after undo, so the
    // new values differ from the defaults, such as (0.5, 1) for the start point and an alignment
    // that is on.
    const std::vector<Step> steps = {
        {"start point", [&] { border->setGradientRelativeStartPoint({0.1, 0.2}); },
         [&] { return border->gradientRelativeStartPoint() == platform::Point(0.1, 0.2); }},
        {"end point", [&] { border->setGradientRelativeEndPoint({0.9, 0.8}); },
         [&] { return border->gradientRelativeEndPoint() == platform::Point(0.9, 0.8); }},
        {"gradient", [&] { border->setGradient(replacement); }, [&] { return border->gradient() == replacement; }},
        {"alignment", [&] { border->setAlignWithObjectTransform(false); }, [&] { return !border->alignWithObjectTransform(); }},
    };
    // Each edit gets a group of its own, so one undo takes back that edit. The steps end redone,
    // which leaves the four changes in place; the copy and archive checks below count on this, for
    // example on the end point (0.9, 0.8).
    for (const Step& step : steps) {
        canvas.undo->beginUndoGrouping();
        step.change();
        canvas.undo->endUndoGrouping();
        EXPECT_TRUE(step.changed()) << step.name;
        canvas.undo->undo();
        EXPECT_FALSE(step.changed()) << step.name << " undone";
        canvas.undo->redo();
        EXPECT_TRUE(step.changed()) << step.name << " redone";
    }

    auto copy = platform::copyAs<MNGradientBorderFilter>(border);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->gradient(), border->gradient());
    EXPECT_EQ(copy->gradientRelativeEndPoint(), border->gradientRelativeEndPoint());
    EXPECT_EQ(copy->alignWithObjectTransform(), border->alignWithObjectTransform());
    copy->setGradientRelativeEndPoint({0, 0});
    EXPECT_EQ(border->gradientRelativeEndPoint(), platform::Point(0.9, 0.8));

    auto read = archive_test::roundTrip(border);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->gradientRelativeStartPoint(), platform::Point(0.1, 0.2));
    EXPECT_EQ(read->gradientRelativeEndPoint(), platform::Point(0.9, 0.8));
    EXPECT_FALSE(read->alignWithObjectTransform());
    ASSERT_TRUE(read->gradient());
    // White is the end of the replacement, so the gradient set in the steps is the one that was
    // archived.
    EXPECT_EQ(read->gradient()->colorAtPosition(1), platform::Color::rgb(1, 1, 1, 1));
    EXPECT_EQ(read->radius(), border->radius());
}
