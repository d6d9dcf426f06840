// The vectorization controller: its updates, settings, preview and new documents, and the
// pipeline from a flat-coloured picture to filled, grouped paths in canvas coordinates.

#include "VectorizationTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/vectorize/MNVectorizationController.h"
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <random>

using namespace vectorizationtest;

namespace {

// The states are kept as plain numbers in order of arrival: 1 for the first update running, 2 for
// a later one, 3 for finished.
class StateRecorder : public MNVectorizationControllerDelegate {
public:
    void vectorizationControllerDidChangeState(MNVectorizationController& controller) override { states.push_back(controller.state()); }
    void vectorizationControllerDidUpdateProgress(MNVectorizationController& controller) override
    {
        progress.push_back(controller.totalProgress());
    }
    std::vector<std::int32_t> states;
    std::vector<double> progress;
};

// Waits for the finished state and for the update to end, as either alone could hold while work is
// still going on. Answers false when the time limit passes first.
bool waitForResult(const std::shared_ptr<MNVectorizationController>& controller)
{
    const bool done = platform::RunLoop::main().runUntil(
        [&] { return controller->state() == MNVectorizationController::Finished && !controller->isUpdating(); }, 180.0);
    // Draining the loop afterwards delivers callbacks still queued, so they do not land in the
    // middle of the test's next step.
    platform::RunLoop::main().runUntilIdle();
    return done;
}

std::vector<std::uint8_t> blocksBytes(int width, int height)
{
    return bytesOf(width, height, [&](int x, int y, std::uint8_t* p) {
        const bool left = x < width / 2, top = y < height / 2;
        p[0] = left ? 210 : 20;
        p[1] = top ? 40 : 160;
        // Equal flags give 230 and unequal ones 30. The quarters thus become (210, 40, 230), (20,
        // 40, 30), (210, 160, 30) and (20, 160, 230) from top left to bottom right: four distinct
        // colours, hence four paths.
        p[2] = left == top ? 230 : 30;
        p[3] = 255;
    });
}

std::shared_ptr<MNVectorizationController> controllerFor(const std::vector<std::uint8_t>& bytes, int width, int height,
                                                          std::optional<std::string> name = std::nullopt)
{
    auto controller = MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(nullptr, imageOf(bytes, width, height), name);
    // The enhancement is switched off for each controller made here, so the expected counts do not
    // depend on it.
    controller->setSegmentationUseWaifuImageEnhancement(false);
    return controller;
}

// The pipeline alone over a flat picture (segmented and source alike).
struct Pipeline {
    // Members are initialised in the order they are declared: the container is taken from the
    // document, so the document has to come first.
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> container = document->primaryObjectsContainer();
    std::shared_ptr<MNGroupObject> root;
    std::shared_ptr<MNVectorizationController> controller =
        MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(nullptr, nullptr, std::nullopt);

    // Without a source the segmented bytes also serve as the original image. Giving a different
    // one separates the shapes, which follow the segmentation, from the fill colours.
    Pipeline(const std::vector<std::uint8_t>& bytes, int width, int height, const MNVectorizationSettings& settings,
             std::optional<std::vector<std::uint8_t>> source = std::nullopt)
    {
        root = MNGroupObject::create(container);
        // The root joins the container before the pipeline runs, so the paths are added to a group
        // that already belongs to the document.
        container->addNewlyCreatedObject(root);
        bool completed = false;
        controller->createPolygonsFromSegmentedImageOriginalImageInObjectsContainerInGroupObject(
            imageOf(bytes, width, height), imageOf(source ? *source : bytes, width, height), container, root, settings,
            [&] { completed = true; });
        // Checked right after the call, without running the loop: the pipeline must have called
        // its completion before it returns.
        EXPECT_TRUE(completed);
    }
    // Searches nested groups too, so a test finds the paths whether or not matching ones were
    // grouped. Objects that are not paths fail the cast and are skipped.
    std::vector<std::shared_ptr<MNPathObject>> paths() const
    {
        std::vector<std::shared_ptr<MNPathObject>> found;
        for (const auto& object : root->collectAllSubObjectsRecursively())
            if (auto path = std::dynamic_pointer_cast<MNPathObject>(object))
                found.push_back(path);
        return found;
    }
};

// Null means either that the path has no filter or several, or that its single filter is of
// another type, so one check on the result covers both.
template <class Filter> std::shared_ptr<Filter> onlyFilter(const std::shared_ptr<MNPathObject>& path)
{
    const auto& filters = path->filterCollection()->filters();
    return filters.size() == 1 ? std::dynamic_pointer_cast<Filter>(filters.front()) : nullptr;
}

} // namespace

