// The model catalogue against a server on 127.0.0.1 that the tests start: reading, filtering and
// caching the catalogue, downloading, checking and unpacking model sets, and deleting them.

#include "app/shell/LoopbackRouteServer.h"
#include "core/ml/catalogue/MNMLModelManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/DownloadTask.h"
#include "platform/zip/ZipUnpacker.h"
#include "support/ModelFolders.h"
#include "support/TestPackages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Path part of every address these tests use. Routes are registered as this path plus a file name,
// and the manager's base address has to contain it: one test gives "/elsewhere/" instead and gets
// an empty base back.
const char* kBase = "/artprompt/encrypted/";

using testpackages::readAll;
using testpackages::sha256Of;
using testpackages::zipBytes;

// Builds one catalogue entry. The default digest is 64 hex digits, the length of a SHA-256, so an
// entry passes the manager's checks unless a test spoils one field. An empty zip name stands for
// the identifier plus ".zip".
json modelEntry(const std::string& identifier, int level, const std::string& sha256 = std::string(64, 'a'),
                const std::string& zipName = "")
{
    // The "flat" configuration fills in most keys while "line" has only its identifier, so one
    // entry covers both the values read and the defaults for absent keys. json::array is spelled
    // out because nlohmann's brace lists of pairs would otherwise be read as objects.
    return json {{"identifier", identifier}, {"zipName", zipName.empty() ? identifier + ".zip" : zipName},
        {"sha256", sha256}, {"memoryEnvironment", level},
        {"configurations", json::array({json {{"identifier", "flat"}, {"promptPrefix", "logo of"},
                                                   {"promptSuffix", "flat design"}, {"vectorizeDetailFactor", 0.5},
                                                   {"shouldTryToRemoveBackground", true}, {"cropImageByPixels", 4},
                                                   {"examplePrompts", json::array({"x;42", "plain", "a;b;c"})}},
                                           json {{"identifier", "line"}}})}};
}

// The vector becomes a JSON array, so the entries keep the order given here, which the tests
// compare against.
std::string catalogue(const std::vector<json>& models)
{
    return json {{"availableModels", models}}.dump();
}

// GoogleTest builds a new fixture for each test, so folders, routes and recorded requests do not
// carry over. Within one test they are shared by all its managers, which is how the cache on disk
// passes from one manager to the next.
class ModelCatalogue : public ::testing::Test {
protected:
    // Each call stands for a new run of the program: the in-memory state is fresh, while the
    // models folder with its cached catalogue is the same. No argument means the test server; an
    // empty string is a value, so value_or passes it on and the manager has no server.
    std::shared_ptr<MNMLModelManager> manager(std::optional<std::string> base = std::nullopt)
    {
        MNMLModelManager::Locations locations;
        locations.modelsFolder = m_folders.path("ML Models");
        locations.baseURL = base.value_or(m_server.address(kBase));
        auto made = std::make_shared<MNMLModelManager>(locations);
        // Short enough for the progress timer to fire while a paced reply is still arriving; the
        // download test needs at least one report before the unpacking one.
        made->setProgressInterval(0.02);
        return made;
    }
    // Makes the asynchronous query synchronous by running the main run loop until the handler has
    // been called. An empty result means the query succeeded. The limit of 30 turns a handler that
    // is never called into a test failure instead of a hang.
    std::optional<platform::Error> query(MNMLModelManager& manager)
    {
        bool done = false;
        std::optional<platform::Error> answer;
        manager.queryAvailableModelsIfNecessaryWithCompletionHandler([&](std::optional<platform::Error> error) {
            answer = std::move(error);
            done = true;
        });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 30));
        return answer;
    }
    // Cancelling is an outcome of its own: a cancelled download sets the flag and leaves the error
    // empty, so tests check both. Progress keeps the reports in the order they came.
    struct Download {
        std::optional<platform::Error> error;
        bool cancelled = false;
        std::vector<std::pair<double, std::string>> progress;
    };
    // Starts a download and runs the main loop until its completion. The optional whileRunning
    // step is called after the start and before this helper runs the loop, so it can act on a
    // download that is still under way, such as by cancelling it or asking for a second one.
    Download download(MNMLModelManager& manager, const std::shared_ptr<MNMLModelManagerModel>& model,
                      const std::function<void()>& whileRunning = {})
    {
        Download result;
        bool done = false;
        manager.downloadModel(model, [&](double fraction, const std::string& text) { result.progress.emplace_back(fraction, text); },
            [&](std::optional<platform::Error> error, bool cancelled) {
                result.error = std::move(error);
                result.cancelled = cancelled;
                done = true;
            });
        if (whileRunning)
            whileRunning();
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 30));
        // Let the unpacking's announcements and clean-up run.
        platform::RunLoop::main().runUntilIdle();
        return result;
    }
    // Keeps the list's order, so comparing the result also checks the order of the models.
    std::vector<std::string> names(const MNMLModelList& models) const
    {
        std::vector<std::string> result;
        for (const auto& model : models)
            result.push_back(model->identifier());
        return result;
    }
    fs::path modelsFolder() const { return m_folders.path("ML Models"); }
    // Counts the request lines that contain the path anywhere, so a longer path that includes it
    // counts too. Each comparison adds 0 or 1.
    std::size_t requestsFor(const std::string& path)
    {
        std::size_t count = 0;
        for (const std::string& line : m_server.requestLines())
            count += line.find(path) != std::string::npos;
        return count;
    }

    modeltest::ModelFolders m_folders;
    apptest::LoopbackRouteServer m_server;
};

