// The showroom pack's download controller against a server on 127.0.0.1 that the tests start
// (and file: addresses): status and progress as the delegates hear them, the digest beside the
// zip, hostile and broken archives, cancelling, and what is left on disk afterwards.

#include "app/shell/LoopbackRouteServer.h"
#include "core/model/MNPreferenceController.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomDownloadResourcesController.h"
#include "platform/foundation/FileURL.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestPackages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Controller = MNShowroomDownloadResourcesController;

namespace {

// A local server, or a folder reached by a file address, supplies a zip and a text file with its
// SHA-256, and the controller fetches both, compares them and unpacks. Most tests follow one
// order: serve the files, make a controller with the recorder attached, start it, then run the
// main loop until it has settled. The recorder keeps statuses and progress as heard, and since
// some status changes are silent, its last entry can differ from the controller's present status.
// The address preference and the local pack folder are shared by all tests, so the fixture resets
// both before and after each one.
struct Recorder : MNShowroomDownloadResourcesControllerDelegateProtocol {
    std::vector<MNShowroomResourcesStatus> statuses;
    std::vector<std::pair<float, std::string>> progress;
    std::function<void()> onStatus;
    void showroomDownloadResourcesControllerChangedStatus(Controller& controller) override
    {
        // The status is read from the controller at the moment of the call, so a later silent
        // change does not alter the record.
        statuses.push_back(controller.status());
        // Runs after the entry is written, so a hook that removes this delegate still leaves the
        // change recorded. An empty function must not be called, hence the check.
        if (onStatus)
            onStatus();
    }
    void showroomDownloadResourcesControllerChangedUpdateProgress(float value, const std::string& message) override
    {
        progress.emplace_back(value, message);
    }
};

// A pack as the authoring program lays it out, with a marker file per version.
std::vector<std::pair<std::string, std::string>> packEntries(const std::string& version = "1")
{
    const std::string root = "ShowroomResources_" + version + "/";
    // The four folders are what makes this a pack. Their contents are fillers: the download
    // becomes ready with them, so the files are not parsed on the way.
    return {{root + "Scenes/Room.gltf", "{}"},
            {root + "Models/Cup.gltf", "{}"},
            {root + "Textures/white_texture.png", std::string(3000, 'w')},
            {root + "EnvironmentMaps/night.hdr", std::string(5000, 'h')}};
}

class ShowroomDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes that run side by side out of each other's
        // folder.
        m_scratch = fs::temp_directory_path() / ("showroom-download-" + std::to_string(::getpid()));
        fs::create_directories(m_scratch);
        // A pack left behind by an earlier run would make the controller start as ready instead of
        // missing.
        Controller::removeLocalShowroomResources();
        // The address has to end in showroom/, otherwise a start fails with code 5001 before
        // anything is fetched.
        useBase(m_server.address("/files/showroom/"));
    }
    void TearDown() override
    {
        // The preference outlives the fixture; left in place, it would send later users of the
        // controller to a server that is gone.
        MNPreferenceController::userDefaults().removeObjectForKey(Controller::kRemoteBaseURLKey);
        Controller::removeLocalShowroomResources();
        fs::remove_all(m_scratch);
    }
    void useBase(const std::string& base) { MNPreferenceController::userDefaults().setStringForKey(base, Controller::kRemoteBaseURLKey); }
    // Serves the zip and its digest file (the digest of `digestOf`, by default of the zip itself).
    void serve(const std::string& zip, int pauseMilliseconds = 0, std::optional<std::string> digestOf = std::nullopt)
    {
        apptest::LoopbackRouteServer::Reply reply;
        reply.body = zip;
        reply.pauseMilliseconds = pauseMilliseconds;
        m_server.route("/files/showroom/ShowroomResources_1.zip", reply);
        apptest::LoopbackRouteServer::Reply digest;
        // The format of a sha256sum line: the digest, two spaces, the file name. Passing other
        // bytes as digestOf gives a well-formed digest that does not match the zip.
        digest.body = testpackages::sha256Of(m_scratch, digestOf.value_or(zip)) + "  ShowroomResources_1.zip\n";
        m_server.route("/files/showroom/ShowroomResources_1.zip.sha256", digest);
    }
    std::shared_ptr<Controller> controller()
    {
        auto made = Controller::create();
        // A report every hundredth of a second, so that even a short transfer has a chance to be
        // heard.
        made->setProgressInterval(0.01);
        // Done before the recorder is added, so its lists hold just what the test itself sets off.
        made->checkStatus();
        made->addDelegate(m_recorder);
        return made;
    }
    // Runs the main loop until the controller is no longer downloading (or unpacking).
    void finish(Controller& controller)
    {
        // Both conditions are needed. After a refused second start the status is no longer
        // downloading although the first download is still running.
        EXPECT_TRUE(platform::RunLoop::main().runUntil(
            [&] { return controller.status() != MNShowroomResourcesStatusDownloading && !controller.isDownloadRunning(); }, 30));
        platform::RunLoop::main().runUntil([] { return false; }, 0.3);  // a queued unpack would run by now
    }
    // The base address ends in a slash, and taking the parent path of "a/b/" gives "a/b": this
    // strips the slash and does not go up a folder.
    fs::path base() const { return fs::path(MNShowroomController::showroomResourcesLocalBaseURL()).parent_path(); }
    fs::path pack() const { return MNShowroomController::showroomResourcesLocalURL(); }
    // What is beside the base folder and in the temporary folder: nothing of ours after a download.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        // With an error code, a folder that cannot be read gives an empty listing instead of an
        // exception.
        std::error_code ignored;
        // Looks for siblings of the base folder with the pack's name in theirs, such as a folder
        // used while unpacking. The base folder itself is allowed to be there.
        for (const auto& item : fs::directory_iterator(base().parent_path(), ignored))
            if (item.path().filename().string().find("ShowroomResources") != std::string::npos && item.path() != base())
                names.push_back(item.path().string());
        // The listing does not descend into subfolders, so files that the tests keep in their
        // scratch folder are not counted. Any zip or digest file directly in the temporary folder
        // is, whoever put it there.
        for (const auto& item : fs::directory_iterator(fs::temp_directory_path(), ignored))
            if (item.path().extension() == ".zip" || item.path().extension() == ".sha256")
                names.push_back(item.path().string());
        return names;
    }

    fs::path m_scratch;
    apptest::LoopbackRouteServer m_server;
    // One recorder serves all controllers of a test, so tests that loop over cases have to clear
    // it between them.
    std::shared_ptr<Recorder> m_recorder = std::make_shared<Recorder>();
};

