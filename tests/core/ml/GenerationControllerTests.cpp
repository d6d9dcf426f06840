// The AI generation controller: its states, the model and style choice, the seed policy, the
// screening, the history, placing on a canvas and export; and the whole road from a prompt to
// a vector result placed on a real document, with the tiny model set these tests write.

#include "app/shell/LoopbackRouteServer.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/io/MNJPGExportControllerJob.h"
#include "core/ml/catalogue/MNMLModelManager.h"
#include "core/ml/controller/MNMLContentGenerationController.h"
#include "core/ml/controller/MNMLImageVectorizing.h"
#include "core/ml/generation/MNMLStableDiffusion.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imageio/ImageEncoder.h"
#include "support/ModelFolders.h"
#include "support/TestPackages.h"
#include "support/TestOutput.h"
#include "support/TinyModelSet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Controller = MNMLContentGenerationController;

namespace {

// Counts the protocol methods in the order they came.
class RecordingDelegate : public MNMLContentGenerationControllerDelegate {
public:
    // Each override logs its own digit, and the tests compare these digits: 1 a general update, 2
    // a new preview document, 3 progress, 4 a changed history, 5 a restored item. Renumbering one
    // means changing the expected sequences below as well.
    void mlContentGenerationControllerDidUpdate(Controller&) override { calls.push_back(1); }
    void mlContentGenerationControllerDidUpdatePreviewDocumentForChangedPostProcessingOptions(
        Controller&, const std::shared_ptr<MNDocument>&) override
    {
        calls.push_back(2);
    }
    void mlContentGenerationControllerDidUpdateProgressInformation(Controller&) override { calls.push_back(3); }
    void mlContentGenerationControllerDidChangeHistoryItems(Controller&) override { calls.push_back(4); }
    void mlContentGenerationControllerDidRestoreHistoryItem(Controller&, const MNMLHistoryItemPointer&) override
    {
        calls.push_back(5);
    }
    // Unsigned on purpose, so that it compares with literals such as 1u without a sign warning.
    std::size_t count(int method) const { return std::count(calls.begin(), calls.end(), method); }
    std::vector<int> calls;
};

// A vectorization at once: one group of one path, the size of the picture.
class InstantVectorizer : public MNMLImageVectorizing {
public:
    // The completion runs before this call returns, so a caller needs no run loop to get its
    // document. The picture is never read, which is why the history test can pass a null
    // descriptor through the controller.
    void vectorize(const std::shared_ptr<MNImageDescriptor>&, const std::string& name, double, Completion completion) override
    {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        auto group = MNGroupObject::create(canvas);
        // The group gets its name and its path before it joins the canvas, so the document is
        // whole when the completion hands it on.
        group->setUserName(name);
        group->setSubObjects({MNPathObject::create(canvas)});
        canvas->addObject(group);
        ++runs;
        completion(document, std::nullopt);
    }
    int runs = 0;
};

// One catalogue entry with two styles. The flat style adds a prompt prefix and cuts 8 pixels from
// each edge; the grey one has neither and only drops the colour. The default digest is a filler
// for models that are installed by hand or must fail to download; a test that really downloads
// passes the digest of its package.
nlohmann::json modelEntry(const std::string& identifier, const std::string& sha256 = std::string(64, 'b'))
{
    using nlohmann::json;
    return json {{"identifier", identifier}, {"zipName", identifier + ".zip"}, {"sha256", sha256},
        {"memoryEnvironment", 3},
        {"configurations", json::array({json {{"identifier", "flat"}, {"promptPrefix", "logo of"}, {"cropImageByPixels", 8},
                                                   {"vectorizeDetailFactor", 1.0}},
                                           json {{"identifier", "grey"}, {"shouldConvertToGrayscale", true}}})}};
}

class GenerationController : public ::testing::Test {
protected:
    // The catalogue route has to exist before a controller starts, because starting fetches it. A
    // test that needs other models sets the same route again before it calls started().
    void SetUp() override
    {
        // The order of these three matters: the fallback takes the first one that is on disk, so
        // with all of them installed it is tiny_v3. No zip is served here, so these models can be
        // listed but not fetched.
        m_server.route(std::string(MNMLModelManager::kRequiredBasePathSuffix) + MNMLModelManager::modelDescriptionFileName(),
            {200, nlohmann::json {{"availableModels", {modelEntry("tiny_v3"), modelEntry("spare_v3"), modelEntry("other_v3")}}}.dump()});
        MNMLModelManager::Locations locations;
        locations.modelsFolder = m_folders.path("ML Models");
        locations.baseURL = m_server.address(MNMLModelManager::kRequiredBasePathSuffix);
        m_manager = std::make_shared<MNMLModelManager>(locations);
        auto& defaults = MNPreferenceController::userDefaults();
        // The user defaults are shared by the whole process. Without this reset the model and
        // style remembered by the previous test would steer the first start of the next one.
        defaults.setObjectForKey(platform::Value(), Controller::kLastSelectedModelIdentifierKey);
        defaults.setObjectForKey(platform::Value(), Controller::kLastSelectedModelConfigurationIdentifierKey);
    }
    void TearDown() override
    {
        // Controllers are torn down first and the run loop is drained afterwards, while the
        // delegate, the manager and the server still exist. Work that is still queued may refer to
        // them.
        for (auto& controller : m_controllers)
            controller->teardown();
        platform::RunLoop::main().runUntilIdle();
    }
    // Writes a model set straight into the folder the manager looks in, so the model counts as
    // downloaded without any network traffic. The default score of 0 passes the screening; an
    // empty score writes a set without a classifier. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void install(const std::string& identifier, std::optional<float> nsfwScore = 0.0f)
    {
        tinymodels::TinyModelSetOptions options;
        options.nsfwScore = nsfwScore;
        auto written = tinymodels::writeTinyModelSet(m_folders.path("ML Models") / identifier, options);
        ASSERT_TRUE(written.ok()) << written.error().description();
    }
    std::shared_ptr<Controller> controller(std::shared_ptr<MNMLImageVectorizing> vectorizer = nullptr)
    {
        Controller::Dependencies dependencies;
        dependencies.modelManager = m_manager;
        dependencies.vectorizer = vectorizer ? vectorizer : m_instant;
        // These tests put nothing at this path, so a classifier can come only from the model set
        // itself. The case of the unchecked picture in the screening test depends on that.
        dependencies.nsfwResourcesFolder = m_folders.path("no-resources");
        auto made = Controller::create(dependencies);
        // One recorder listens to all controllers of a test. A test that makes a second controller
        // therefore clears the calls before it compares a sequence.
        made->addDelegate(&m_delegate);
        m_controllers.push_back(made);
        return made;
    }
    // Started, and its catalogue answered.
    std::shared_ptr<Controller> started(std::shared_ptr<MNMLImageVectorizing> vectorizer = nullptr)
    {
        // The start answers later, through the run loop, so the loop is turned until the handler
        // has run or 30 seconds are over. The error is dropped here; callers judge the start by
        // the controller's state and model.
        auto made = controller(std::move(vectorizer));
        bool done = false;
        made->startWithCompletionHandler([&](std::optional<platform::Error>) { done = true; });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 30));
        return made;
    }
    // What one generation answered: a document on success, an error on failure, and neither when
    // the wait ran out.
    struct Generated {
        std::shared_ptr<MNDocument> document;
        std::optional<platform::Error> error;
    };
    // Turns the asynchronous generation into a plain call. The outer optional tells an answer from
    // a timeout, and the last drain lets work queued behind the completion finish before the
    // caller reads the state or the delegate calls.
    Generated generate(Controller& controller)
    {
        std::optional<Generated> result;
        controller.generateMondrelDocumentWithCompletionHandler([&](std::shared_ptr<MNDocument> document, std::optional<platform::Error> error) {
            result = Generated {std::move(document), std::move(error)};
        });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return result.has_value(); }, 120));
        platform::RunLoop::main().runUntilIdle();
        return result.value_or(Generated {});
    }

    // Members are destroyed in reverse order, so the controllers go first, then the delegate and
    // the vectorizer they use, then the manager and the server, and the folders last. Keep that
    // order when adding a member.
    modeltest::ModelFolders m_folders;
    apptest::LoopbackRouteServer m_server;
    std::shared_ptr<MNMLModelManager> m_manager;
    std::shared_ptr<InstantVectorizer> m_instant = std::make_shared<InstantVectorizer>();
    RecordingDelegate m_delegate;
    // Holds each controller until TearDown, so that several can live side by side and a temporary
    // such as controller()->seed() is still torn down.
    std::vector<std::shared_ptr<Controller>> m_controllers;
};