// Seven entries go in and four stay. Of those, only the level 3 ones are offered, since level 3
// counts as the machine's here.
TEST_F(ModelCatalogue, OffersOnlyModelsOfTheMachinesLevelWithSafeNames)
{
    // The catalogue fuzzer's seeds, when asked for: a usable catalogue and a hostile one.
    if (const char* seeds = std::getenv("MONDREL_WRITE_CATALOGUE_SEEDS")) {
        // Writes files only when the environment variable is set; its value is the target folder.
        // The hostile seed has a climbing identifier, a climbing zip name with a digest that is
        // too short, and an identifier that is a number.
        fs::create_directories(seeds);
        std::ofstream(fs::path(seeds) / "usable.json") << catalogue({modelEntry("sketch_v3", 3), modelEntry("one_v1", 1)});
        std::ofstream(fs::path(seeds) / "hostile.json")
            << catalogue({modelEntry("../evil", 3), modelEntry("zip", 3, "12", "a/../b.zip"), json {{"identifier", 5}}});
    }
    auto models = manager();
    // Bad entries are dropped one by one without failing the whole catalogue. "../evil" has a
    // climbing identifier, "zip" has a climbing zip name, and "nohash" has a 4-character digest.
    ASSERT_TRUE(models->buildModelsFromJSONData(catalogue({modelEntry("one_v1", 1), modelEntry("two_v2", 2),
                                                              modelEntry("sketch_v3", 3), modelEntry("../evil", 3),
                                                              modelEntry("zip", 3, std::string(64, 'a'), "../up.zip"),
                                                              modelEntry("nohash", 3, "1234"), modelEntry("paint", 3)}),
        false));
    // Models of other levels stay in the full list, in catalogue order; the level only narrows the
    // available list below.
    EXPECT_EQ(names(models->allModels()), (std::vector<std::string> {"one_v1", "two_v2", "sketch_v3", "paint"}));
    EXPECT_EQ(names(models->allAvailableModels()), (std::vector<std::string> {"sketch_v3", "paint"}));

    auto sketch = models->modelWithIdentifier("sketch_v3");
    // The suffix after the underscore is cut, so "sketch_v3" gives "sketch". An identifier without
    // one, such as "paint", comes back whole.
    EXPECT_EQ(sketch->identifierWithoutSpecification(), "sketch");
    EXPECT_EQ(models->modelWithIdentifier("paint")->identifierWithoutSpecification(), "paint");
    EXPECT_EQ(sketch->localModelURL(), modelsFolder() / "sketch_v3");
    EXPECT_EQ(sketch->downloadURL(), m_server.address(kBase) + "sketch_v3.zip");
    ASSERT_EQ(sketch->configurations().size(), 2u);
    const auto& flat = sketch->configurations()[0];
    EXPECT_EQ(flat->model(), sketch);
    // Prefix, prompt and suffix are joined with single spaces. The entry sets no negative prefix
    // or suffix, so the negative prompt comes back unchanged.
    EXPECT_EQ(flat->modifiedPromptForUserPrompt(std::string("a fox")), "logo of a fox flat design");
    EXPECT_EQ(flat->negativeModifiedPromptForUserPrompt(std::string("blur")), "blur");
    // A missing prompt counts as empty text, and both joining spaces remain, hence the two spaces
    // after "of".
    EXPECT_EQ(flat->modifiedPromptForUserPrompt(std::nullopt), "logo of  flat design");
    EXPECT_EQ(flat->thumbnailImageName(), "MLThumbnails_sketch_flat");
    EXPECT_DOUBLE_EQ(flat->vectorizeDetailFactor(), 0.5);
    EXPECT_TRUE(flat->shouldTryToRemoveBackground());
    EXPECT_EQ(flat->cropImageByPixels(), 4);
    // Missing keys give none, 0 or NO.
    const auto& line = sketch->configurations()[1];
    // With neither prefix nor suffix no joining space is added.
    EXPECT_EQ(line->modifiedPromptForUserPrompt(std::string("a fox")), "a fox");
    EXPECT_FALSE(line->shouldConvertToGrayscale());
    EXPECT_EQ(line->cropImageByPixels(), 0);

    struct Example {
        std::optional<std::string> prompt;
        std::uint32_t seed;
    };
    // "x;42" splits into prompt and seed, and "plain" has no seed, so it gets 0. "a;b;c" has too
    // many parts and gives no prompt and seed 0, but it still takes its place in the list, so
    // there are three examples.
    const Example expected[] {{"x", 42}, {"plain", 0}, {std::nullopt, 0}};
    ASSERT_EQ(flat->examplePrompts().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(flat->examplePrompts()[i]->prompt(), expected[i].prompt) << i;
        EXPECT_EQ(flat->examplePrompts()[i]->seed(), expected[i].seed) << i;
    }

    // Equal by identifier.
    auto again = manager();
    ASSERT_TRUE(again->buildModelsFromJSONData(catalogue({modelEntry("sketch_v3", 3)}), false));
    // The two objects come from different managers, so this compares the identifier and not the
    // address.
    EXPECT_TRUE(sketch->isEqual(again->modelWithIdentifier("sketch_v3").get()));
    EXPECT_FALSE(sketch->isEqual(models->modelWithIdentifier("paint").get()));

    // Bytes that are not our catalogue leave the list as it was.
    for (const char* bad : {"not json", "[1, 2]", "{\"availableModels\": 3}"})
        EXPECT_FALSE(models->buildModelsFromJSONData(bad, false)) << bad;
    EXPECT_EQ(models->allModels().size(), 4u);
    // One byte over the limit; the four models stay in place here too.
    EXPECT_FALSE(models->buildModelsFromJSONData(std::string(MNMLModelManager::kMaximumCatalogueBytes + 1, ' '), false));
    EXPECT_EQ(models->allModels().size(), 4u);
    // An empty list is a well-formed catalogue, so it replaces the old list even though the call
    // returns false. A false result alone therefore does not mean that the list was kept.
    EXPECT_FALSE(models->buildModelsFromJSONData("{\"availableModels\": []}", false));
    EXPECT_TRUE(models->allModels().empty());
}

