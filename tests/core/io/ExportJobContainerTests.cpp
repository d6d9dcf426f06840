// The per-document store of export jobs: default jobs per mode, copies, and the archive inside
// documents, including damaged and newer documents.

#include "ExportTestSupport.h"

#include "core/io/MNEPSExportControllerJob.h"
#include "core/io/MNExportControllerJobContainer.h"
#include "core/io/MNHEIFExportControllerJob.h"
#include "core/io/MNJPGExportControllerJob.h"
#include "core/io/MNPDFExportControllerJob.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNPNGLayersExportControllerJob.h"
#include "core/io/MNPSDExportControllerJob.h"
#include "core/io/MNSVGExportControllerJob.h"

#include "core/model/MNDocumentUnarchiver.h"

#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include "support/SourceTree.h"

using namespace exporttest;
using JobList = MNExportControllerJobContainer::JobList;

namespace {

// Checks the store of export jobs that a document carries: which lists it makes by itself, how it
// is copied, and what is left after writing and reading. One path goes through whole documents,
// saved and opened again; the other archives a container or a job alone, as the fuzz seeds do.
// Helper classes write maps and classes that the real container would not produce, which then pass
// through the ordinary reading code. The file names given by seedContainers() and those compared
// in the replay test have to agree.
std::shared_ptr<MNDocument> reopen(const std::shared_ptr<MNDocument>& document, std::optional<platform::Error>* error = nullptr)
{
    auto bytes = MNDocument::archiveDocumentReportingError(document);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().description());
    auto read = MNDocument::readDocumentWithData(*bytes);
    if (!read) {
        if (error)
            *error = read.error();
        return nullptr;
    }
    return std::dynamic_pointer_cast<MNDocument>(*read);
}

// A container as another build or a damaged file writes it: the map it is given.
class ContainerWriter : public MNExportControllerJobContainer {
public:
    platform::Value map;
    // Writes the given value in place of the real map under the key the container reads, so a test
    // can put text, nothing or a broken map there. The class info is not overridden, so reading
    // meets an ordinary container and takes the normal path.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { coder.encodeObject(map, "modeToJobDictionary"); }
};

// An object of a class this build does not have.
class ForeignObject : public platform::Object {
public:
    explicit ForeignObject(const platform::ClassInfo& info) : m_info(info) {}
    const platform::ClassInfo& objectClass() const override { return m_info; }

private:
    // Held by reference: the class info has to outlive the object, which foreign() ensures by
    // keeping it in a static map.
    const platform::ClassInfo& m_info;
};

platform::Value foreign(const char* name, const platform::ClassInfo* superclass)
{
    // One class info per name, kept until the process ends. The map owns it through a pointer, so
    // its address stays the same as more names are added. The superclass counts on the first call
    // for a name; a later call with another one gets the class already built.
    static std::map<std::string, std::unique_ptr<platform::ClassInfo>> infos;
    auto& info = infos[name];
    if (!info) {
        platform::ClassDefinition d;
        d.name = name;
        d.superclass = superclass;
        d.supportsSecureCoding = true;
        info = std::make_unique<platform::ClassInfo>(std::move(d));
    }
    return platform::Value(std::shared_ptr<platform::Object>(std::make_shared<ForeignObject>(*info)));
}

// Saves a document whose container writes `map`, and opens it again.
platform::Result<std::shared_ptr<platform::Object>> documentWithContainerMap(const platform::Value& map)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto writer = std::make_shared<ContainerWriter>();
    writer->map = map;
    document->setExportControllerJobContainer(writer);
    auto bytes = MNDocument::archiveDocumentReportingError(document);
    document->teardown();
    EXPECT_TRUE(bytes);
    return MNDocument::readDocumentWithData(*bytes);
}