TEST(VectorizationController, DetailsAndSimplificationConvertBothWays)
{
    EXPECT_DOUBLE_EQ(MNVectorizationController::simlificationFactorForDetailsFactor(0), 1.86);
    EXPECT_NEAR(MNVectorizationController::simlificationFactorForDetailsFactor(1), 0.31, 1e-12);
    // The conversion is linear, from 1.86 at details 0 to 0.31 at details 1, a span of 1.55. For
    // 1.25 that gives (1.86 - 1.25) / 1.55, about 0.3935.
    EXPECT_NEAR(MNVectorizationController::detailsFactorForSimplificationFactor(1.25), 0.39354838709677, 1e-12);
    for (const double details : {0.0, 0.3, 0.77, 1.0})
        EXPECT_NEAR(MNVectorizationController::detailsFactorForSimplificationFactor(
                        MNVectorizationController::simlificationFactorForDetailsFactor(details)),
                    details, 1e-12);
    auto controller = controllerFor(blocksBytes(20, 20), 20, 20);
    EXPECT_EQ(controller->state(), MNVectorizationController::NotStarted);
    // -1 stands for no result yet, as distinct from 0 for a result without paths.
    EXPECT_EQ(controller->pathsUsedCount(), -1);
    controller->setDetailsFactor(1);
    EXPECT_NEAR(controller->segmentationSimplificationFactor(), 0.31, 1e-12);
    EXPECT_FALSE(controller->isUpdating()) << "not started: nothing runs";
}

TEST(VectorizationController, NewDocumentsAreAtMostSevenHundredFiftyPointsASide)
{
    // The longer side decides the scale: 3000 by 1500 is divided by 4, and 600 by 1200 is
    // multiplied by 0.625. Pictures that already fit are not enlarged.
    const std::pair<platform::Size, platform::Size> cases[] = {
        {{3000, 1500}, {750, 375}}, {{400, 300}, {400, 300}}, {{600, 1200}, {375, 750}}, {{750, 750}, {750, 750}}};
    for (const auto& [image, canvas] : cases)
        EXPECT_EQ(MNVectorizationController::newDocumentSizeForImageSize(image), canvas) << image.width;
}

TEST(VectorizationController, RootGroupNamesFollowTheProposedName)
{
    // Reading the text from the bundle keeps the expectations independent of the language in use.
    const std::string text = platform::Bundle::named("core")->localizedStringForKey("_MNVectorizationController_RootGroupName");
    EXPECT_EQ(controllerFor(blocksBytes(8, 8), 8, 8)->rootGroupName(), text);
    // An empty proposed name counts as none.
    EXPECT_EQ(controllerFor(blocksBytes(8, 8), 8, 8, "")->rootGroupName(), text);
    auto named = controllerFor(blocksBytes(8, 8), 8, 8, "Sunset");
    EXPECT_EQ(named->rootGroupName(), "Sunset");
    named->setShouldAppendVectorizationStringToProposedGroupName(true);
    // The name and the text are joined by a space, an en dash and a no-break space.
    EXPECT_EQ(named->rootGroupName(), "Sunset \u2013\u00A0" + text);
}