TEST_F(GenerationController, StartsOnceAndFallsBackToTheFirstDownloadedModelAndStyle)
{
    // The catalogue lists tiny_v3 first, but it is not on disk, so the fallback must pass over it
    // and take spare_v3, which comes before other_v3.
    install("spare_v3");
    install("other_v3");
    auto& defaults = MNPreferenceController::userDefaults();
    // Remembered choices of a model that is no longer there.
    defaults.setStringForKey("tiny_v3", Controller::kLastSelectedModelIdentifierKey);
    // spare_v3 has a grey style too, yet the test expects flat: a remembered style counts only
    // together with its remembered model.
    defaults.setStringForKey("grey", Controller::kLastSelectedModelConfigurationIdentifierKey);
    auto first = started();
    EXPECT_EQ(first->state(), Controller::ready);
    ASSERT_TRUE(first->model());
    EXPECT_EQ(first->model()->identifier(), "spare_v3");
    EXPECT_EQ(first->modelConfiguration()->identifier(), "flat");
    // The fallback is also written back, so the stale tiny_v3 is not tried again at the next
    // start.
    EXPECT_EQ(defaults.stringForKey(Controller::kLastSelectedModelIdentifierKey), std::string("spare_v3"));

    // Remembered choices that exist are taken.
    defaults.setStringForKey("other_v3", Controller::kLastSelectedModelIdentifierKey);
    defaults.setStringForKey("grey", Controller::kLastSelectedModelConfigurationIdentifierKey);
    auto second = started();
    EXPECT_EQ(second->model()->identifier(), "other_v3");
    EXPECT_EQ(second->modelConfiguration()->identifier(), "grey");

    // Outside state 0 a start does nothing at all.
    bool called = false;
    // Comparing the number of calls shows that the ignored start does not notify the delegate
    // either.
    const auto before = m_delegate.calls.size();
    second->startWithCompletionHandler([&](std::optional<platform::Error>) { called = true; });
    // A wrongly accepted start would answer later, so the loop gets a moment to bring such an
    // answer before its absence is checked.
    platform::RunLoop::main().runFor(0.1);
    EXPECT_FALSE(called);
    EXPECT_EQ(m_delegate.calls.size(), before);

    // Choosing the chosen model again resets the style; deleting the last model leaves state 2.
    second->setModel(second->model());
    EXPECT_EQ(second->modelConfiguration()->identifier(), "flat");
    // Deleting the chosen model moves the choice to the one still on disk; only the second
    // deletion leaves nothing to choose.
    second->deleteModelDownload(m_manager->modelWithIdentifier("other_v3"));
    EXPECT_EQ(second->model()->identifier(), "spare_v3");
    second->deleteModelDownload(m_manager->modelWithIdentifier("spare_v3"));
    EXPECT_FALSE(second->model());
    EXPECT_EQ(second->state(), Controller::noModel);
    // A fresh controller reaches the same state from an empty folder, so the state follows from
    // the disk and not from the deletion alone.
    EXPECT_EQ(started()->state(), Controller::noModel);
}