TEST(ExportJobContainer, DefaultJobsAreMadeOnceAndStoredUnderTheModesKey)
{
    auto container = MNExportControllerJobContainer::create();
    // With false the lookup has no side effect: an absent mode gives none and the map stays empty.
    EXPECT_FALSE(container->jobsForModeAndCreateDefaultIfNoneExists(10, false));
    EXPECT_TRUE(container->modeToJobDictionary().empty());

    const auto png = container->jobsForModeAndCreateDefaultIfNoneExists(10, true);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->size(), 1u);
    EXPECT_EQ(png->front()->className(), "MNPNGExportControllerJob");
    ASSERT_EQ(container->modeToJobDictionary().count("Mode_10"), 1u);
    // The lists compare by job pointer, so equality shows that the second call returned the stored
    // job and did not build another.
    EXPECT_EQ(container->jobsForModeAndCreateDefaultIfNoneExists(10, true), png);
    EXPECT_EQ(container->jobsForModeAndCreateDefaultIfNoneExists(10, false), png);

    const auto batch = container->jobsForModeAndCreateDefaultIfNoneExists(0, true);
    ASSERT_TRUE(batch);
    // Mode 0 has an empty default list. It is stored all the same, so an entry without jobs
    // differs from no entry.
    EXPECT_TRUE(batch->empty());
    EXPECT_EQ(container->modeToJobDictionary().count("Mode_0"), 1u);

    // An unknown mode has no default to create, and the failed request must not leave an empty
    // entry behind.
    EXPECT_FALSE(container->jobsForModeAndCreateDefaultIfNoneExists(77, true));
    EXPECT_EQ(container->modeToJobDictionary().count("Mode_77"), 0u);

    // The SVG mode has its job once its class exists; until then nothing is stored for it.
    const auto svg = container->jobsForModeAndCreateDefaultIfNoneExists(30, true);
    if (platform::ClassRegistry::shared().classNamed("MNSVGExportControllerJob")) {
        ASSERT_TRUE(svg);
        EXPECT_EQ(svg->front()->className(), "MNSVGExportControllerJob");
        EXPECT_EQ(container->modeToJobDictionary().count("Mode_30"), 1u);
    } else {
        EXPECT_FALSE(svg);
        EXPECT_EQ(container->modeToJobDictionary().count("Mode_30"), 0u);
    }

    // An empty stored list of a format mode is given the default job; none removes the entry.
    container->setJobsForMode(JobList(), 20);
    const auto pdf = container->jobsForModeAndCreateDefaultIfNoneExists(20, true);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->size(), 1u);
    container->setJobsForMode(std::nullopt, 20);
    EXPECT_EQ(container->modeToJobDictionary().count("Mode_20"), 0u);

    struct KeyCase {
        const char* key;
        std::optional<std::int32_t> mode;
    };
    // A key counts if it is exactly how the number would be written. Mode_010 would parse to 10,
    // but the key of mode 10 is Mode_10, so accepting both would give one mode two entries.
    // Mode_-3 passes, as the number need not be a known mode, while 99999999999 does not fit 32
    // bits, whose largest signed value is 2147483647.
    for (const KeyCase& c : {KeyCase{"Mode_10", 10}, KeyCase{"Mode_-3", -3}, KeyCase{"Mode_010", std::nullopt},
                             KeyCase{"Mode_", std::nullopt}, KeyCase{"Mode_1x", std::nullopt}, KeyCase{"mode_10", std::nullopt},
                             KeyCase{"Mode_99999999999", std::nullopt}, KeyCase{"Mode_+1", std::nullopt}})
        EXPECT_EQ(MNExportControllerJobContainer::modeForKey(c.key), c.mode) << c.key;
}

TEST(ExportJobContainer, ACopyHoldsIndependentCopiesOfTheJobs)
{
    auto container = MNExportControllerJobContainer::create();
    auto png = MNPNGExportControllerJob::create();
    png->setZoomFactor(3);
    auto pdf = MNPDFExportControllerJob::create();
    container->setJobsForMode(JobList{png, pdf}, 0);
    auto copy = platform::copyAs<MNExportControllerJobContainer>(container);
    ASSERT_TRUE(copy);
    const auto& jobs = copy->modeToJobDictionary().at("Mode_0");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_NE(jobs[0], png);
    EXPECT_TRUE(jobs[0]->isEqual(*png));
    EXPECT_TRUE(jobs[1]->isEqual(*pdf));
    // The temporary file belongs to the job object and is no part of equality. If a copy kept the
    // path, two jobs would write their results over each other.
    EXPECT_NE(jobs[0]->temporaryURLToSaveExecuteWithDocumentResultTo(), png->temporaryURLToSaveExecuteWithDocumentResultTo());
    std::static_pointer_cast<MNPNGExportControllerJob>(jobs[0])->setZoomFactor(9);
    EXPECT_EQ(png->zoomFactor(), 3);

    // A copied document carries copies too.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->exportControllerJobContainer()->setJobsForMode(JobList{png}, 10);
    auto documentCopy = document->copyWithZoneKeepingObjectsContainerUniqueIdentifiers();
    // A reference into the copied document's container, which is why both documents are torn down
    // after the last check.
    const auto& copied = documentCopy->exportControllerJobContainer()->modeToJobDictionary().at("Mode_10");
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_NE(copied[0], png);
    EXPECT_TRUE(copied[0]->isEqual(*png));
    document->teardown();
    documentCopy->teardown();
}