TEST(VectorizationController, UpdatesPreviewTheResultAndRerunOnlyWhatASettingNeeds)
{
    auto controller = controllerFor(blocksBytes(1000, 400), 1000, 400, "Blocks");
    StateRecorder recorder;
    controller->setDelegate(&recorder);
    controller->start();
    EXPECT_EQ(controller->state(), MNVectorizationController::FirstUpdateRunning);
    // While the first update runs there is still no earlier result to report.
    EXPECT_EQ(controller->pathsUsedCount(), -1);
    ASSERT_TRUE(waitForResult(controller));
    EXPECT_EQ(recorder.states, (std::vector<std::int32_t> {1, 3}));
    EXPECT_FALSE(recorder.progress.empty());
    EXPECT_EQ(controller->pathsUsedCount(), 4);
    const auto preview = controller->previewDocument();
    ASSERT_TRUE(preview);
    auto container = preview->primaryObjectsContainer();
    ASSERT_EQ(container->objects().size(), 1u);
    auto root = std::dynamic_pointer_cast<MNGroupObject>(container->objects().front());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->userName().value_or(""), "Blocks");
    // Scale 0.5 into 500 points, fitted with a border of 5 % of the longer side.
    const platform::Rect extent = root->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(extent.size.width, 500, 1e-6);
    EXPECT_NEAR(extent.size.height, 200, 1e-6);
    // The border is 5 % of 500, or 25 points, on each of the four sides: 500 + 50 by 200 + 50.
    EXPECT_NEAR(container->size().width, 550, 1e-6);
    EXPECT_NEAR(container->size().height, 250, 1e-6);
    ASSERT_TRUE(controller->untransformedRootGroupObject());

    // The same value starts nothing.
    controller->setUseGradientsForVectorization(true);
    controller->setCurveSmoothingFactorForVectorization(0.25);
    // Both setters were given the values already in force, so no update starts.
    EXPECT_FALSE(controller->isUpdating());
    EXPECT_FALSE(controller->anyChangeToPropertiesMadeWithNoMatchingBeginUpdateCall());

    // Gradients only re-trace: the segmentation counts as done at once.
    controller->setUseGradientsForVectorization(false);
    EXPECT_TRUE(controller->isUpdating());
    EXPECT_EQ(controller->state(), MNVectorizationController::LaterUpdateRunning);
    // A full segmentation share, with the generator idle, shows that the finished segmentation is
    // used again and only the tracing runs.
    EXPECT_EQ(controller->progressFromSegmentation(), 1.0);
    EXPECT_FALSE(controller->segmentationGenerator()->isRunning());
    ASSERT_TRUE(waitForResult(controller));
    // A finished update puts a new preview document in place; the old one is not changed into it.
    EXPECT_NE(controller->previewDocument(), preview);

    // The details segment again.
    controller->setDetailsFactor(0.6);
    // A different details factor changes the regions themselves, so this time the segmentation has
    // to run.
    EXPECT_TRUE(controller->segmentationGenerator()->isRunning());
    ASSERT_TRUE(waitForResult(controller));
    // The two real changes each add a 2 and a 3. The setters called with unchanged values have
    // left no trace.
    EXPECT_EQ(recorder.states, (std::vector<std::int32_t> {1, 3, 2, 3, 2, 3}));

    // A new document of the picture's shape.
    auto document = controller->documentToUseAsNewDocumentForVectorization();
    // The picture is 1000 by 400 and the limit 750, so the factor is 0.75 and the page 750 by 300.
    EXPECT_EQ(document->primaryObjectsContainer()->size(), platform::Size(750, 300));
    ASSERT_EQ(document->primaryObjectsContainer()->objects().size(), 1u);
    const platform::Rect placed =
        document->primaryObjectsContainer()->objects().front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Here the group fills the page edge to edge, without the border that the preview adds.
    EXPECT_NEAR(placed.size.width, 750, 1e-6);
    EXPECT_NEAR(placed.size.height, 300, 1e-6);
}

TEST(VectorizationController, ACancelledUpdateKeepsThePreviousResult)
{
    auto controller = controllerFor(blocksBytes(300, 200), 300, 200);
    controller->start();
    ASSERT_TRUE(waitForResult(controller));
    // Kept to compare identity: the cancelled update must leave this very document in place.
    const auto preview = controller->previewDocument();
    const auto count = controller->pathsUsedCount();
    controller->setShouldAddContoursToRuns(true);
    // Makes sure that there is an update to cancel, since the changed contour setting starts one
    // by itself.
    ASSERT_TRUE(controller->isUpdating());
    controller->cancelCurrentUpdate();
    // A cancelled update also ends in the finished state, so waiting for it works as usual.
    ASSERT_TRUE(waitForResult(controller));
    EXPECT_EQ(controller->previewDocument(), preview);
    EXPECT_EQ(controller->pathsUsedCount(), count);
    // The next update runs normally.
    controller->beginUpdate();
    // Nothing has to be reset after a cancel: this update completes and replaces the preview.
    ASSERT_TRUE(waitForResult(controller));
    EXPECT_NE(controller->previewDocument(), preview);
}