TEST_F(ShowroomDownload, GoesFromMissingThroughDownloadingToReadyWithProgressBelowTheUnpackingMark)
{
    // Enough bytes, sent slowly, for the progress timer to report the transfer a few times.
    auto entries = packEntries();
    std::string noise;
    // The bytes run through 0 to 250, for example 7919 % 251 = 138 for i = 1. The largest product,
    // 399999 * 7919 = 3167592081, still fits into 32 bits, so the pattern does not break off.
    for (std::uint32_t i = 0; i < 400000; ++i)
        noise.push_back(char((i * 7919u) % 251u));
    entries.emplace_back("ShowroomResources_1/Textures/noise.bin", noise);
    serve(testpackages::zipBytes(m_scratch, entries), 40);
    auto downloads = controller();
    EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusMissing);
    downloads->startDownload();
    finish(*downloads);

    // Unpacking has no status of its own: it belongs to downloading and shows itself through the
    // progress alone.
    EXPECT_EQ(m_recorder->statuses, (std::vector{MNShowroomResourcesStatusDownloading, MNShowroomResourcesStatusReady}));
    // At least one report of the transfer and the one that announces the unpacking.
    ASSERT_GE(m_recorder->progress.size(), 2u);
    const auto unpacking = m_recorder->progress.back();
    EXPECT_FLOAT_EQ(unpacking.first, 0.95f);
    EXPECT_EQ(unpacking.second, "Unpacking the showroom…");
    // Leaves out the last entry, which is the unpacking. Writing the limit as i + 1 avoids
    // subtracting from an unsigned size. The transfer fills the bar up to 0.9, which leaves room
    // for the step to 0.95.
    for (std::size_t i = 0; i + 1 < m_recorder->progress.size(); ++i) {
        EXPECT_LE(m_recorder->progress[i].first, 0.9f);
        EXPECT_NE(m_recorder->progress[i].second.find("Downloading the showroom"), std::string::npos);
    }
    for (const char* folder : {"Scenes", "Models", "Textures", "EnvironmentMaps"})
        EXPECT_TRUE(fs::is_directory(pack() / folder)) << folder;
    // Comparing all the bytes shows that neither the slow transfer nor the unpacking lost or moved
    // anything.
    EXPECT_EQ(testpackages::readAll(pack() / "Textures" / "noise.bin"), noise);
    EXPECT_FALSE(downloads->lastError().has_value());
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ShowroomDownload, ASecondStartReportsFailedWithoutStoppingTheFirst)
{
    serve(testpackages::zipBytes(m_scratch, packEntries()), 30);
    auto downloads = controller();
    downloads->startDownload();
    downloads->startDownload();
    // The second start failed at once and settled silently: only the change to failed was heard.
    EXPECT_EQ(m_recorder->statuses, (std::vector{MNShowroomResourcesStatusDownloading, MNShowroomResourcesStatusFailed}));
    // The status was taken from the disk again after the failure, and the first download has not
    // unpacked anything yet. Missing therefore does not mean that nothing is running.
    EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusMissing);
    ASSERT_TRUE(downloads->lastError().has_value());
    EXPECT_EQ(downloads->lastError()->domain, "ShowroomResourcesDownload");
    // The code for a download that is already under way. The error stays readable after the status
    // has moved on from failed.
    EXPECT_EQ(downloads->lastError()->code, 5000);
    EXPECT_EQ(downloads->lastError()->localizedDescription, "The showroom is already being downloaded");
    EXPECT_FALSE(downloads->lastError()->recoverySuggestion.empty());

    // Waits for ready itself, because the status is already something other than downloading while
    // the first transfer goes on.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return downloads->status() == MNShowroomResourcesStatusReady; }, 30));
    EXPECT_EQ(m_recorder->statuses.back(), MNShowroomResourcesStatusReady);
    EXPECT_TRUE(fs::is_directory(pack() / "Models"));
}