TEST_F(GenerationController, PromptsSeedsAndTheLargeDownloadWarning)
{
    install("tiny_v3");
    auto c = started();
    struct Case {
        std::optional<std::string> prompt;
        bool can;
    };
    // The table fits a rule of at least two letters: "a1" has one, "1 2" has none, "a fox" has
    // four. The last entry guards the accented letters, since a check for ASCII letters would find
    // only its t and refuse it.
    const Case cases[] {{std::nullopt, false}, {"a", false}, {"a1", false}, {"1 2", false}, {"ab", true}, {"a fox", true},
        {"\u00e9t\u00e9", true}};
    for (const Case& item : cases) {
        c->setPrompt(item.prompt);
        EXPECT_EQ(c->canGenerate(), item.can) << item.prompt.value_or("(none)");
    }

    m_delegate.calls.clear();
    // Setting a value that is already there must stay silent. The prompt below is the last one of
    // the table, so it is no change either.
    c->setSeed(c->seed());
    c->setPrompt(std::string("\u00e9t\u00e9"));
    EXPECT_TRUE(m_delegate.calls.empty());
    c->setSeed(c->seed() + 1);
    EXPECT_EQ(m_delegate.count(1), 1u);

    // Refusing the warning: method 1 once, nothing else changes, no completion.
    m_delegate.calls.clear();
    const auto model = c->model();
    bool completed = false;
    int warnings = 0;
    // spare_v3 is in the catalogue but was not installed, which is what brings up the warning. The
    // reply is given inside the handler, so the checks that follow need no run loop.
    c->setModel(m_manager->modelWithIdentifier("spare_v3"),
        [&](const std::string& title, const std::string& message, Controller::WarningReply reply) {
            ++warnings;
            EXPECT_EQ(title, "Download this model?");
            EXPECT_FALSE(message.empty());
            reply(false);
        },
        [&](std::optional<platform::Error>) { completed = true; });
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(m_delegate.calls, std::vector<int> {1});
    EXPECT_EQ(c->model(), model);
    EXPECT_EQ(c->state(), Controller::ready);
    EXPECT_FALSE(completed);
    // Without a warning handler a model that is not downloaded is not even offered.
    c->setModel(m_manager->modelWithIdentifier("spare_v3"));
    EXPECT_EQ(c->model(), model);
}