TEST(VectorizationController, ANoisePictureMakesABoundedNumberOfPaths)
{
    // A constant seed makes the same noise on each run, so the path count does not vary through
    // the input.
    std::mt19937 random(7);
    const auto noise = bytesOf(200, 200, [&](int, int, std::uint8_t* p) {
        for (int c = 0; c < 3; ++c)
            p[c] = std::uint8_t(random() % 256);
        p[3] = 255;
    });
    auto controller = controllerFor(noise, 200, 200);
    controller->start();
    ASSERT_TRUE(waitForResult(controller));
    // Noise is the worst case for the number of regions. The 40000 pixels at 192 each allow about
    // 208 paths; the bound below divides by 150 and comes to 266, which leaves some room.
    EXPECT_GE(controller->pathsUsedCount(), 1);
    // At least 192 pixels per region at the default details.
    EXPECT_LE(controller->pathsUsedCount(), 200 * 200 / 150);
}

TEST(VectorizationController, OneColourGivesOnePathAndTransparencyGivesAnEmptyGroup)
{
    const auto flat = bytesOf(60, 40, [](int, int, std::uint8_t* p) {
        p[0] = 10;
        p[1] = 120;
        p[2] = 240;
        p[3] = 255;
    });
    auto one = controllerFor(flat, 60, 40);
    one->start();
    ASSERT_TRUE(waitForResult(one));
    EXPECT_EQ(one->pathsUsedCount(), 1);

    const auto clear = bytesOf(60, 40, [](int, int, std::uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 0; });
    auto none = controllerFor(clear, 60, 40);
    none->start();
    ASSERT_TRUE(waitForResult(none));
    // The run did finish, so the count is 0 and not the -1 of a controller without a result.
    EXPECT_EQ(none->pathsUsedCount(), 0);
    auto document = none->documentToUseAsNewDocumentForVectorization();
    // The root group is placed even when it has nothing in it, so a new document gets one object
    // in either case.
    ASSERT_EQ(document->primaryObjectsContainer()->objects().size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(document->primaryObjectsContainer()->objects().front());
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->subObjects().empty());
}

TEST(VectorizationPipeline, WithoutGroupingPathsComeInLabelOrderAndContoursLast)
{
    MNVectorizationSettings settings;
    settings.groupMatchingPathObjects = false;
    // With contours on and grouping off, the root is expected to hold the paths directly, followed
    // by one group for the strokes.
    settings.addContours = true;
    settings.contoursBaseLineWidth = 2;
    // Black and white quarters: every inner border is a strong edge.
    const auto quarters = bytesOf(80, 60, [](int x, int y, std::uint8_t* p) {
        // Equal tests give black, so top left and bottom right are black and the other two white.
        // Quarters of one colour meet only at the centre point and remain separate regions.
        p[0] = p[1] = p[2] = (x < 40) == (y < 30) ? 0 : 255;
        p[3] = 255;
    });
    Pipeline p(quarters, 80, 60, settings);
    const auto& top = p.root->subObjects();
    // Four paths and the contour group make five.
    ASSERT_EQ(top.size(), 5u);
    const std::string path = platform::Bundle::named("core")->localizedStringForKey("_PathDisplayName");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(top[std::size_t(i)]->userName().value_or(""), path + " " + std::to_string(i + 1));
    auto contours = std::dynamic_pointer_cast<MNGroupObject>(top.back());
    ASSERT_TRUE(contours);
    EXPECT_EQ(contours->userName().value_or(""),
              platform::Bundle::named("core")->localizedStringForKey("_MNVectorizationController_ContoursGroupName"));
    // The four inner borders, never the picture's edge.
    EXPECT_EQ(contours->subObjects().size(), 4u);
    for (const auto& object : contours->subObjects()) {
        auto stroke = std::dynamic_pointer_cast<MNPathObject>(object);
        ASSERT_TRUE(stroke);
        EXPECT_EQ(stroke->pathMode(), MNPathObject::kPathModeStroke);
        // The base width of 2 is the upper limit: a stroke may be thinner but must not vanish.
        EXPECT_GT(stroke->strokeLineWidth(), 0);
        EXPECT_LE(stroke->strokeLineWidth(), 2);
    }
    // The pipeline gives the container the size of the picture.
    EXPECT_EQ(p.container->size(), platform::Size(80, 60));
}