// Goes through two runs on one models folder: the first may clean up, the second must not because
// its list is too short.
TEST_F(ModelCatalogue, DownloadsTheCatalogueOnceACleansUpOtherLevelsButNeverWipesOnAShortList)
{
    const std::string path = std::string(kBase) + MNMLModelManager::modelDescriptionFileName();
    m_server.route(path, {200, catalogue({modelEntry("one_v1", 1), modelEntry("sketch_v3", 3), modelEntry("paint_v3", 3),
                                             modelEntry("brush_v3", 3)})});
    // "one_v1" is listed but of another level, "sketch_v3" is listed at this level, and "old_v3"
    // is not listed. The catalogue's four models are not fewer than these three folders, so the
    // clean-up goes ahead.
    for (const char* folder : {"one_v1", "sketch_v3", "old_v3"})
        fs::create_directories(modelsFolder() / folder);

    auto models = manager();
    EXPECT_FALSE(query(*models));
    EXPECT_TRUE(models->hasAlreadySuccessfullyQueriedModelsThisRun());
    EXPECT_EQ(requestsFor(path), 1u);
    EXPECT_TRUE(fs::exists(models->localCachedModelDescriptionsPath()));
    // Folders of another level or no longer listed are gone; the downloaded one stays.
    EXPECT_EQ(models->localDownloadedModelIdentifiers(),
        (std::vector<std::string> {MNMLModelManager::modelDescriptionFileName(), "sketch_v3"}));
    EXPECT_EQ(names(models->downloadedModels()), std::vector<std::string> {"sketch_v3"});
    EXPECT_TRUE(models->modelWithIdentifier("sketch_v3")->isDownloaded());
    EXPECT_FALSE(models->modelWithIdentifier("paint_v3")->isDownloaded());

    // The second query of the run reads the cached copy.
    EXPECT_FALSE(query(*models));
    EXPECT_EQ(requestsFor(path), 1u);

    // A later run gets a list cut short: fewer models than downloaded, so nothing is deleted.
    for (const char* folder : {"paint_v3", "extra_v3"})
        fs::create_directories(modelsFolder() / folder);
    m_server.route(path, {200, catalogue({modelEntry("sketch_v3", 3)})});
    // A new manager has not queried yet, so it asks the server again in spite of the cached file;
    // that is the second request counted below.
    auto later = manager();
    EXPECT_FALSE(query(*later));
    EXPECT_EQ(requestsFor(path), 2u);
    // Four names: the catalogue file plus "sketch_v3", "paint_v3" and "extra_v3". Even the
    // unlisted "extra_v3" survives, because one listed model against three downloaded ones stops
    // the whole clean-up.
    EXPECT_EQ(later->localDownloadedModelIdentifiers().size(), 4u);
}