TEST_F(GenerationController, AConfirmedDownloadChoosesTheModelAndAFailedOneKeepsThePrevious)
{
    // The installed model gives the controller a choice to start from, so that the download is a
    // real change of model.
    install("tiny_v3");
    const fs::path source = m_folders.path("package-source");
    tinymodels::TinyModelSetOptions withClassifier;
    withClassifier.nsfwScore = 0.0f;
    ASSERT_TRUE(tinymodels::writeTinyModelSet(source, withClassifier).ok());
    // The package is zipped first because its digest has to go into the catalogue entry below.
    const std::string package = testpackages::zipBytes(m_folders.root(), testpackages::entriesOfFolder(source));
    const std::string base = MNMLModelManager::kRequiredBasePathSuffix;
    m_server.route(base + MNMLModelManager::modelDescriptionFileName(),
        {200, nlohmann::json {{"availableModels", {modelEntry("tiny_v3"), modelEntry("fresh_v3", testpackages::sha256Of(m_folders.root(), package)),
                                                      modelEntry("broken_v3")}}}
                  .dump()});
    // Only this package is served. broken_v3 stands in the catalogue without a route, so its
    // download gets a bad answer from the server.
    m_server.route(base + "fresh_v3.zip", {200, package});
    auto c = started();
    ASSERT_EQ(c->model()->identifier(), "tiny_v3");

    // Chooses a model that must be downloaded, accepts the warning and waits. It returns the
    // error, or nothing when the download went well.
    const auto choose = [&](const std::string& identifier) {
        // Two layers: the outer one says that the completion came, the inner one whether it
        // brought an error. A single optional could not tell success from no answer yet.
        std::optional<std::optional<platform::Error>> answer;
        // Keeps its -1 if the warning never comes, so the check of the state below also proves
        // that the user was asked.
        std::int32_t stateWhileRunning = -1;
        c->setModel(m_manager->modelWithIdentifier(identifier),
            [&](const std::string&, const std::string&, Controller::WarningReply reply) {
                reply(true);
                // Read straight after the reply: the controller must be in the downloading state
                // at once, not only when the first bytes arrive.
                stateWhileRunning = c->state();
            },
            [&](std::optional<platform::Error> error) { answer = error; });
        EXPECT_EQ(stateWhileRunning, Controller::downloadingModel);
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return answer.has_value(); }, 60));
        return answer.value_or(std::nullopt);
    };
    m_delegate.calls.clear();
    EXPECT_FALSE(choose("fresh_v3"));
    EXPECT_EQ(c->model()->identifier(), "fresh_v3");
    EXPECT_EQ(c->modelConfiguration()->identifier(), "flat");
    EXPECT_EQ(c->state(), Controller::ready);
    // Progress must have been reported at least once; how often depends on how the download is cut
    // up, so no exact count is expected.
    EXPECT_GT(m_delegate.count(3), 0u);
    EXPECT_TRUE(fs::exists(m_folders.path("ML Models") / "fresh_v3" / "Unet.mlmodelc"));
    EXPECT_EQ(MNPreferenceController::userDefaults().stringForKey(Controller::kLastSelectedModelIdentifierKey),
        std::string("fresh_v3"));
    // The downloaded set generates.
    c->setPrompt(std::string("a fox"));
    EXPECT_TRUE(generate(*c).document);

    const auto failed = choose("broken_v3");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, static_cast<std::int64_t>(platform::net::URLErrorCode::BadServerResponse));
    // A failed download puts the controller back on the model it had, in a state from which it can
    // generate, and leaves no folder that could pass for an installed model.
    EXPECT_EQ(c->model()->identifier(), "fresh_v3");
    EXPECT_EQ(c->state(), Controller::ready);
    EXPECT_FALSE(fs::exists(m_folders.path("ML Models") / "broken_v3"));
}