TEST_F(ShowroomDownload, AFileAddressUnpacksLikeAnAnswerOf200AndReplacesEveryOlderVersion)
{
    const fs::path served = m_scratch / "shipped" / "showroom";
    fs::create_directories(served);
    const std::string zip = testpackages::zipBytes(m_scratch, packEntries());
    std::ofstream(served / "ShowroomResources_1.zip", std::ios::binary) << zip;
    // This digest line has no file name behind it, which is accepted too.
    std::ofstream(served / "ShowroomResources_1.zip.sha256") << testpackages::sha256Of(m_scratch, zip) << "\n";
    // The slash is added so that the address ends in showroom/, as the controller requires.
    useBase(platform::FileURL::fileURLWithPath(served.string())->absoluteString() + "/");
    // An older version and a stray file in the base folder.
    fs::create_directories(base() / "ShowroomResources_0" / "Models");
    std::ofstream(base() / "stray.txt") << "old";

    auto downloads = controller();
    downloads->startDownload();
    finish(*downloads);
    EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusReady);
    EXPECT_TRUE(fs::is_regular_file(pack() / "Models" / "Cup.gltf"));
    EXPECT_FALSE(fs::exists(base() / "ShowroomResources_0"));
    EXPECT_FALSE(fs::exists(base() / "stray.txt"));
    // The served pack is untouched.
    EXPECT_TRUE(fs::is_regular_file(served / "ShowroomResources_1.zip"));
}

TEST_F(ShowroomDownload, AStatusOfMissingIsNotRecheckedUntilItChanges)
{
    auto downloads = controller();
    ASSERT_EQ(downloads->status(), MNShowroomResourcesStatusMissing);
    fs::create_directories(pack());
    // A status of missing makes this call return without a look at the disk, so the folder just
    // created goes unnoticed.
    downloads->checkStatus();
    EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusMissing);
    // The static check reads the disk directly and therefore disagrees with the controller's
    // status at this point.
    EXPECT_TRUE(Controller::checkValidLocalShowroomResourcesVersion());
    // Moving to any status other than missing is what lets the next check look at the disk again.
    downloads->setStatus(MNShowroomResourcesStatusCancelled);
    downloads->checkStatus();
    EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusReady);
    // The rewrite by checkStatus is silent; setStatus of the same value too.
    downloads->setStatus(MNShowroomResourcesStatusReady);
    EXPECT_EQ(m_recorder->statuses, (std::vector{MNShowroomResourcesStatusCancelled}));
    // Any kind of item counts as the pack folder.
    fs::remove_all(pack());
    std::ofstream(pack()) << "not a folder";
    auto fresh = Controller::create();
    // A new controller does not begin as missing, so its first check does read the disk.
    fresh->checkStatus();
    EXPECT_EQ(fresh->status(), MNShowroomResourcesStatusReady);
}

