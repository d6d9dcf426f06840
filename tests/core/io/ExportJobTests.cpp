// The export job base: defaults, archive, copies, delegates, canvases and background, result
// files, descriptions and editors, and the X-ray switch.

#include "ExportTestSupport.h"

#include "core/io/MNBaseExportControllerJobDelegate.h"
#include "core/io/MNEPSExportControllerJob.h"
#include "core/io/MNJPGExportControllerJob.h"
#include "core/io/MNPDFExportControllerJob.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/model/MNLabel.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/FileURL.h"
#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

using namespace exporttest;

namespace {

// Logs delegate messages as short words in arrival order, so a test can compare the whole sequence
// at once and see both missing and repeated calls.
class Recorder : public MNBaseExportControllerJobDelegate {
public:
    void exportControllerJobDidChangePropertiesAffectingCompositor(MNBaseExportControllerJob&) override
    {
        messages.push_back("compositor");
    }
    void exportControllerJobDidChangePropertiesAffectingURLs(MNBaseExportControllerJob&) override { messages.push_back("urls"); }
    std::vector<std::string> messages;
};

// Writes an archive of a job class with only the keys a test gives, as older or damaged
// documents hold them.
class PartialJobWriter : public platform::Object {
public:
    // Keeps a reference to the class info, not a copy, so the info must outlive the writer. Those
    // from writerClassNamed stay in a static map until the program ends.
    explicit PartialJobWriter(const platform::ClassInfo& info) : m_info(info) {}
    // Must be set before the writer is archived: encodeWithCoder calls it unconditionally, and
    // calling an empty std::function throws std::bad_function_call.
    std::function<void(platform::KeyedArchiver&)> write;
    // Reports the class it was given instead of one of its own, so the archive names a job class
    // while the keys in it come from the test's callback.
    const platform::ClassInfo& objectClass() const override { return m_info; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { write(coder); }

private:
    const platform::ClassInfo& m_info;
};

// Returns one class info per name, built on first use. The map owns each info through a
// unique_ptr, so a returned reference stays valid when further names are added later.
const platform::ClassInfo& writerClassNamed(const char* name)
{
    static std::map<std::string, std::unique_ptr<platform::ClassInfo>> infos;
    // For a new name operator[] inserts a null pointer, which is how the next line tells a first
    // request from a repeated one.
    auto& info = infos[name];
    if (!info) {
        platform::ClassDefinition d;
        d.name = name;
        d.superclass = &MNBaseExportControllerJob::classInfo();
        d.supportsSecureCoding = true;
        info = std::make_unique<platform::ClassInfo>(std::move(d));
    }
    return *info;
}

// Archives a PartialJobWriter under the given class name and unarchives the bytes as a real job of
// type T. The callback decides which keys exist; an empty one gives a job without any. A failed
// read is recorded as a test failure and yields null, so callers assert the result before using
// it.
template <class T>
std::shared_ptr<T> readJob(const char* className, std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<PartialJobWriter>(writerClassNamed(className));
    writer->write = std::move(write);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(writer)));
    EXPECT_TRUE(bytes);
    // The list of permitted classes names just the base job, yet PNG and JPG jobs are read through
    // it: permission for the base has to cover its subclasses.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNBaseExportControllerJob"});
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    return read ? read->objectAs<T>() : nullptr;
}

// Sends a real job through its own encoder and back, in contrast to readJob, where the test writes
// the keys by hand. It also yields null when the read fails.
template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& job)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(job)));
    EXPECT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNBaseExportControllerJob"});
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    return read ? read->objectAs<T>() : nullptr;
}