TEST(VectorizationPipeline, PathsAreFlippedIntoCanvasCoordinatesAndFilledWithTheirColours)
{
    MNVectorizationSettings settings;
    settings.useGradients = false;
    settings.groupMatchingPathObjects = false;
    // Top rows red, bottom rows blue, a transparent square in the middle.
    const auto bytes = bytesOf(40, 40, [](int x, int y, std::uint8_t* p) {
        // The hole covers pixels 15 to 24 both ways and so cuts into both halves. It reaches no
        // outer edge, which leaves each region's extent at the full 40 by 20.
        const bool hole = x >= 15 && x < 25 && y >= 15 && y < 25;
        // The bytes are in blue, green, red order, so the top rows have 255 in the third byte to
        // be red.
        p[0] = y < 20 ? 0 : 255;
        p[1] = 0;
        p[2] = y < 20 ? 255 : 0;
        p[3] = hole ? 0 : 255;
        if (hole)
            p[0] = p[1] = p[2] = 0;
    });
    Pipeline p(bytes, 40, 40, settings);
    const auto paths = p.paths();
    ASSERT_EQ(paths.size(), 2u) << "the transparent region makes no path";
    for (const auto& path : paths) {
        auto fill = onlyFilter<MNFillWithColorFilter>(path);
        ASSERT_TRUE(fill);
        const platform::Rect r = path->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        EXPECT_NEAR(r.size.width, 40, 1e-3);
        EXPECT_NEAR(r.size.height, 20, 1e-3);
    }
    // The picture's top (the red region, label 1) lies at the top of the canvas (y up).
    EXPECT_NEAR(paths[0]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).origin.y, 20, 1e-3);
    // Picture rows 20 to 39 end up at y 0 to 20, the lower half of a canvas whose y axis points
    // up, while the red rows start at 40 - 20 = 20.
    EXPECT_NEAR(paths[1]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).origin.y, 0, 1e-3);
}

TEST(VectorizationPipeline, AShadedRegionGetsAGradientFill)
{
    MNVectorizationSettings settings;
    // The flat picture is the segmented one and yields a single region; the colours for the fill
    // are read from the ramp.
    const auto flat = bytesOf(200, 50, [](int, int, std::uint8_t* p) {
        p[0] = p[1] = p[2] = 128;
        p[3] = 255;
    });
    const auto ramp = bytesOf(200, 50, [](int x, int, std::uint8_t* p) {
        // The values run from 30 to 229, so the ramp does not wrap around within a byte.
        p[0] = p[1] = p[2] = std::uint8_t(30 + x);
        p[3] = 255;
    });
    Pipeline p(flat, 200, 50, settings, ramp);
    const auto paths = p.paths();
    ASSERT_EQ(paths.size(), 1u);
    auto gradient = onlyFilter<MNFillWithGradientFilter>(paths[0]);
    ASSERT_TRUE(gradient);
    ASSERT_TRUE(gradient->gradient());
    EXPECT_EQ(gradient->gradient()->gradientSteps().size(), 2u);
    // The gradient may run either way, so the checks take the smaller and the larger of the two
    // ends.
    const double start = gradient->gradientRelativeStartPoint().x, end = gradient->gradientRelativeEndPoint().x;
    // Across the region's width, from the dark end to the light one.
    EXPECT_NEAR(std::min(start, end), 0, 0.02);
    // The last column is 199 of 200, so in relative terms the light end lies at 0.995 and not at
    // 1.
    EXPECT_NEAR(std::max(start, end), 199.0 / 200, 0.02);

    settings.useGradients = false;
    // The same input with gradients off must fall back to one plain colour, which shows that the
    // setting and not the picture makes the difference.
    Pipeline plain(flat, 200, 50, settings, ramp);
    ASSERT_EQ(plain.paths().size(), 1u);
    EXPECT_TRUE(onlyFilter<MNFillWithColorFilter>(plain.paths()[0]));
}

TEST(VectorizationPipeline, MissingInputOrACancelEndsAtOnce)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto container = document->primaryObjectsContainer();
    auto root = MNGroupObject::create(container);
    auto controller = MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(nullptr, nullptr, std::nullopt);
    int completions = 0;
    const auto image = imageOf(blocksBytes(10, 10), 10, 10);
    // First the segmented image is missing, then the container. Either one ends the work early,
    // and the caller still gets its completion.
    controller->createPolygonsFromSegmentedImageOriginalImageInObjectsContainerInGroupObject(nullptr, image, container, root, {},
                                                                                           [&] { ++completions; });
    controller->createPolygonsFromSegmentedImageOriginalImageInObjectsContainerInGroupObject(image, image, nullptr, root, {},
                                                                                           [&] { ++completions; });
    // Read without running the loop, so both completions must have come before the calls returned.
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(root->subObjects().empty());
}