TEST_F(ShowroomDownload, ACancelLeavesNoFolderAndNoDownloadBehind)
{
    std::string big(2'000'000, 'x');
    auto entries = packEntries();
    entries.emplace_back("ShowroomResources_1/Models/Big.bin", big);
    // Stored (deflate packs the x's small): serve many bytes slowly.
    const std::string zip = testpackages::zipBytes(m_scratch, entries) + std::string(3'000'000, '\0');
    serve(zip, 200);
    auto downloads = controller();
    downloads->startDownload();
    // Waiting for a first report makes sure that the cancel falls into a running transfer and not
    // before it.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !m_recorder->progress.empty(); }, 30));
    downloads->cancelDownload();
    finish(*downloads);
    // Entry 0 is the downloading status. The return to missing afterwards is read from the
    // controller, since the settling is silent.
    EXPECT_EQ(m_recorder->statuses.at(1), MNShowroomResourcesStatusCancelled);
    EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusMissing);
    // The whole base folder is absent and not merely empty, so a cancelled first download looks
    // like one that was not started.
    EXPECT_FALSE(fs::exists(base()));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ShowroomDownload, ACancelJustBeforeUnpackingUnpacksNothing)
{
    serve(testpackages::zipBytes(m_scratch, packEntries()));
    auto downloads = controller();
    // Cancelled as soon as the unpacking is announced, before its delayed start.
    struct CancelOnUnpack : Recorder {
        // A plain pointer is enough: the controller is held by the test until the download has
        // finished, and the delegate does not have to keep it alive.
        Controller* controller = nullptr;
        void showroomDownloadResourcesControllerChangedUpdateProgress(float value, const std::string& message) override
        {
            Recorder::showroomDownloadResourcesControllerChangedUpdateProgress(value, message);
            // Reports of the transfer stay at or below 0.9, so 0.95 picks out the announcement of
            // the unpacking. The cancel is made from inside the controller's own notification,
            // which therefore has to tolerate being called back.
            if (value >= 0.95f && controller)
                controller->cancelDownload();
        }
    };
    auto canceller = std::make_shared<CancelOnUnpack>();
    canceller->controller = downloads.get();
    downloads->addDelegate(canceller);
    downloads->startDownload();
    finish(*downloads);
    EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusMissing);
    // Other statuses may surround it; what counts is that the cancel was heard and that ready was
    // not.
    EXPECT_NE(std::find(canceller->statuses.begin(), canceller->statuses.end(), MNShowroomResourcesStatusCancelled),
              canceller->statuses.end());
    EXPECT_EQ(std::find(canceller->statuses.begin(), canceller->statuses.end(), MNShowroomResourcesStatusReady),
              canceller->statuses.end());
    EXPECT_FALSE(fs::exists(base()));
    EXPECT_TRUE(leftovers().empty());
}

// Changes the uncompressed size that the central directory declares for the first entry: a zip
// bomb announces more than it carries.
std::string withDeclaredSize(std::string zip, std::uint32_t size)
{
    // The signature of a central directory record in a zip file. The first match belongs to the
    // first entry.
    const std::size_t at = zip.find("PK\x01\x02");
    if (at != std::string::npos)
        for (int i = 0; i < 4; ++i)
            zip[at + 24 + i] = char((size >> (8 * i)) & 0xff);
    return zip;
}