TEST(ExportJobContainer, JobsOfEveryFormatComeBackWithTheDocument)
{
    auto document = sceneDocument();
    auto second = addCanvas(document, platform::Size(100, 80));
    auto container = document->exportControllerJobContainer();
    auto png = MNPNGExportControllerJob::create();
    png->setZoomFactor(2);
    png->setDpi(300);
    png->setAntiAliasingFactor(0);
    png->setUrlToFinallySaveTo("/tmp/exports/Logo.png");
    auto jpg = MNJPGExportControllerJob::create();
    jpg->setCompression(0.5);
    jpg->setBackgroundColorMode(2);
    jpg->setPlatformCustomBackgroundColor(platform::Color::rgb(0, 0.5, 1, 1));
    auto heif = MNHEIFExportControllerJob::create();
    heif->setAntiAliasingFactor(3);
    auto pdf = MNPDFExportControllerJob::create();
    pdf->setObjectContainerIdentifiersToExport(std::vector<std::string>{second->uniqueIdentifier()});
    pdf->setDpi(300);
    auto eps = MNEPSExportControllerJob::create();
    eps->setShowBackgroundObjects(false);
    eps->setZoomFactor(0.5);
    container->setJobsForMode(JobList{png, jpg, heif, pdf, eps, MNBaseExportControllerJob::create()}, 0);
    // The same PNG job goes into a second mode, to see below whether the archive keeps it as one
    // object or splits it in two.
    container->setJobsForMode(JobList{png}, 10);

    auto read = reopen(document);
    ASSERT_TRUE(read);
    const auto& map = read->exportControllerJobContainer()->modeToJobDictionary();
    ASSERT_EQ(map.size(), 2u);
    const auto& batch = map.at("Mode_0");
    ASSERT_EQ(batch.size(), 6u);
    // The base job is left out here; it sits at index 5 and is checked by its class alone.
    const JobList originals{png, jpg, heif, pdf, eps};
    for (std::size_t i = 0; i < originals.size(); ++i)
        EXPECT_TRUE(batch[i]->isEqual(*originals[i])) << originals[i]->className();
    EXPECT_EQ(batch[5]->className(), "MNBaseExportControllerJob");
    // One job listed in two modes is one job after reading, as before.
    EXPECT_EQ(map.at("Mode_10").at(0), batch[0]);

    // The canvas chosen finds its canvas in the reopened document.
    EXPECT_EQ(batch[3]->objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(*read, false)->size(),
              platform::Size(100, 80));
    document->teardown();
    read->teardown();
}

TEST(ExportJobContainer, JobKeysAreWrittenInTheirOrder)
{
    auto job = MNJPGExportControllerJob::create();
    job->setUrlToFinallySaveTo("/tmp/a.jpg");
    job->setEnabledLabelsIdentifiers(std::set<std::string>{"L"});
    job->setObjectContainerIdentifiersToExport(std::vector<std::string>{"C"});
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(job)));
    ASSERT_TRUE(bytes);
    // Decoding the job would hide the order, so the raw property list is searched. It is a flat
    // table of objects, in which the job is the dictionary that has a zoomFactor key.
    auto list = platform::BinaryPropertyList::read(*bytes);
    ASSERT_TRUE(list);
    std::vector<std::string> keys;
    for (const auto& object : list->objects) {
        if (object.type != platform::PropertyListObject::Type::Dictionary)
            continue;
        std::vector<std::string> these;
        // A dictionary keeps its references in one row, first the keys and then the values. With
        // 13 entries, the 12 settings and $class, references 0 to 12 are keys and 13 to 25 are
        // values, so the loop stops at the entry count.
        for (std::size_t i = 0; i < object.dictionaryCount(); ++i)
            these.push_back(list->objects[object.references[i]].text);
        if (std::find(these.begin(), these.end(), "zoomFactor") != these.end())
            keys = these;
    }
    std::erase(keys, "$class");
    EXPECT_EQ(keys, (std::vector<std::string>{"urlToFinallySaveTo", "previewZoomFactor", "previewBackgroundMode",
                                              "backgroundColorMode", "showBackgroundObjects", "enabledLabelIdentifiers",
                                              "objectContainerIdentifiersToExport", "platformCustomBackgroundColor_ColorString",
                                              "zoomFactor", "dpi", "antiAliasingFactor", "compression"}));
}