TEST(ExportJob, ANewJobHasTheDefaultsAndATemporaryFileOfItsOwn)
{
    auto base = MNBaseExportControllerJob::create();
    auto png = MNPNGExportControllerJob::create();
    // Mode 1 takes the canvas's own colour, so the opaque red custom colour expected below is
    // stored from the start but has no effect until the mode becomes 2.
    EXPECT_EQ(png->backgroundColorMode(), 1);
    EXPECT_TRUE(png->showBackgroundObjects());
    EXPECT_EQ(png->platformCustomBackgroundColor(), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(png->previewZoomFactor(), 1.0);
    EXPECT_EQ(png->previewBackgroundMode(), 0);
    EXPECT_FALSE(png->urlToFinallySaveTo());
    EXPECT_FALSE(png->objectContainerIdentifiersToExport());
    EXPECT_FALSE(png->enabledLabelsIdentifiers());
    // -1 means that there is no result file, which keeps that case apart from an empty file of
    // size 0. It also shows that choosing the temporary path does not create anything there.
    EXPECT_EQ(png->byteSizeOfTemporaryResult(), -1);

    const fs::path temporary = png->temporaryURLToSaveExecuteWithDocumentResultTo();
    EXPECT_EQ(temporary.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(temporary.extension(), ".png");
    // The base job has no file type, so its temporary name carries no extension. The concrete jobs
    // add their own.
    EXPECT_EQ(fs::path(base->temporaryURLToSaveExecuteWithDocumentResultTo()).extension(), "");
    // Two jobs of the same class must get different paths, or one export would overwrite the
    // result of the other.
    EXPECT_NE(MNPNGExportControllerJob::create()->temporaryURLToSaveExecuteWithDocumentResultTo(), temporary.string());
    EXPECT_EQ(fs::path(MNPDFExportControllerJob::create()->temporaryURLToSaveExecuteWithDocumentResultTo()).extension(), ".pdf");
    EXPECT_EQ(fs::path(MNEPSExportControllerJob::create()->temporaryURLToSaveExecuteWithDocumentResultTo()).extension(), ".eps");

    bool completed = false;
    // The base job does no work: it accepts a null document and a null progress block, and reports
    // success before the call returns. The flag can therefore be checked on the next line, and no
    // file has appeared afterwards.
    base->executeWithDocumentWithProgressBlockWithCompletionBlock(nullptr, nullptr, [&](const auto& error) {
        completed = !error;
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(base->byteSizeOfTemporaryResult(), -1);
}

TEST(ExportJob, EverySettingSurvivesTheArchiveAndAbsentKeysReadAsOlderFilesMeanThem)
{
    auto job = MNJPGExportControllerJob::create();
    // The space and the non-ASCII letter check that the path comes back exactly as it was set,
    // whatever escaping its stored URL form needs.
    job->setUrlToFinallySaveTo("/tmp/out put/ä.jpg");
    // The values differ from those of a new job, for example background mode 2 instead of 1, so a
    // reader that ignored a key and kept the new-job value would fail the comparison.
    job->setPreviewZoomFactor(0.5);
    job->setPreviewBackgroundMode(3);
    job->setBackgroundColorMode(2);
    job->setShowBackgroundObjects(false);
    job->setObjectContainerIdentifiersToExport(std::vector<std::string>{"A", "B"});
    // The marker for objects without a label sits in the same set as real label identifiers and
    // has to survive beside them.
    job->setEnabledLabelsIdentifiers(std::set<std::string>{"L1", MNBaseExportControllerJob::kNoLabelMarker});
    job->setPlatformCustomBackgroundColor(platform::Color::rgb(0.25, 0.5, 0.75, 0.5));
    job->setZoomFactor(3);
    job->setDpi(150);
    job->setAntiAliasingFactor(4);
    job->setCompression(0.25);
    auto read = roundTrip(job);
    ASSERT_TRUE(read);
    // Equality covers the settings but not the temporary path: the two jobs are equal here
    // although their paths differ two lines below.
    EXPECT_TRUE(read->isEqual(*job));
    EXPECT_EQ(read->urlToFinallySaveTo(), "/tmp/out put/ä.jpg");
    EXPECT_NE(read->temporaryURLToSaveExecuteWithDocumentResultTo(), job->temporaryURLToSaveExecuteWithDocumentResultTo());

    // Written without any key: the archive's absent values, not the new-job values.
    auto bare = readJob<MNJPGExportControllerJob>("MNJPGExportControllerJob", [](auto&) {});
    ASSERT_TRUE(bare);
    // Absent keys do not all read as zero. Background mode, zoom and compression become 0 and the
    // background switch false, while the preview zoom reads as 1, the resolution as 72 and
    // anti-aliasing as 1.
    EXPECT_EQ(bare->backgroundColorMode(), 0);
    EXPECT_FALSE(bare->showBackgroundObjects());
    EXPECT_EQ(bare->previewZoomFactor(), 1.0);
    EXPECT_EQ(bare->previewBackgroundMode(), 0);
    EXPECT_FALSE(bare->platformCustomBackgroundColor());
    EXPECT_FALSE(bare->urlToFinallySaveTo());
    EXPECT_EQ(bare->zoomFactor(), 0.0);
    EXPECT_EQ(bare->dpi(), 72.0);
    EXPECT_EQ(bare->antiAliasingFactor(), 1.0);
    EXPECT_EQ(bare->compression(), 0.0);
    // ... brought into the editors' ranges where they are used.
    EXPECT_EQ(bare->zoomFactorForUse(), 0.01);
    // Compression 0 already lies within its range and passes unchanged, whereas the stored zoom of
    // 0 was raised to 0.01 above. The stored zoom itself stays 0; the limit is applied by the
    // ForUse getter.
    EXPECT_EQ(bare->compressionForUse(), 0.0);
}

TEST(ExportJob, DamagedValuesReadAsNothingOrAreBroughtIntoRangeAtUse)
{
    // A colour text and what it should read as; nullopt means that the whole text is rejected, not
    // that single components are replaced.
    struct ColorCase {
        const char* text;
        std::optional<platform::Color> color;
    };
    // Three components give an opaque colour and a fourth sets the alpha. Too few, too many,
    // empty, non-numeric and NaN components each make the colour absent, while the job itself
    // still reads.
    for (const ColorCase& c : {ColorCase{"0.5;0.25;1", platform::Color::rgb(0.5, 0.25, 1, 1)},
                               ColorCase{"0.5;0.25;1;0.5", platform::Color::rgb(0.5, 0.25, 1, 0.5)},
                               ColorCase{"0.5;0.25", std::nullopt}, ColorCase{"red;green;blue", std::nullopt},
                               ColorCase{"0.5;;1", std::nullopt}, ColorCase{"0.5;nan;1", std::nullopt},
                               ColorCase{"1;2;3;4;5", std::nullopt}, ColorCase{"", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        auto job = readJob<MNPNGExportControllerJob>("MNPNGExportControllerJob", [&](platform::KeyedArchiver& coder) {
            coder.encodeString(c.text, "platformCustomBackgroundColor_ColorString");
        });
        ASSERT_TRUE(job);
        // Has to be an ASSERT: the comparison below dereferences the job's colour as soon as one
        // is expected. That comparison looks at alpha alone, with a small tolerance for the trip
        // through text.
        ASSERT_EQ(job->platformCustomBackgroundColor().has_value(), c.color.has_value());
        if (c.color) {
            EXPECT_NEAR(job->platformCustomBackgroundColor()->alpha(), c.color->alpha(), 1e-6);
        }
    }

    // One stored number is written under all three keys, followed by what each ForUse getter
    // should make of it.
    struct NumberCase {
        double stored;
        double zoom;
        double dpi;
        double antiAliasing;
    };
    // The limits are 0.01 to 100 for zoom, 1 to 2400 for resolution and 0 to 4 for anti-aliasing.
    // So -5 gives 0.01, 1 and 0, 1e9 gives 100, 2400 and 4, and 2 passes through. NaN compares
    // false with both ends of a range, so it needs handling of its own and falls back to 1, 72 and
    // 1.
    for (const NumberCase& c : {NumberCase{std::nan(""), 1.0, 72.0, 1.0}, NumberCase{-5, 0.01, 1, 0},
                                NumberCase{1e9, 100, 2400, 4}, NumberCase{2, 2, 2, 2}}) {
        SCOPED_TRACE(c.stored);
        auto job = readJob<MNPNGExportControllerJob>("MNPNGExportControllerJob", [&](platform::KeyedArchiver& coder) {
            coder.encodeDouble(c.stored, "zoomFactor");
            coder.encodeDouble(c.stored, "dpi");
            coder.encodeDouble(c.stored, "antiAliasingFactor");
        });
        ASSERT_TRUE(job);
        EXPECT_EQ(job->zoomFactorForUse(), c.zoom);
        EXPECT_EQ(job->dpiForUse(), c.dpi);
        EXPECT_EQ(job->antiAliasingFactorForUse(), c.antiAliasing);
    }

    // A final location is a plain absolute local path or nothing.
    for (const char* url : {"http://example.com/a.png", "file://host/a.png", "file:///tmp/../etc/x.png", "relative.png",
                            "file:///tmp/a%2", "file:///tmp/a%00b.png"}) {
        // The texts cover a scheme other than file, a foreign host, a step to the parent folder, a
        // relative path, a cut-off percent escape and an escaped NUL byte.
        SCOPED_TRACE(url);
        auto job = readJob<MNPNGExportControllerJob>("MNPNGExportControllerJob", [&](platform::KeyedArchiver& coder) {
            // A second writer takes the place of the nested URL object. It reports the FileURL
            // class and writes the two URL keys itself, so any text can be put into the archive
            // without first building a FileURL from it.
            auto writer = std::make_shared<PartialJobWriter>(platform::FileURL::classInfo());
            writer->write = [url](platform::KeyedArchiver& c) {
                c.encodeObject(platform::Value(), "NS.base");
                c.encodeString(url, "NS.relative");
            };
            coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(writer)), "urlToFinallySaveTo");
        });
        ASSERT_TRUE(job);
        // Only the location is dropped. The assertion before it requires that the rest of the job
        // still reads.
        EXPECT_FALSE(job->urlToFinallySaveTo());
    }
}

// A copy equals its source in settings, but the temporary path and the delegate list belong to
// each job separately. Sharing the path would let the two exports overwrite each other.
TEST(ExportJob, ACopyHasTheSettingsItsOwnTemporaryFileAndNoDelegates)
{
    auto job = MNPNGExportControllerJob::create();
    auto recorder = std::make_shared<Recorder>();
    job->addDelegate(recorder);
    job->setZoomFactor(2);
    job->setBackgroundColorMode(0);
    job->setObjectContainerIdentifiersToExport(std::vector<std::string>{"X"});
    auto copy = platform::copyAs<MNPNGExportControllerJob>(job);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(*job));
    EXPECT_NE(copy->temporaryURLToSaveExecuteWithDocumentResultTo(), job->temporaryURLToSaveExecuteWithDocumentResultTo());
    EXPECT_TRUE(copy->delegates().empty());
    // Changing the copy must leave the source alone; its zoom stays at 2.
    copy->setZoomFactor(5);
    EXPECT_EQ(job->zoomFactor(), 2);
}

TEST(ExportJob, SettersTellTheDelegatesOnlyAboutChanges)
{
    auto job = MNPNGExportControllerJob::create();
    auto recorder = std::make_shared<Recorder>();
    job->addDelegate(recorder);
    // Adding the same delegate again must not register it twice. Otherwise the message counts
    // below would double.
    job->addDelegate(recorder);
    // Gives the job a label choice that the canvas change below can reset. The log is then cleared
    // so that this setup does not count.
    job->setEnabledLabelsIdentifiers(std::set<std::string>{"L"});
    recorder->messages.clear();

    // Choosing canvases also drops the label choice, so one call changes two settings and sends a
    // message for each.
    job->setObjectContainerIdentifiersToExport(std::vector<std::string>{"A"});
    EXPECT_FALSE(job->enabledLabelsIdentifiers());
    // Resetting the labels and the new list: two messages, once per delegate.
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{"compositor", "compositor"}));
    recorder->messages.clear();
    // Each of these calls sets the value the job already has: the list from above and three
    // new-job values. A setter has to compare before it announces.
    job->setObjectContainerIdentifiersToExport(std::vector<std::string>{"A"});
    job->setZoomFactor(1.0);
    job->setShowBackgroundObjects(true);
    job->setBackgroundColorMode(1);
    EXPECT_TRUE(recorder->messages.empty());

    // Three changes lead to just two messages. The final location is reported as a URL matter, and
    // the two setters after it add a single compositor message between them.
    job->setUrlToFinallySaveTo("/tmp/x.png");
    job->setPreviewZoomFactor(3);
    job->setCompression(0.1);
    EXPECT_EQ(recorder->messages, (std::vector<std::string>{"urls", "compositor"}));

    bool announced = false;
    // Serves purely as the observer's identity; the number in it is not used.
    auto observer = std::make_shared<int>(0);
    job->addObserver(observer, "isInCustomBackgroundColorMode", platform::ObservingOptions::None,
                     [&](const platform::ObservedChange&) { announced = true; });
    // The observed key is not the one being set. Going from mode 1 to 2 must also announce
    // isInCustomBackgroundColorMode, which depends on the mode.
    job->setBackgroundColorMode(2);
    EXPECT_TRUE(announced);
    EXPECT_TRUE(job->isInCustomBackgroundColorMode());
    // One removal is enough although the delegate was added twice, which again shows that it was
    // registered once.
    job->removeDelegate(recorder);
    recorder->messages.clear();
    job->setZoomFactor(7);
    EXPECT_TRUE(recorder->messages.empty());
}

TEST(ExportJob, CanvasesResolveToTheChosenOnesOrFallBack)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto first = document->primaryObjectsContainer();
    auto second = addCanvas(document, platform::Size(10, 10));
    auto third = addCanvas(document, platform::Size(20, 20));
    auto png = MNPNGExportControllerJob::create();
    auto pdf = MNPDFExportControllerJob::create();

    // Without a choice the PNG job, which exports one canvas, falls back to the primary canvas, or
    // to null when no replacement is wanted. The PDF job falls back to all canvases.
    EXPECT_EQ(png->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true), first);
    EXPECT_EQ(png->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, false), nullptr);
    EXPECT_EQ(png->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*document, true),
              MNBaseExportControllerJob::CanvasList{first});
    EXPECT_EQ(pdf->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*document, true),
              document->objectsContainers());

    for (auto* job : {static_cast<MNBaseExportControllerJob*>(png.get()), static_cast<MNBaseExportControllerJob*>(pdf.get())})
        job->setObjectContainerIdentifiersToExport(
            std::vector<std::string>{"gone", third->uniqueIdentifier(), second->uniqueIdentifier()});
    // The PNG job does not pick one of the two canvases that were found but returns to the primary
    // one. The PDF job skips the unknown identifier and keeps the order of the choice, third
    // before second, not the order in the document.
    EXPECT_EQ(png->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, true), first);
    EXPECT_EQ(pdf->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*document, true),
              (MNBaseExportControllerJob::CanvasList{third, second}));
    png->setObjectContainerIdentifiersToExport(std::vector<std::string>{second->uniqueIdentifier()});
    EXPECT_EQ(png->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*document, false), second);

    // A document made with create() has no canvas. Even with a replacement allowed, the result is
    // null or an empty list, so callers must handle both.
    auto empty = MNDocument::create();
    EXPECT_EQ(png->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*empty, true), nullptr);
    EXPECT_TRUE(pdf->objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(*empty, true).empty());
    document->teardown();
    empty->teardown();
}