TEST_F(GenerationController, PreparationCropsAndGreysAsTheStyleSays)
{
    install("tiny_v3");
    auto c = started();
    // A colourful 64 x 64 picture.
    std::vector<std::uint8_t> bgra(64 * 64 * 4);
    // Blue rises with the column from 0 to 252 and red falls with the row from 255 to 3, so both
    // stay within a byte and differ clearly in nearly the whole picture. That makes a missing grey
    // conversion easy to see.
    for (int i = 0; i < 64 * 64; ++i) {
        bgra[std::size_t(i) * 4 + 0] = std::uint8_t(i % 64 * 4);
        bgra[std::size_t(i) * 4 + 1] = 40;
        bgra[std::size_t(i) * 4 + 2] = std::uint8_t(255 - i / 64 * 4);
        bgra[std::size_t(i) * 4 + 3] = 255;
    }
    const platform::Image picture = platform::Image::createBGRAFromBytes(bgra.data(), 64, 64);
    const auto& styles = c->model()->configurations();
    struct Case {
        std::shared_ptr<MNMLModelManagerModelConfiguration> style;
        double side;
        bool grey;
    };
    // The flat style cuts 8 pixels from each edge: 64 - 2 * 8 = 48. The grey style names no crop
    // and keeps 64.
    for (const Case& item : {Case {styles[0], 48, false}, Case {styles[1], 64, true}}) {
        auto prepared = Controller::prepareStableDiffusionImageForVectorization(picture, c->model(), item.style);
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->size().width, item.side);
        EXPECT_EQ(prepared->size().height, item.side);
        const platform::Image pixels = prepared->createCGImageRef().convertedToBGRA();
        // Grey means that blue and red agree; a difference of up to 2 is let through as rounding.
        // One coloured pixel is enough to turn the flag off for good.
        bool allGrey = true;
        for (std::size_t i = 0; i + 3 < pixels.dataSize(); i += 4)
            allGrey = allGrey && std::abs(int(pixels.data()[i]) - int(pixels.data()[i + 2])) <= 2;
        EXPECT_EQ(allGrey, item.grey) << item.style->identifier();
    }
}

TEST_F(GenerationController, TheMachineMayGenerateOnlyWithRuntimeMemoryAVX2AndDiskSpace)
{
    const std::uint64_t gib = std::uint64_t(1) << 30;
    struct Case {
        Controller::MachineFacts facts;
        std::optional<std::string> domain;
    };
    // The disk limit is 2^33 bytes, or 8 GiB: exactly that much passes and one byte less fails.
    // The last row lacks both AVX2 and disk space and expects the hardware error, so hardware has
    // to be checked before the disk.
    const Case cases[] {
        {{true, 16 * gib, true, 9 * gib}, std::nullopt},
        {{true, 16 * gib, true, std::nullopt}, std::nullopt},  // an unreadable volume passes
        {{true, 16 * gib, true, std::uint64_t(1) << 33}, std::nullopt},
        {{true, 16 * gib, true, (std::uint64_t(1) << 33) - 1}, std::string("MLDiskSpaceInsufficient")},
        {{false, 16 * gib, true, 9 * gib}, std::string("MLHardwareRequirements")},
        {{true, 8 * gib - 1, true, 9 * gib}, std::string("MLHardwareRequirements")},
        {{true, 16 * gib, false, 1}, std::string("MLHardwareRequirements")},
    };
    for (const Case& item : cases) {
        const auto error = Controller::availabilityErrorForMachine(item.facts);
        // Fatal on purpose: once both sides agree, the domain read below is known to exist
        // whenever there is an error.
        ASSERT_EQ(error.has_value(), item.domain.has_value());
        if (!error)
            continue;
        EXPECT_EQ(error->domain, *item.domain);
        EXPECT_EQ(error->code, 1000);
        EXPECT_FALSE(error->localizedDescription.empty());
        EXPECT_FALSE(error->recoverySuggestion.empty());
    }
    // This asks the machine the test runs on. The value equals the memoryEnvironment of the
    // catalogue entries above.
    EXPECT_EQ(Controller::memoryEnvironment(), 3);
    std::uint64_t free = 0, total = 0;
    ASSERT_TRUE(Controller::getFreeDiskSpace(&free, &total));
    EXPECT_LE(free, total);
}