// The cache is empty for the first query and filled by the second. After that a bad reply may be
// reported, but it must neither hide the cached models nor overwrite their file.
TEST_F(ModelCatalogue, FallsBackToTheCacheAndReportsWhatTheServerGotWrong)
{
    const std::string path = std::string(kBase) + MNMLModelManager::modelDescriptionFileName();
    // No server set, nothing cached: the internet-connection error.
    auto unset = manager(std::string());
    auto none = query(*unset);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->domain, "ContentGeneration");
    EXPECT_EQ(none->code, -1009);
    EXPECT_EQ(none->localizedDescription, "An internet connection is required");
    EXPECT_FALSE(none->recoverySuggestion.empty());
    // An address without the catalogue path is no server either.
    EXPECT_EQ(manager(m_server.address("/elsewhere/"))->baseRemoteURLForModels(), "");

    m_server.route(path, {200, catalogue({modelEntry("sketch_v3", 3)})});
    // Fills the cache for the cases below. The temporary manager lives until the end of this full
    // expression, so it outlasts the query.
    ASSERT_FALSE(query(*manager()));
    const std::string cached = readAll(modelsFolder() / MNMLModelManager::modelDescriptionFileName());

    struct Case {
        const char* name;
        apptest::LoopbackRouteServer::Reply reply;
        // A 200 reply with an unusable body is reported although the cache serves. A 500 reply
        // falls back to the cache without an error.
        std::optional<std::string> domain;  // none: no error
    };
    const Case cases[] {
        {"not our JSON", {200, "<html>maintenance</html>"}, std::string(MNMLModelManager::kCatalogueErrorDomain)},
        {"too large", {200, std::string(MNMLModelManager::kMaximumCatalogueBytes + 10, ' ')},
            std::string(MNMLModelManager::kCatalogueErrorDomain)},
        {"server error", {500, "oops"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the route's earlier reply. The manager made next is new, so its query goes to
        // the server and meets this reply.
        m_server.route(path, c.reply);
        auto models = manager();
        auto error = query(*models);
        EXPECT_EQ(error.has_value(), c.domain.has_value());
        if (error && c.domain) {
            EXPECT_EQ(error->domain, *c.domain);
        }
        // The cached copy serves and stays as it was.
        EXPECT_EQ(names(models->allAvailableModels()), std::vector<std::string> {"sketch_v3"});
        EXPECT_EQ(readAll(modelsFolder() / MNMLModelManager::modelDescriptionFileName()), cached);
    }
    // No server again, as at the start of the test, but now a cached catalogue exists and the
    // query succeeds without an error.
    auto offline = manager(std::string());
    EXPECT_FALSE(query(*offline));
    EXPECT_EQ(offline->allAvailableModels().size(), 1u);
}

TEST_F(ModelCatalogue, DownloadsChecksAndUnpacksAModelSetWithProgress)
{
    const std::string package = zipBytes(m_folders.root(), {{"Unet.mlmodelc/model.pt", std::string(20000, 'u')},
                                                               {"merges.txt", "#version\n"}});
    // The digest covers the bytes of the whole zip file, as they are sent, and has to be in the
    // catalogue before the download starts.
    const std::string digest = sha256Of(m_folders.root(), package);
    auto models = manager();
    ASSERT_TRUE(models->buildModelsFromJSONData(catalogue({modelEntry("sketch_v3", 3, digest)}), false));
    auto sketch = models->modelWithIdentifier("sketch_v3");
    apptest::LoopbackRouteServer::Reply slow {200, package};
    // Stretches the transfer so that the progress timer fires during it and the second request
    // finds the first download still running.
    slow.pauseMilliseconds = 60;
    m_server.route(std::string(kBase) + "sketch_v3.zip", slow);
    int announcements = 0;
    sketch->addIsDownloadedObserver([&] { ++announcements; });

    std::optional<platform::Error> second;
    // Only one download runs at a time. The second request for the same model is refused through
    // its own completion handler, and the first goes on to succeed.
    const Download done = download(*models, sketch, [&] {
        models->downloadModel(sketch, {}, [&](std::optional<platform::Error> error, bool) { second = error; });
    });
    ASSERT_FALSE(done.error) << done.error->description();
    EXPECT_FALSE(done.cancelled);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->domain, "MLModelDOwnload");
    EXPECT_EQ(second->code, 5000);

    ASSERT_GE(done.progress.size(), 2u);
    // Looks at every report but the last. Writing i + 1 < size() avoids subtracting from an
    // unsigned size. The transfer takes the range up to 0.9, which leaves 0.95 for the unpacking.
    for (std::size_t i = 0; i + 1 < done.progress.size(); ++i) {
        EXPECT_LE(done.progress[i].first, 0.9);
        EXPECT_NE(done.progress[i].second.find(" of "), std::string::npos) << done.progress[i].second;
    }
    // The last report is 0.95, not 1: the end is told by the completion handler alone.
    EXPECT_EQ(done.progress.back(), std::make_pair(0.95, std::string("Unpacking the model…")));
    EXPECT_EQ(readAll(modelsFolder() / "sketch_v3" / "Unet.mlmodelc" / "model.pt"), std::string(20000, 'u'));
    EXPECT_TRUE(sketch->isDownloaded());
    EXPECT_EQ(announcements, 1);
    EXPECT_FALSE(models->isDownloading());

    models->removeDownloadedModelWithIdentifier("sketch_v3");
    EXPECT_FALSE(fs::exists(modelsFolder() / "sketch_v3"));
    // Removing the model announces the change before the call returns, since the run loop is not
    // run in between.
    EXPECT_EQ(announcements, 2);
    EXPECT_FALSE(sketch->isDownloaded());

    // Without an announced length there is nothing to report until the end. The length is known
    // once every byte has arrived, and on a busy machine the progress timer may still show that
    // (the whole length, at 0.9) before the unpacking begins; a part of it, never.
    apptest::LoopbackRouteServer::Reply unannounced = slow;
    // Keeps the package and the pause of the first reply and leaves out only the announced length.
    unannounced.announceLength = false;
    m_server.route(std::string(kBase) + "sketch_v3.zip", unannounced);
    const Download quiet = download(*models, sketch);
    ASSERT_FALSE(quiet.error) << quiet.error->description();
    ASSERT_GE(quiet.progress.size(), 1u);
    ASSERT_LE(quiet.progress.size(), 2u);
    if (quiet.progress.size() == 2) {
        // Exactly 0.9, where the loop above allows less, because a smaller fraction would mean
        // that part of an unknown length had been reported.
        EXPECT_EQ(quiet.progress.front().first, 0.9);
        EXPECT_NE(quiet.progress.front().second.find(" of "), std::string::npos) << quiet.progress.front().second;
    }
    EXPECT_EQ(quiet.progress.back().first, 0.95);
    EXPECT_TRUE(sketch->isDownloaded());
}