TEST(ExportJobContainer, DamagedAndNewerDocumentsOpenWithWhatCanBeRead)
{
    // Builds a new job at each call, marked by a zoom factor of 4, so the loop below can tell that
    // a surviving job was read with its settings.
    auto png = [] {
        auto job = MNPNGExportControllerJob::create();
        job->setZoomFactor(4);
        return platform::Value(std::shared_ptr<platform::Object>(job));
    };
    // A class name this build lacks, but with the base job as superclass. With that ancestry the
    // single job is dropped and the document still opens; the intruders at the end of this test
    // lack it and cost the whole document.
    const platform::Value futureJob = foreign("MNFutureExportControllerJob", &MNBaseExportControllerJob::classInfo());
    struct Case {
        const char* name;
        platform::Value map;
        std::map<std::string, std::size_t> expected; // key -> jobs read
    };
    const Case cases[] = {
        {"keys that name no mode",
         platform::ValueDictionary{{"Mode_x", platform::ValueArray{png()}}, {"Mode_010", platform::ValueArray{png()}},
                                   {"Mode_10", platform::ValueArray{png()}}},
         {{"Mode_10", 1}}},
        {"values that are no list",
         platform::ValueDictionary{{"Mode_10", platform::Value("text")},
                                   {"Mode_11", platform::ValueDictionary{{"a", platform::ValueArray{png()}}}},
                                   {"Mode_20", platform::ValueArray{}}},
         {{"Mode_20", 0}}},
        {"list entries that are no jobs",
         platform::ValueDictionary{{"Mode_0", platform::ValueArray{png(), platform::Value("text"), platform::Value(), png()}}},
         {{"Mode_0", 2}}},
        {"a job of a format of a newer build",
         platform::ValueDictionary{{"Mode_0", platform::ValueArray{futureJob, png()}}, {"Mode_60", platform::ValueArray{futureJob}}},
         {{"Mode_0", 1}, {"Mode_60", 0}}},
        {"no map", platform::Value("text"), {}},
        {"nothing", platform::Value(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = documentWithContainerMap(c.map);
        ASSERT_TRUE(read) << read.error().description();
        auto document = std::dynamic_pointer_cast<MNDocument>(*read);
        ASSERT_TRUE(document && document->exportControllerJobContainer());
        std::map<std::string, std::size_t> got;
        for (const auto& [key, jobs] : document->exportControllerJobContainer()->modeToJobDictionary()) {
            got[key] = jobs.size();
            for (const auto& job : jobs)
                EXPECT_EQ(std::static_pointer_cast<MNPNGExportControllerJob>(job)->zoomFactor(), 4);
        }
        // Compares keys as well as counts, since the cases differ in what becomes of the key. A
        // value that is no list loses its entry, while a list whose jobs are unreadable stays with
        // 0 jobs: Mode_60 holds one future job and comes back as 0. In the mixed list of job,
        // text, null and job, 2 remain.
        EXPECT_EQ(got, c.expected);
        document->teardown();
    }

    // A class that is no job at all in the job map makes the document unreadable, with an
    // error, as anywhere else in a document.
    for (const platform::Value& intruder :
         {foreign("MNMysteryObject", &platform::Object::classInfo()),
          platform::Value(std::shared_ptr<platform::Object>(MNDocument::create()))}) {
        // One intruder has an unknown class directly under the root class, the other is a
        // document, a class this build does have. Both sit under a valid key in a proper list, yet
        // neither is simply skipped like the text entry above.
        auto read = documentWithContainerMap(platform::ValueDictionary{{"Mode_10", platform::ValueArray{intruder}}});
        ASSERT_FALSE(read);
        EXPECT_FALSE(read.error().localizedDescription.empty());
    }
}

// Reads bytes the way the fuzz target does: a container as the root, class names as documents
// map them.
std::shared_ptr<MNExportControllerJobContainer> readContainerArchive(const platform::ValueData& bytes)
{
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNExportControllerJobContainer"},
                                                            MNDocumentUnarchiver::create());
    // Bad bytes end as null and not as a failed check, for the caller decides whether a file has
    // to be readable.
    return read ? read->objectAs<MNExportControllerJobContainer>() : nullptr;
}

// The replay test knows three of these seeds by file name and relies on their contents: 6 jobs
// under Mode_0 in the first, 3 in the last, and the single PNG job that remains of the newer one.
// Changing a list here means changing the counts there and writing the files anew.
std::vector<std::pair<std::string, std::shared_ptr<MNExportControllerJobContainer>>> seedContainers()
{
    auto every = MNExportControllerJobContainer::create();
    auto png = MNPNGExportControllerJob::create();
    png->setUrlToFinallySaveTo("/tmp/seed.png");
    png->setEnabledLabelsIdentifiers(std::set<std::string>{"L", MNBaseExportControllerJob::kNoLabelMarker});
    png->setObjectContainerIdentifiersToExport(std::vector<std::string>{"A", "B"});
    auto jpg = MNJPGExportControllerJob::create();
    jpg->setBackgroundColorMode(2);
    jpg->setPlatformCustomBackgroundColor(platform::Color::rgb(0.1, 0.2, 0.3, 0.5));
    every->setJobsForMode(JobList{png, jpg, MNHEIFExportControllerJob::create(), MNPDFExportControllerJob::create(),
                                  MNEPSExportControllerJob::create(), MNBaseExportControllerJob::create()},
                          0);
    every->setJobsForMode(JobList{png}, 10);
    auto empty = MNExportControllerJobContainer::create();
    auto newer = std::make_shared<ContainerWriter>();
    // Two things here must vanish on reading: the future job and the whole Mode_x entry, whose key
    // holds no number. What is left is one mode with one job.
    newer->map = platform::ValueDictionary{
        {"Mode_0", platform::ValueArray{foreign("MNFutureExportControllerJob", &MNBaseExportControllerJob::classInfo()),
                                        platform::Value(std::shared_ptr<platform::Object>(png))}},
        {"Mode_x", platform::ValueArray{}}};
    // The layered and SVG writers' jobs with settings away from their defaults.
    auto writers = MNExportControllerJobContainer::create();
    auto svg = MNSVGExportControllerJob::create();
    svg->setZoomFactor(2);
    svg->setDpi(300);
    auto psd = MNPSDExportControllerJob::create();
    psd->setAdditionalContentScaleFactor(3);
    psd->setShowBackgroundObjects(false);
    auto layers = MNPNGLayersExportControllerJob::create();
    layers->setZoomFactor(0.5);
    layers->setBackgroundColorMode(0);
    writers->setJobsForMode(JobList{svg, psd, layers}, 0);
    writers->setJobsForMode(JobList{svg}, 30);
    writers->setJobsForMode(JobList{psd}, 40);
    // The layered job appears in mode 0 too, so the replay can check that both lists share one
    // object after reading.
    writers->setJobsForMode(JobList{layers}, 50);
    return {{"every-job.archive", every},
            {"empty.archive", empty},
            {"newer-job.archive", newer},
            {"writer-jobs.archive", writers}};
}

TEST(ExportJobContainer, WriteFuzzSeedsWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_EXPORT_JOB_SEEDS");
    // Skipping without the variable keeps an ordinary test run from writing any seed files.
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_EXPORT_JOB_SEEDS to write the seeds";
    fs::create_directories(folder);
    for (const auto& [name, container] : seedContainers()) {
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(container)));
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(platform::FileSystem::writeFile((fs::path(folder) / name).string(), *bytes));
    }
}