TEST_F(GenerationController, TheOneShotSeedExemptionHoldsForExactlyOneGeneration)
{
    install("tiny_v3");
    auto c = started();
    c->setPrompt(std::string("a fox"));
    // While one generation runs a second is refused.
    {
        // The first completion writes to a local of this block, so the block must not end before
        // that generation is over.
        std::optional<platform::Error> refused;
        bool firstDone = false;
        c->generateMondrelDocumentWithCompletionHandler([&](std::shared_ptr<MNDocument>, std::optional<platform::Error>) { firstDone = true; });
        EXPECT_EQ(c->state(), Controller::generating);
        EXPECT_FALSE(c->canGenerate());
        c->generateMondrelDocumentWithCompletionHandler([&](std::shared_ptr<MNDocument>, std::optional<platform::Error> error) { refused = error; });
        // Checked before the run loop turns again, so the refusal has to be answered inside the
        // call itself.
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, 1001);
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return firstDone; }, 120));
        platform::RunLoop::main().runUntilIdle();
    }
    ASSERT_TRUE(c->randomizeSeedEveryGenerate());
    c->setSeed(1234);
    // Generation 1 keeps 1234 and uses up the exemption; generation 2, with the policy still on,
    // replaces the seed. The flag is therefore checked between the two.
    c->doNotRandomizeSeedForNextGenerate();
    auto kept = generate(*c);
    ASSERT_TRUE(kept.document) << kept.error->description();
    EXPECT_EQ(c->seed(), 1234u);
    EXPECT_EQ(c->state(), Controller::resultAvailable);
    EXPECT_FALSE(c->doNotRandomizeSeedForNextGenerateIsSet());
    ASSERT_TRUE(generate(*c).document);
    EXPECT_NE(c->seed(), 1234u);
    // With the policy off the seed stays.
    c->setRandomizeSeedEveryGenerate(false);
    const std::uint32_t seed = c->seed();
    ASSERT_TRUE(generate(*c).document);
    EXPECT_EQ(c->seed(), seed);
    // A second controller draws another first seed from the same generator.
    EXPECT_NE(controller()->seed(), controller()->seed());
}

TEST_F(GenerationController, ScreeningRejectsHighScoresAndUnverifiedPictures)
{
    struct Case {
        const char* model;
        std::optional<float> score;  // none: the set has no classifier
        bool accepted;
        const char* title;
    };
    // The scores lie on both sides of the limit: 0.1 passes and 0.4 does not. A set without a
    // classifier is refused as well, under a title of its own, so a picture nobody could check is
    // never shown. The accepted case must stay first, because the other two expect an earlier
    // result to be kept.
    const Case cases[] {
        {"tiny_v3", 0.1f, true, ""},
        {"spare_v3", 0.4f, false, "The generated image cannot be shown"},
        {"other_v3", std::nullopt, false, "The generated image could not be checked"},
    };
    for (const Case& item : cases)
        install(item.model, item.score);
    auto c = started();
    c->setPrompt(std::string("a fox"));
    for (const Case& item : cases) {
        SCOPED_TRACE(item.model);
        c->setModel(m_manager->modelWithIdentifier(item.model));
        // For both refused cases this is the document of the accepted one, as neither of them
        // replaces it.
        const auto previous = c->latestPostProcessedPreviewDocument();
        auto result = generate(*c);
        EXPECT_EQ(result.document != nullptr, item.accepted);
        EXPECT_EQ(c->state(), item.accepted ? Controller::resultAvailable : Controller::ready);
        if (item.accepted)
            continue;
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->domain, "ContentGeneration");
        EXPECT_EQ(result.error->code, 1000);
        EXPECT_EQ(result.error->localizedDescription, item.title);
        // A failed generation keeps the last result, which cannot be exported in state 5.
        EXPECT_EQ(c->latestPostProcessedPreviewDocument(), previous);
        EXPECT_TRUE(previous);
        EXPECT_FALSE(c->canExportCurrentPreviewDocument());
    }
}

TEST_F(GenerationController, TheHistoryKeepsTheNewestHundredForEveryControllerAndRestores)
{
    install("tiny_v3");
    auto c = started();
    c->setPrompt(std::string("history"));
    // Seeds 1 to 101 go in, newest first. The list holds 100, so seed 1 drops out, leaving 101 at
    // the front and 2 at the back. The instant vectorizer answers within the call, so the loop
    // never waits.
    for (int i = 0; i < 101; ++i) {
        c->setSeed(std::uint32_t(i + 1));
        c->generateVectorizationFromImageDescriptor(nullptr, [](std::shared_ptr<MNDocument>, std::optional<platform::Error>) {});
    }
    ASSERT_TRUE(Controller::historyItems());
    const auto& items = *Controller::historyItems();
    EXPECT_EQ(items.size(), 100u);
    EXPECT_EQ(items.front()->seed, 101u);
    EXPECT_EQ(items.back()->seed, 2u);
    // One notification for each addition, also for the last one, where the length of the list no
    // longer grows.
    EXPECT_EQ(m_delegate.count(4), 101u);

    // Another controller of the process sees the same list and restores from it.
    auto other = started();
    m_delegate.calls.clear();
    // Index 5 counts from the newest, so this item has seed 101 - 5 = 96. It differs from the
    // front item, so restoring the latest by mistake would show in the seed.
    const auto item = (*Controller::historyItems())[5];
    other->restoreHistoryItem(item);
    EXPECT_EQ(other->state(), Controller::resultAvailable);
    EXPECT_EQ(other->seed(), item->seed);
    EXPECT_EQ(other->prompt(), std::string("history"));
    // Methods 2 and 1 for each delegate, then 5, then the state's method 1.
    EXPECT_EQ(m_delegate.calls, (std::vector<int> {2, 1, 5, 1}));
    EXPECT_TRUE(other->canExportCurrentPreviewDocument());
    // Restoring leaves the remembered choice alone.
    EXPECT_EQ(MNPreferenceController::userDefaults().stringForKey(Controller::kLastSelectedModelIdentifierKey),
        std::string("tiny_v3"));
}