// Each of the four models fails at a different stage: during the transfer, at the server's answer,
// while unpacking, and at the digest check. One manager takes them in turn, so each failure must
// also leave it ready for the next download.
TEST_F(ModelCatalogue, CancelledFailedAndHostilePackagesLeaveNoModelFolder)
{
    const fs::path scratch = m_folders.root();
    const std::string good = zipBytes(scratch, {{"vocab.json", "{}"}});
    const std::string climbing = zipBytes(scratch, {{"vocab.json", "{}"}, {"../x", "outside"}});
    auto models = manager();
    // The digest for "climb_v3" matches its package, so the digest check passes and the unpacker
    // has to refuse it. The one for "tampered_v3" belongs to the package without its extra byte.
    ASSERT_TRUE(models->buildModelsFromJSONData(catalogue({modelEntry("cancel_v3", 3, sha256Of(scratch, good)),
                                                              modelEntry("missing_v3", 3, sha256Of(scratch, good)),
                                                              modelEntry("climb_v3", 3, sha256Of(scratch, climbing)),
                                                              modelEntry("tampered_v3", 3, sha256Of(scratch, good))}),
        false));
    // The 400000 filler bytes and the pause keep this transfer going until the cancel arrives. Its
    // content is never checked.
    apptest::LoopbackRouteServer::Reply slow {200, std::string(400000, 'z') + good};
    slow.pauseMilliseconds = 100;
    m_server.route(std::string(kBase) + "cancel_v3.zip", slow);
    m_server.route(std::string(kBase) + "climb_v3.zip", {200, climbing});
    m_server.route(std::string(kBase) + "tampered_v3.zip", {200, good + "x"});

    const Download cancelled = download(*models, models->modelWithIdentifier("cancel_v3"), [&] {
        // Lets the transfer get under way first, so that the cancel meets a running download.
        platform::RunLoop::main().runFor(0.15);
        models->cancelCurrentModelDownload();
    });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.error);

    // No route was set for this model's zip, so the server's refusal comes back as an error and
    // not as a cancel.
    const Download notFound = download(*models, models->modelWithIdentifier("missing_v3"));
    ASSERT_TRUE(notFound.error);
    EXPECT_FALSE(notFound.cancelled);
    EXPECT_EQ(notFound.error->code, static_cast<std::int64_t>(platform::net::URLErrorCode::BadServerResponse));

    const Download climb = download(*models, models->modelWithIdentifier("climb_v3"));
    ASSERT_TRUE(climb.error);
    EXPECT_EQ(climb.error->domain, platform::zip::kZipErrorDomain);
    // The entry "../x" must not have been written one level up, neither beside the models folder
    // nor in the scratch folder.
    EXPECT_FALSE(fs::exists(modelsFolder().parent_path() / "x"));
    EXPECT_FALSE(fs::exists(scratch / "x"));

    const Download tampered = download(*models, models->modelWithIdentifier("tampered_v3"));
    ASSERT_TRUE(tampered.error);
    EXPECT_EQ(tampered.error->code, static_cast<std::int64_t>(platform::net::URLErrorCode::ChecksumMismatch));

    // Covers every way of failing at once: no folder may be left, since a leftover one would make
    // the model look downloaded.
    for (const char* name : {"cancel_v3", "missing_v3", "climb_v3", "tampered_v3"})
        EXPECT_FALSE(fs::exists(modelsFolder() / name)) << name;
    EXPECT_TRUE(models->downloadedModels().empty());
}

} // namespace