TEST(ExportJob, TheBackgroundFollowsTheModeAndATransparentColourMeansNone)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setBackgroundColor(platform::Color::rgb(0, 0, 1, 1));
    auto job = MNPNGExportControllerJob::create();
    // The custom colour is optional because an archive can lack it; an empty expected value means
    // that no background is drawn.
    struct Case {
        std::int32_t mode;
        std::optional<platform::Color> custom;
        platform::Color canvasColor;
        std::optional<platform::Color> expected;
    };
    const platform::Color red = platform::Color::rgb(1, 0, 0, 1);
    const platform::Color blue = platform::Color::rgb(0, 0, 1, 1);
    // Mode 0 gives no background, 1 the canvas colour and 2 the custom colour. An alpha of 0
    // counts as no background in either source, as does a missing custom colour, and the unknown
    // mode 7 behaves like 0.
    for (const Case& c : {Case{0, red, blue, std::nullopt}, Case{1, red, blue, blue},
                          Case{1, red, platform::Color::rgb(0, 0, 1, 0), std::nullopt}, Case{2, red, blue, red},
                          Case{2, platform::Color::rgb(1, 0, 0, 0), blue, std::nullopt}, Case{2, std::nullopt, blue, std::nullopt},
                          Case{7, red, blue, std::nullopt}}) {
        job->setBackgroundColorMode(c.mode);
        job->setPlatformCustomBackgroundColor(c.custom);
        canvas->setBackgroundColor(c.canvasColor);
        EXPECT_EQ(job->platformBackgroundColorToUseWhenExportingObjectsContainer(*canvas), c.expected) << c.mode;
    }
    document->teardown();
}