// Every seed and kept crash input of the fuzz target reads without a crash; the seeds read as
// what they hold.
TEST(ExportJobContainer, FuzzSeedsAndCrashInputsReplay)
{
    const fs::path root = fs::path(MONDREL_FIXTURES_DIR) / "export";
    int files = 0;
    // Walks subfolders too. A missing root throws here, so it cannot pass for an empty set of
    // inputs.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // A crash input may come back as null, which is accepted: getting past this call is its
        // test. The seeds named below must give a container.
        auto container = readContainerArchive(readBytes(entry.path().string()));
        if (entry.path().filename() == "every-job.archive") {
            ASSERT_TRUE(container);
            EXPECT_EQ(container->modeToJobDictionary().at("Mode_0").size(), 6u);
        }
        if (entry.path().filename() == "writer-jobs.archive") {
            ASSERT_TRUE(container);
            const auto& batch = container->modeToJobDictionary().at("Mode_0");
            ASSERT_EQ(batch.size(), 3u);
            EXPECT_EQ(batch[0]->className(), "MNSVGExportControllerJob");
            EXPECT_EQ(batch[1]->className(), "MNPSDExportControllerJob");
            EXPECT_EQ(batch[2]->className(), "MNPNGLayersExportControllerJob");
            // Compares pointers: the job listed under modes 0 and 50 was archived as one object
            // and must come back as one.
            EXPECT_EQ(container->modeToJobDictionary().at("Mode_50").at(0), batch[2]);
        }
        if (entry.path().filename() == "newer-job.archive") {
            ASSERT_TRUE(container);
            EXPECT_EQ(container->modeToJobDictionary().size(), 1u);
            EXPECT_EQ(container->modeToJobDictionary().at("Mode_0").size(), 1u);
        }
        if (container)
            container->teardown();
    }
    // Guards against a folder with few or no files, for which the loop would check next to nothing
    // and still pass.
    EXPECT_GE(files, 3);
}

} // namespace