TEST_F(GenerationController, ExportUsesItsJobsAndTheClipboardOnlyTakesData)
{
    auto jpg = std::dynamic_pointer_cast<MNJPGExportControllerJob>(Controller::exportJobForType(2));
    ASSERT_TRUE(jpg);
    EXPECT_DOUBLE_EQ(jpg->compression(), 0.9);
    // An unknown type gives no job instead of falling back to some default format.
    EXPECT_FALSE(Controller::exportJobForType(7));
    struct Case {
        std::int32_t type;
        const char* clipboardType;
    };
    // Only type 3 goes to the clipboard as a PDF; the other four share the image type.
    for (const Case& item : {Case {0, "Image"}, Case {1, "Image"}, Case {2, "Image"}, Case {3, "PDF"}, Case {4, "Image"}})
        EXPECT_EQ(Controller::pasteboardTypeForExportType(item.type), item.clipboardType) << item.type;

    install("tiny_v3");
    auto c = started();
    auto clipboard = platform::Clipboard::general();
    // The marker text shows what a failed copy does: without data the call returns false and must
    // not have cleared the clipboard first. The successful copy then replaces the text, so the
    // image type is the only one left.
    clipboard->setDataForType({'k', 'e', 'e', 'p'}, "Text");
    EXPECT_FALSE(c->copyExportDataToClipboard(std::nullopt, 4));
    EXPECT_EQ(clipboard->dataForType("Text"), (platform::ValueData {'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(c->copyExportDataToClipboard(platform::ValueData {'<', 's', 'v', 'g'}, 4));
    EXPECT_EQ(clipboard->types(), std::vector<std::string> {"Image"});

    // No result: every export answers without data.
    std::optional<std::optional<platform::ValueData>> answer;
    // The outer optional proves that the handler ran within the call; the inner one is the data,
    // which must be missing because nothing was generated.
    c->exportCurrentPreviewDocumentWithType(1, [&](std::optional<platform::ValueData> data) { answer = data; });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

// The main road: a prompt, the tiny model set, the real vectorization, a preview of filled
// paths placed on a real document's canvas, saved and reopened, and undone.
TEST_F(GenerationController, APromptBecomesAVectorResultPlacedOnACanvas)
{
    install("tiny_v3");
    auto c = started(makeSegmentationImageVectorizer());
    // The first style is the flat one, whose prefix and 8 pixel crop shape both the prompt and the
    // result below.
    c->setModelConfiguration(c->model()->configurations()[0]);
    c->setPrompt(std::string("a fox"));
    c->setSeed(42);
    // Without this the controller would replace 42 by a random seed, and its picture would no
    // longer be the one painted separately below.
    c->doNotRandomizeSeedForNextGenerate();
    ASSERT_TRUE(c->canGenerate());

    // The same bitmap the controller gets, for the picture a person looks at.
    auto entry = MNMLStableDiffusion::create();
    std::optional<platform::Image> bitmap;
    bool painted = false;
    // The prompt is the style's prefix and the user's words joined by a space, "logo of" and "a
    // fox". Prompt, model folder and seed must match what the controller uses, or the bitmap
    // written out is not the source of the vector result.
    entry->generateImage("logo of a fox", "", m_folders.path("ML Models") / "tiny_v3", 20, 10.0f, 42, false, false, false, {},
        [&](std::optional<platform::Image> image, std::optional<std::string>, std::optional<std::string>) {
            bitmap = std::move(image);
            painted = true;
        });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return painted; }, 120));
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("ai-generation/tiny-set-bitmap.png"), *bitmap).ok());

    const auto result = generate(*c);
    ASSERT_TRUE(result.document) << result.error->description();
    EXPECT_EQ(c->state(), Controller::resultAvailable);
    EXPECT_TRUE(c->canExportCurrentPreviewDocument());
    auto preview = result.document->primaryObjectsContainer();
    ASSERT_EQ(preview->objects().size(), 1u);
    // Counts paths at any depth, since the container itself holds just one group.
    std::size_t paths = 0;
    for (const auto& object : preview->allObjectsIncludingSubObjects())
        paths += std::dynamic_pointer_cast<MNPathObject>(object) != nullptr;
    EXPECT_GT(paths, 2u);
    // The history is shared by the process, but the newest item comes first, so the front one
    // belongs to the generation just made.
    const platform::Image rendered = (*Controller::historyItems()).front()->previewImageFittingInSize({512, 512}, 1.0);
    ASSERT_FALSE(rendered.isNull());
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("ai-generation/tiny-set-vectorised.png"), rendered).ok());
    // The result stands as the picture does: the red disc upper left, the blue one at the bottom.
    const auto colourAt = [](const platform::Image& image, double x, double y) {
        const platform::Image bgra = image.convertedToBGRA();
        const std::uint8_t* pixel = bgra.data() + std::size_t(y * bgra.height()) * bgra.bytesPerRow() + std::size_t(x * bgra.width()) * 4;
        return std::array<int, 3> {pixel[2], pixel[1], pixel[0]};
    };
    // The cast makes both entries the same pointer type; the bitmap is not const and the rendering
    // is, and a braced list needs one type.
    for (const platform::Image* picture : {static_cast<const platform::Image*>(&*bitmap), &rendered}) {
        const auto upperLeft = colourAt(*picture, 0.3, 0.3), bottom = colourAt(*picture, 0.55, 0.85);
        EXPECT_GT(upperLeft[0], 200);
        EXPECT_LT(upperLeft[2], 60);
        EXPECT_GT(bottom[2], 200);
        EXPECT_LT(bottom[0], 60);
    }

    // Placed on a real document: centred, at most 90 % of the visible area, undoable.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize({300, 200});
    auto undo = std::make_shared<platform::UndoManager>();
    // Set after the canvas size, so that the placing is the first change the undo manager can see.
    document->setUndoManager(undo);
    // A view narrower than the result, so that placing has to scale it down.
    auto view = MNDocumentCanvasView::create({200, 160});
    view->setIsInWindow(true);
    view->setDocument(document);
    // The layer can only tell its visible area once the view has its document and has been laid
    // out, so these calls come before the rectangle is read.
    view->forceSynchronousRelayout();
    const platform::Rect visible = view->objectsContainerLayerForObjectsContainer(canvas)->visibleRectInObjectSpace();
    Controller::addPreviewDocumentToCanvasView(result.document, view.get());
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(canvas->objects().size(), 1u);
    auto placed = canvas->objects().front();
    EXPECT_TRUE(std::dynamic_pointer_cast<MNGroupObject>(placed));
    const platform::Rect r = placed->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Read from the preview after the placing, which must therefore leave the preview's own group
    // where it was and at its size.
    const platform::Rect original =
        preview->objects().front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // Makes sure the test means something: a result that already fitted would not show whether
    // placing scales it down.
    ASSERT_GT(original.size.width, 0.9 * visible.size.width);
    EXPECT_NEAR(r.size.width / r.size.height, original.size.width / original.size.height, 0.01);
    // The tighter side decides the scale. For a visible area of 200 x 160 the limits are 180 and
    // 144, so a square result becomes 144 x 144: 0.72 of the width and 0.9 of the height, and the
    // larger ratio is the one that must be 0.9.
    EXPECT_NEAR(std::max(r.size.width / visible.size.width, r.size.height / visible.size.height), 0.9, 0.01);
    EXPECT_LE(r.size.width, 0.9 * visible.size.width + 0.01);
    EXPECT_LE(r.size.height, 0.9 * visible.size.height + 0.01);
    EXPECT_NEAR(r.origin.x + r.size.width / 2, visible.origin.x + visible.size.width / 2, 0.5);
    EXPECT_NEAR(r.origin.y + r.size.height / 2, visible.origin.y + visible.size.height / 2, 0.5);

    auto saved = MNDocument::archiveDocument(document);
    ASSERT_TRUE(saved);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(*saved));
    ASSERT_TRUE(reopened);
    // Archiving the reopened document must give the same bytes, so nothing is lost or reordered on
    // the way through the file.
    EXPECT_EQ(MNDocument::archiveDocument(reopened), saved);
    EXPECT_EQ(reopened->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(),
        canvas->allObjectsIncludingSubObjects().size());

    ASSERT_TRUE(undo->canUndo());
    // A single undo has to empty the canvas, so the whole placing must form one undo step.
    undo->undo();
    EXPECT_TRUE(canvas->objects().empty());
    view->teardown();
}

} // namespace