TEST(ExportJob, ResultFilesAreCopiedByReplacingTheOldFileOnlyOnceTheCopyIsWhole)
{
    TemporaryFolder folder;
    auto job = TestExportJob::make("new");
    job->setUrlToFinallySaveTo(folder.file("final.txt"));
    writeBytes(folder.file("final.txt"), "old");

    // No result yet: an error, the old file untouched.
    auto missing = job->copyTemporaryResultToFinalURL();
    // The call returns an optional error: a value means failure and an empty result means success,
    // which is why the successful copies below are checked with EXPECT_FALSE.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->domain, "Export");
    EXPECT_EQ(textOf(readBytes(folder.file("final.txt"))), "old");

    // A result that cannot be copied (not a regular file): the old file stays, no piece is left.
    ASSERT_EQ(::mkfifo(job->temporaryURLToSaveExecuteWithDocumentResultTo().c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer appears, so the copy has to check the file
    // type before it opens the result, or the test would hang here.
    auto failed = job->copyTemporaryResultToFinalURL();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, MNExportController::kWriteError);
    EXPECT_EQ(textOf(readBytes(folder.file("final.txt"))), "old");
    // Exactly one entry, final.txt, may be in the folder. A second one would be a partial copy
    // left behind by the failed attempt.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    // The FIFO has to go first: writing to this path while it exists would open the pipe instead
    // of creating a regular file.
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());

    writeBytes(job->temporaryURLToSaveExecuteWithDocumentResultTo(), "new");
    EXPECT_EQ(job->byteSizeOfTemporaryResult(), 3);
    EXPECT_FALSE(job->copyTemporaryResultToFinalURL());
    EXPECT_EQ(textOf(readBytes(folder.file("final.txt"))), "new");
    // After a successful copy there is again a single entry, so nothing used on the way to the
    // replacement remains beside the final file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // A folder result (as per-layer exports make) replaces a folder.
    auto folderJob = TestExportJob::make("");
    const fs::path result = folderJob->temporaryURLToSaveExecuteWithDocumentResultTo();
    fs::create_directories(result / "inner");
    writeBytes((result / "a.png").string(), "12345");
    writeBytes((result / "inner/b.png").string(), "123");
    // The size of a folder result is the sum over its files, nested ones included: 5 bytes in
    // a.png and 3 in inner/b.png make 8.
    EXPECT_EQ(folderJob->byteSizeOfTemporaryResult(), 8);
    fs::create_directories(folder.path() / "layers");
    // This file is absent from the new result. Its disappearance below proves that the old folder
    // is replaced and not merged with the new one.
    writeBytes(folder.file("layers/stale.png"), "x");
    folderJob->setUrlToFinallySaveTo(folder.file("layers"));
    EXPECT_FALSE(folderJob->copyTemporaryResultToFinalURL());
    EXPECT_TRUE(fs::exists(folder.path() / "layers/inner/b.png"));
    EXPECT_FALSE(fs::exists(folder.path() / "layers/stale.png"));
    // The temporary results lie outside the test's own folder and are therefore removed by hand.
    fs::remove_all(result);
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());

    // A job without a final location reports an error instead of quietly doing nothing.
    auto nowhere = TestExportJob::make("");
    EXPECT_TRUE(nowhere->copyTemporaryResultToFinalURL());
}