TEST_F(ShowroomDownload, RefusedPacksFailWithAClearErrorAndKeepTheWorkingPack)
{
    const std::string good = testpackages::zipBytes(m_scratch, packEntries());
    std::vector<std::pair<std::string, std::string>> many;
    // Runs from 0 to 10000 inclusive, which makes 10001 entries. They are empty, so it is their
    // number that counts and not their size.
    for (int i = 0; i <= 10000; ++i)
        many.emplace_back("ShowroomResources_1/Scenes/" + std::to_string(i), "");
    struct Case {
        const char* name;
        std::string zip;
        std::optional<std::string> digestOf;  // what the ".sha256" describes (default: the zip)
        std::string domain;
        std::int64_t code;
    };
    auto slip = packEntries();
    // One step up leaves the pack's folder and the second leaves the folder being unpacked into,
    // so the file would land beside it.
    slip.emplace_back("ShowroomResources_1/../../escaped.txt", "out");
    auto absolute = packEntries();
    // An absolute name inside the test's own folder: a broken refusal writes nowhere else.
    const fs::path absoluteTarget = fs::path(m_scratch) / "absolute.txt";
    absolute.emplace_back(absoluteTarget.string(), "out");
    // Apart from the last case the digest is that of the zip served, so it matches and the refusal
    // comes from the archive itself. The zip reader reports its own domain and codes; a missing
    // folder layout and a wrong digest share 5003 of the download controller.
    const std::vector<Case> cases = {
        {"entry climbing out", testpackages::zipBytes(m_scratch, slip), {}, "MondrelZip", 2},
        {"absolute entry", testpackages::zipBytes(m_scratch, absolute), {}, "MondrelZip", 2},
        {"declares 3 GB", withDeclaredSize(good, 3'000'000'000u), {}, "MondrelZip", 5},
        {"10001 entries", testpackages::zipBytes(m_scratch, many), {}, "MondrelZip", 4},
        {"not a zip", "just some text", {}, "MondrelZip", 1},
        {"no pack folders", testpackages::zipBytes(m_scratch, {{"readme.txt", "hi"}}), {}, "ShowroomResourcesDownload", 5003},
        {"digest of another file", good, std::string("another file"), "ShowroomResourcesDownload", 5003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A working pack from before: a failed update must not take it away.
        Controller::removeLocalShowroomResources();
        fs::create_directories(pack() / "Models");
        std::ofstream(pack() / "Models" / "Old.gltf") << "{}";
        serve(c.zip, 0, c.digestOf);
        m_recorder->statuses.clear();
        auto downloads = controller();
        // The old pack makes the controller start as ready. This change is heard by the recorder,
        // which is why its statuses are cleared again before the start.
        downloads->setStatus(MNShowroomResourcesStatusMissing);
        m_recorder->statuses.clear();
        downloads->startDownload();
        finish(*downloads);
        EXPECT_EQ(m_recorder->statuses, (std::vector{MNShowroomResourcesStatusDownloading, MNShowroomResourcesStatusFailed}));
        ASSERT_TRUE(downloads->lastError().has_value());
        EXPECT_EQ(downloads->lastError()->domain, c.domain);
        EXPECT_EQ(downloads->lastError()->code, c.code);
        EXPECT_FALSE(downloads->lastError()->localizedDescription.empty());
        // The marker file of the old pack proves that this is the earlier folder, kept in place,
        // and not a new one.
        EXPECT_TRUE(fs::is_regular_file(pack() / "Models" / "Old.gltf"));
        // Failed is the last status heard, but the controller then settles silently on what the
        // disk holds, which is the old pack.
        EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusReady);
        // The places where the climbing entry could end up are looked at one by one: above a
        // folder in the temporary folder and above the base folder.
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escaped.txt"));
        EXPECT_FALSE(fs::exists(base().parent_path() / "escaped.txt"));
        EXPECT_FALSE(fs::exists(absoluteTarget));
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(ShowroomDownload, FailuresOfTheServerAndTheAddressTable)
{
    const std::string good = testpackages::zipBytes(m_scratch, packEntries());
    struct Case {
        const char* name;
        // Runs after the common address is set, so a case can replace a route or the address
        // itself.
        std::function<void()> arrange;
        bool hasError;
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        {"zip answers 500 (no error object)", [&] {
             serve(good);
             // Replaces the route that serve has just set for the zip, while the digest stays in
             // place. An answer of 500 counts as failed but leaves no error object, so callers
             // cannot rely on finding one.
             m_server.route("/files/showroom/ShowroomResources_1.zip", {500, "broken"});
         }, false, 0},
        {"no digest beside the zip", [&] {
             serve(good);
             // The zip itself is good here, so the failure comes from the digest alone: without
             // one the pack is not accepted.
             m_server.route("/files/showroom/ShowroomResources_1.zip.sha256", {404, ""});
         }, true, 5002},
        {"digest file holds no digest", [&] {
             serve(good);
             m_server.route("/files/showroom/ShowroomResources_1.zip.sha256", {200, "not a digest at all, but long enough to look like one......."});
         }, true, 5002},
        {"address not ending in showroom/", [&] { useBase(m_server.address("/files/")); }, true, 5001},
        {"plain http to another machine", [&] { useBase("http://example.com/showroom/"); }, true, 5001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the last two leave another address behind.
        useBase(m_server.address("/files/showroom/"));
        c.arrange();
        m_recorder->statuses.clear();
        auto downloads = controller();
        downloads->startDownload();
        finish(*downloads);
        EXPECT_EQ(m_recorder->statuses, (std::vector{MNShowroomResourcesStatusDownloading, MNShowroomResourcesStatusFailed}));
        // With no pack on disk the failure settles as missing; in the test with an old pack it
        // settles as ready.
        EXPECT_EQ(downloads->status(), MNShowroomResourcesStatusMissing);
        EXPECT_EQ(downloads->lastError().has_value(), c.hasError);
        // The expectation above does not stop the test, so the error is checked once more before
        // it is read.
        if (c.hasError && downloads->lastError()) {
            EXPECT_EQ(downloads->lastError()->domain, "ShowroomResourcesDownload");
            EXPECT_EQ(downloads->lastError()->code, c.code);
            EXPECT_FALSE(downloads->lastError()->recoverySuggestion.empty());
        }
        EXPECT_FALSE(fs::exists(base()));
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(ShowroomDownload, TheDefaultAddressIsTheShippedPackAndDelegatesMayLeaveWhileCalled)
{
    // Takes away what SetUp stored, so that the built-in default applies.
    MNPreferenceController::userDefaults().removeObjectForKey(Controller::kRemoteBaseURLKey);
    const std::string base = Controller::showroomResourcesRemoteBaseURL();
    // Searching backwards from position 0 finds the text only at the very start, so this tests for
    // a prefix.
    EXPECT_EQ(base.rfind("file:///", 0), 0u) << base;
    // The ending "showroom/" is 9 characters long.
    EXPECT_EQ(base.substr(base.size() - 9), "showroom/");
    EXPECT_EQ(Controller::showroomResourcesRemoteURL(), base + "ShowroomResources_1.zip");
    EXPECT_EQ(Controller::showroomResourcesZipFileName(), "ShowroomResources_1.zip");

    // A delegate that removes itself while hearing a change; the other still hears it.
    auto downloads = controller();
    auto leaving = std::make_shared<Recorder>();
    // The test's own pointer keeps this delegate alive when it removes itself from inside its
    // hook. The controller has to go on through the others even though its list changes during the
    // round.
    leaving->onStatus = [&] { downloads->removeDelegate(leaving); };
    downloads->addDelegate(leaving);
    downloads->addDelegate(leaving);
    // Two and not three: the fixture's recorder, and the leaving one held once although it was
    // added twice.
    EXPECT_EQ(downloads->delegates().size(), 2u);
    downloads->setStatus(MNShowroomResourcesStatusCancelled);
    downloads->setStatus(MNShowroomResourcesStatusFailed);
    // The first change was heard and led to the removal, so the second one reaches just the
    // fixture's recorder.
    EXPECT_EQ(leaving->statuses, (std::vector{MNShowroomResourcesStatusCancelled}));
    EXPECT_EQ(m_recorder->statuses, (std::vector{MNShowroomResourcesStatusCancelled, MNShowroomResourcesStatusFailed}));
    // The shared instance checks its status at every use.
    fs::create_directories(pack());
    // The pack is put on disk first, and the shared instance finds it without an explicit check by
    // the caller.
    EXPECT_EQ(Controller::sharedShowroomDownloadResourcesController()->status(), MNShowroomResourcesStatusReady);
}

} // namespace

namespace {

// Works on texts alone, with neither a server nor the fixture. The digest has to stand at the
// start of the text and is given back in lower case, so that it can be compared with a computed
// one.
TEST(ShowroomDownloadDigest, TheDigestFileTakesSha256sumLinesOnly)
{
    const std::string hex(64, 'A');
    const std::string lower(64, 'a');
    struct Case {
        std::string text;
        std::optional<std::string> digest;
    };
    // The refused texts have 63 and 65 digits, a letter outside the hexadecimal range, and nothing
    // at all. The last one starts with a valid digest but runs to 5064 characters, so the length
    // of the text counts as well.
    const std::vector<Case> cases = {
        {hex, lower},
        {hex + "\n", lower},
        {hex + "  ShowroomResources_1.zip\n", lower},
        {hex.substr(0, 63), std::nullopt},
        {hex + "0", std::nullopt},
        {"g" + hex.substr(1), std::nullopt},
        {"", std::nullopt},
        {hex + std::string(5000, ' '), std::nullopt},
    };
    // The text is cut in the message, so a failure in the longest case does not print thousands of
    // spaces.
    for (const auto& c : cases)
        EXPECT_EQ(MNShowroomDownloadResourcesController::digestFromDigestFileText(c.text), c.digest) << c.text.substr(0, 70);
}

} // namespace