TEST(ExportJob, FinalLocationsAreCheckedForWritingAndDuplicates)
{
    TemporaryFolder folder;
    auto job = MNPNGExportControllerJob::create();
    // Without a final location a job is not writeable, and it is not a duplicate either: two unset
    // locations would not be a conflict.
    EXPECT_FALSE(job->checkIfURLToFinallySaveToIsWriteable());
    EXPECT_FALSE(job->urlToFinallySaveToIsDuplicateInAllJobs({job}));
    job->setUrlToFinallySaveTo(folder.file("new.png"));
    EXPECT_TRUE(job->checkIfURLToFinallySaveToIsWriteable());
    // The check may not leave a file behind at a path where there was none.
    EXPECT_FALSE(fs::exists(folder.file("new.png")));
    writeBytes(folder.file("new.png"), "x");
    EXPECT_TRUE(job->checkIfURLToFinallySaveToIsWriteable());
    // The folder has to exist already; a path below a missing folder does not count as writeable.
    job->setUrlToFinallySaveTo(folder.file("no-such-folder/new.png"));
    EXPECT_FALSE(job->checkIfURLToFinallySaveToIsWriteable());

    auto other = MNJPGExportControllerJob::create();
    job->setUrlToFinallySaveTo(folder.file("same"));
    // The list may contain the job itself, which must not count as its own duplicate.
    EXPECT_FALSE(job->urlToFinallySaveToIsDuplicateInAllJobs({job}));
    other->setUrlToFinallySaveTo(folder.file("same"));
    // Jobs of different types conflict as well, since the comparison is about the path and not the
    // format.
    EXPECT_TRUE(job->urlToFinallySaveToIsDuplicateInAllJobs({job, other}));
    other->setUrlToFinallySaveTo(folder.file("other"));
    EXPECT_FALSE(job->urlToFinallySaveToIsDuplicateInAllJobs({job, other}));
}

TEST(ExportJob, AResultThatCannotBeWrittenCompletesWithTheWriteError)
{
    auto document = sceneDocument(platform::Size(40, 30));
    auto job = MNPNGExportControllerJob::create();
    // A folder where the file should go.
    fs::create_directories(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    const RunResult result = exportJob(document, job);
    // Removed before the first ASSERT, because a failing ASSERT leaves the test at once and would
    // keep the folder on disk.
    fs::remove_all(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->domain, "Export");
    EXPECT_EQ(result.error->code, MNExportController::kWriteError);
    EXPECT_FALSE(result.error->recoverySuggestion.empty());
    document->teardown();
}

TEST(ExportJob, DescriptionsAndNumbersForTheUser)
{
    struct Case {
        double value;
        std::int64_t digits;
        const char* text;
    };
    // The number is rounded to the given digits and loses its trailing zeros: 1.256 becomes 1.26
    // and 0.5 stays 0.5. Zeros before the decimal point must stay, so 100 is not shortened, and
    // -0.001 rounds to 0 without a minus sign.
    for (const Case& c : {Case{2, 2, "2"}, Case{1.256, 2, "1.26"}, Case{0.5, 2, "0.5"}, Case{1.25, 0, "1"}, Case{-0.001, 2, "0"},
                          Case{100, 2, "100"}})
        EXPECT_EQ(MNBaseExportControllerJob::convertFloatToStringForInfoDictionaryWithFractionDigits(c.value, c.digits), c.text)
            << c.value;

    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(platform::Size(500, 300));
    auto job = MNJPGExportControllerJob::create();
    job->setZoomFactor(2);
    job->setDpi(144);
    // The size is the canvas size times the zoom, 500x300 at 2 giving 1000x600. The resolution of
    // 144 neither changes it nor appears in the text.
    EXPECT_EQ(job->infoStringForUserDisplayForDocument(*document), "Anti-Aliasing: 1x, Quality: 80%, Size: 1000x600, Zoom: 2");
    EXPECT_EQ(MNBaseExportControllerJob::create()->infoStringForUserDisplayForDocument(*document), "");
    document->teardown();
}

TEST(ExportJob, TheBaseOffersThreeEditorsForOneCanvasAndFourForTwo)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto base = MNBaseExportControllerJob::create();
    auto pdf = MNPDFExportControllerJob::create();
    // Reduces a list of editors to the keys they edit, in display order. It dereferences without a
    // check, so each editor has to be a dictionary with a ValueTargetKey string.
    auto keys = [](const platform::ValueArray& editors) {
        std::vector<std::string> out;
        for (const auto& editor : editors)
            out.push_back(*editor.asDictionary()->at("ValueTargetKey").asString());
        return out;
    };
    EXPECT_EQ(keys(base->propertyEditorDictionariesForDocument(*document)),
              (std::vector<std::string>{"showBackgroundObjects", "backgroundColorMode", "platformCustomBackgroundColor"}));
    auto second = addCanvas(document, platform::Size(10, 10));
    // The fourth editor is the canvas choice, which makes sense only with more than one canvas. It
    // comes last, and the calls to back() below rely on that.
    EXPECT_EQ(keys(base->propertyEditorDictionariesForDocument(*document)).size(), 4u);
    EXPECT_EQ(keys(pdf->propertyEditorDictionariesForDocument(*document)),
              (std::vector<std::string>{"zoomFactor", "dpi", "showBackgroundObjects", "backgroundColorMode",
                                        "platformCustomBackgroundColor", "objectContainerIdentifiersToExport"}));

    // The canvas choice of a job that exports several canvases starts with all of them.
    const auto canvases = *pdf->propertyEditorDictionariesForDocument(*document).back().asDictionary();
    // The dictionary was copied out because the editor list is a temporary that ends with its
    // statement. The titles and lists here refer into that copy.
    const auto& titles = *canvases.at("PopUpMenuTitles").asArray();
    const auto& lists = *canvases.at("PopUpMenuRepresentedObjects").asArray();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(*titles[0].asString(), "All Canvases");
    // Titles and represented objects run in parallel. Entry 0 holds the identifiers of both
    // canvases, and each later entry holds a list with one canvas, so index 2 is the second.
    EXPECT_EQ(lists[0].asArray()->size(), 2u);
    EXPECT_EQ(*lists[2].asArray()->at(0).asString(), second->uniqueIdentifier());
    const auto baseChoice = *base->propertyEditorDictionariesForDocument(*document).back().asDictionary();
    // The base job exports a single canvas, so its menu has one title per canvas and no entry for
    // all of them.
    EXPECT_EQ(baseChoice.at("PopUpMenuTitles").asArray()->size(), 2u);

    // Every key an editor names is a key of the job.
    auto png = MNPNGExportControllerJob::create();
    for (const auto& job : {std::static_pointer_cast<MNBaseExportControllerJob>(png),
                            std::static_pointer_cast<MNBaseExportControllerJob>(pdf),
                            std::static_pointer_cast<MNBaseExportControllerJob>(MNJPGExportControllerJob::create())})
        for (const auto& editor : job->propertyEditorDictionariesForDocument(*document)) {
            const auto& d = *editor.asDictionary();
            EXPECT_TRUE(job->respondsToKey(*d.at("ValueTargetKey").asString())) << *d.at("ValueTargetKey").asString();
            // The enabling key is optional, but where it is present it too must be a key the job
            // answers to.
            if (auto enabled = d.find("ValueEnabledKey"); enabled != d.end()) {
                EXPECT_TRUE(job->respondsToKey(*enabled->second.asString()));
            }
        }
    // Editors set values by key, so the generic array of values has to be converted into the job's
    // vector of strings.
    EXPECT_TRUE(png->setValueForKey(platform::Value(std::vector<platform::Value>{platform::Value(second->uniqueIdentifier())}),
                                    "objectContainerIdentifiersToExport"));
    EXPECT_EQ(png->objectContainerIdentifiersToExport(), std::vector<std::string>{second->uniqueIdentifier()});
    EXPECT_TRUE(pdf->setValueForKey(platform::Value(300.0), "dpi"));
    // The scale is the resolution relative to 72 points per inch: 300 / 72 is about 4.17.
    EXPECT_DOUBLE_EQ(pdf->imageScaleFactor(), 300.0 / 72);
    EXPECT_EQ(pdf->valueForKey("dpi").toDouble(), 300.0);
    document->teardown();
}

TEST(ExportJob, ControlOptionAndCommandHeldTogetherGiveAnXRayCompositor)
{
    auto document = sceneDocument(platform::Size(40, 30));
    auto canvas = document->primaryObjectsContainer();
    struct Case {
        std::uint64_t flags;
        std::int32_t mode;
    };
    // 0x1C0000 is the sum of the three modifier bits 0x40000, 0x80000 and 0x100000. Two of them
    // are not enough, while the additional bit 0x20000 does no harm, so the job has to test the
    // mask and not compare for equality.
    for (const Case& c : {Case{0, 0}, Case{0x40000 | 0x80000, 0}, Case{0x80000 | 0x100000, 0}, Case{0x1C0000, 2},
                          Case{0x1C0000 | 0x20000, 2}}) {
        auto job = MNPNGExportControllerJob::create();
        // Has to precede the creation of the compositor, which picks its rendering mode from these
        // flags.
        job->setModifierFlagsAtExecutionStart(c.flags);
        auto compositor = job->createCompositorForObjectsContainer(canvas);
        EXPECT_EQ(compositor->renderingMode(), c.mode) << c.flags;
        // The job drives the compositor itself, so automatic rebuilding on canvas or property
        // changes is switched off.
        EXPECT_FALSE(compositor->automaticallyRebuildForObjectsContainerChanges());
        EXPECT_FALSE(compositor->automaticallyRebuildForChangedRenderingProperties());
        EXPECT_EQ(compositor->optimizationMode(), 2);
        // The flatness is checked after this separate step, which a caller runs on the compositor
        // before the export.
        job->prepareCompositorForExecution(*compositor);
        EXPECT_EQ(compositor->flatnessToUseWhenFlatteningPaths(), 0.025);
        compositor->teardown();
    }
    document->teardown();
}

TEST(ExportJob, OnlyTheEnabledLabelsAreExported)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto label = canvas->availableLabels().at(0);
    auto job = MNPNGExportControllerJob::create();
    job->setEnabledLabelsIdentifiers(std::set<std::string>{label->uniqueIdentifier()});
    // Creating the compositor has a side effect on the canvas: it sets the visible labels there.
    // That is all the test needs, so the compositor is torn down at once, and the label choice
    // outlasts it.
    job->createCompositorForObjectsContainer(canvas)->teardown();
    ASSERT_TRUE(canvas->visibleLabelsOfObjects());
    EXPECT_EQ(*canvas->visibleLabelsOfObjects(), MNObjectsContainer::LabelSet{label});
    // nullopt means no restriction. The next compositor must clear the earlier choice on the
    // canvas, or the old label filter would stay in force.
    job->setEnabledLabelsIdentifiers(std::nullopt);
    job->createCompositorForObjectsContainer(canvas)->teardown();
    EXPECT_FALSE(canvas->visibleLabelsOfObjects());
    document->teardown();
}

// A render-progress message that arrives after the execution has ended reaches nobody.
TEST(ExportJob, ProgressAfterTheExecutionHasEndedIsDropped)
{
    auto document = sceneDocument(platform::Size(40, 30));
    auto job = MNPNGExportControllerJob::create();
    int reports = 0;
    // This compositor takes no part in the export below. It is just the sender that the late
    // message needs as an argument.
    std::shared_ptr<MNCompositor> compositor = job->createCompositorForObjectsContainer(document->primaryObjectsContainer());
    bool done = false;
    job->executeWithDocumentWithProgressBlockWithCompletionBlock(
        document, [&](double, const std::optional<std::string>&) { ++reports; }, [&](const auto&) { done = true; });
    // The execution completes before the call returns, so the flag can be checked without running
    // the main loop.
    ASSERT_TRUE(done);
    const int during = reports;
    EXPECT_GE(during, 2);
    // Calls the job directly, as a compositor would. The count must stay the same, which requires
    // the job to let go of the progress block at the end; here the block refers to a local
    // variable of its caller.
    job->compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(*compositor, 1, 2);
    EXPECT_EQ(reports, during);
    compositor->teardown();
    // Lets work still queued on the main loop finish before the result file and the document go
    // away.
    platform::RunLoop::main().runUntilIdle();
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    document->teardown();
}

} // namespace
