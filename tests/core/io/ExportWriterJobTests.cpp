// The SVG, layered PSD and PNG-per-layer jobs as document objects: their settings and what they
// tell their delegates, archives inside documents, copies, descriptions and editors, and one
// default job per mode.

#include "ExportTestSupport.h"

#include "core/io/MNBaseExportControllerJobDelegate.h"
#include "core/io/MNExportControllerJobContainer.h"
#include "core/io/MNPNGLayersExportControllerJob.h"
#include "core/io/MNPSDExportControllerJob.h"
#include "core/io/MNSVGExportControllerJob.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <gtest/gtest.h>

using namespace exporttest;
using JobList = MNExportControllerJobContainer::JobList;

namespace {

// Counts the change notices a job sends, so a test can set a value and tell one notice from none
// or two. The test keeps its own shared pointer to read the count afterwards.
class Recorder : public MNBaseExportControllerJobDelegate {
public:
    void exportControllerJobDidChangePropertiesAffectingCompositor(MNBaseExportControllerJob&) override { ++changes; }
    int changes = 0;
};

// One key and the value to set through it. The value must differ from what the job holds at that
// moment, or the first set would send no notice and the count of one would fail.
struct Setting {
    const char* key;
    double value;
};

// The make function gives a new job on each call, so settings made in one test never reach
// another.
struct JobCase {
    const char* name;
    std::function<std::shared_ptr<MNBaseExportControllerJob>()> make;
    std::vector<Setting> settings;
    // Null for the job whose result is a folder. It must be tested before it is turned into a
    // std::string.
    const char* extension;
};

std::vector<JobCase> jobCases()
{
    // Order matters for SVG: an image scale of 3 already means 216 dpi, so the following 144 is a
    // real change and leaves the scale at 2.
    return {
        {"SVG", [] { return MNSVGExportControllerJob::create(); }, {{"zoomFactor", 2.5}, {"imageScaleFactor", 3}, {"dpi", 144}}, "svg"},
        {"PSD", [] { return MNPSDExportControllerJob::create(); }, {{"zoomFactor", 1.5}, {"additionalContentScaleFactor", 3}}, "psd"},
        {"PNG layers", [] { return MNPNGLayersExportControllerJob::create(); },
         {{"zoomFactor", 0.5}, {"additionalContentScaleFactor", 2}},
         nullptr},
    };
}

// Sends the document through its archived bytes and back. The answer is null when either step
// fails or the root object is no MNDocument, so callers assert on it before use.
std::shared_ptr<MNDocument> reopen(const std::shared_ptr<MNDocument>& document)
{
    auto bytes = MNDocument::archiveDocumentReportingError(document);
    EXPECT_TRUE(bytes);
    // EXPECT_TRUE only records a failure and goes on, so this return keeps the empty result from
    // being dereferenced below.
    if (!bytes)
        return nullptr;
    auto read = MNDocument::readDocumentWithData(*bytes);
    EXPECT_TRUE(read);
    return read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
}

} // namespace

TEST(ExportWriterJob, EverySetterTellsTheDelegatesOncePerChange)
{
    for (const JobCase& c : jobCases()) {
        SCOPED_TRACE(c.name);
        auto job = c.make();
        auto recorder = std::make_shared<Recorder>();
        job->addDelegate(recorder);
        for (const Setting& setting : c.settings) {
            SCOPED_TRACE(setting.key);
            // The recorder stays attached for all settings of the job, so the count starts again
            // for each one.
            recorder->changes = 0;
            job->setValueForKey(platform::Value(setting.value), setting.key);
            EXPECT_EQ(job->valueForKey(setting.key).doubleValue(), setting.value);
            EXPECT_EQ(recorder->changes, 1);
            job->setValueForKey(platform::Value(setting.value), setting.key);
            EXPECT_EQ(recorder->changes, 1) << "an equal value changes nothing";
        }
    }
    // The SVG job's dpi is its image scale seen in dots per inch.
    auto svg = MNSVGExportControllerJob::create();
    // 216 / 72 = 3, and in the other direction 72 * 1/3 = 24, which is compared without a
    // tolerance.
    svg->setDpi(216);
    EXPECT_DOUBLE_EQ(svg->imageScaleFactor(), 3);
    svg->setImageScaleFactor(1.0 / 3.0);
    EXPECT_EQ(svg->dpi(), 24);
}

TEST(ExportWriterJob, JobsComeBackWithTheDocumentAndCopiesAreIndependent)
{
    auto document = sceneDocument();
    JobList jobs;
    for (const JobCase& c : jobCases()) {
        auto job = c.make();
        for (const Setting& setting : c.settings)
            job->setValueForKey(platform::Value(setting.value), setting.key);
        // These two are not in the settings table, so they are set here for all three jobs alike.
        job->setBackgroundColorMode(0);
        job->setShowBackgroundObjects(false);
        jobs.push_back(job);
    }
    // The mode number becomes part of the dictionary key: jobs set for mode 0 are read back under
    // "Mode_0".
    document->exportControllerJobContainer()->setJobsForMode(jobs, 0);
    auto read = reopen(document);
    ASSERT_TRUE(read);
    const auto& batch = read->exportControllerJobContainer()->modeToJobDictionary().at("Mode_0");
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(batch.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i]->className());
        EXPECT_EQ(batch[i]->className(), jobs[i]->className());
        EXPECT_TRUE(batch[i]->isEqual(*jobs[i]));

        auto copy = platform::copyAs<MNBaseExportControllerJob>(std::static_pointer_cast<platform::Object>(jobs[i]));
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->isEqual(*jobs[i]));
        // A copy that kept the temporary location would write its result over that of the
        // original.
        EXPECT_NE(copy->temporaryURLToSaveExecuteWithDocumentResultTo(), jobs[i]->temporaryURLToSaveExecuteWithDocumentResultTo());
        // No case uses a zoom of 7, so finding it in the original would mean that both share their
        // state.
        copy->setValueForKey(platform::Value(7.0), "zoomFactor");
        EXPECT_NE(jobs[i]->valueForKey("zoomFactor").doubleValue(), 7.0);
        EXPECT_FALSE(copy->isEqual(*jobs[i]));
    }
    document->teardown();
    read->teardown();
}

TEST(ExportWriterJob, NamesExtensionsDescriptionsAndEditors)
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto document = sceneDocument(platform::Size(300, 200));
    const std::vector<std::pair<std::int32_t, std::string>> modes = {
        {MNExportController::kModeSVG, "MNSVGExportControllerJob"},
        {MNExportController::kModePSD, "MNPSDExportControllerJob"},
        {MNExportController::kModePNGLayers, "MNPNGLayersExportControllerJob"}};
    for (const auto& [mode, className] : modes) {
        const auto jobs = MNExportController::defaultJobsForMode(mode);
        ASSERT_TRUE(jobs && jobs->size() == 1) << mode;
        EXPECT_EQ(jobs->front()->className(), className);
    }
    // The order is that of the names below, and the branch on i == 0 further down counts on SVG
    // being first.
    const JobCase cases[] = {jobCases()[0], jobCases()[1], jobCases()[2]};
    const std::vector<std::string> names = {"SVG", "Layered PSD", "PNG per Layer"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        auto job = cases[i].make();
        EXPECT_EQ(job->jobDisplayName(), names[i]);
        EXPECT_EQ(job->resultPathExtension(), cases[i].extension ? std::optional<std::string>(cases[i].extension) : std::nullopt);
        job->setValueForKey(platform::Value(1.5), "zoomFactor");
        const auto info = job->infoDictionaryForUserDisplayForDocument(*document);
        // The canvas of 300 x 200 at the zoom of 1.5 set above: 300 * 1.5 = 450 and 200 * 1.5 =
        // 300.
        EXPECT_EQ(info.at("Size").stringValue(), "450x300");
        EXPECT_EQ(info.at("Zoom").stringValue(), "1.5");
        const auto editors = job->propertyEditorDictionariesForDocument(*document);
        // Stops the test before editors[0] and editors[1] are read from a list that is too short.
        ASSERT_GE(editors.size(), 2u);
        const auto& zoom = *editors[0].asDictionary();
        EXPECT_EQ(zoom.at(Keys::kValueTargetKey).stringValue(), "zoomFactor");
        EXPECT_EQ(zoom.at(Keys::kMaxValue).doubleValue(), 100);
        const auto& second = *editors[1].asDictionary();
        // Every editor's key resolves on the job.
        for (const auto& editor : editors)
            if (auto key = editor.asDictionary()->find(Keys::kValueTargetKey); key != editor.asDictionary()->end()) {
                EXPECT_TRUE(job->respondsToKey(key->second.stringValue())) << key->second.stringValue();
            }
        if (i == 0) {
            EXPECT_EQ(second.at(Keys::kValueTargetKey).stringValue(), "dpi");
            // Only the zoom was changed, so the image resolution, like the anti-aliasing of the
            // other jobs, still shows its default.
            EXPECT_EQ(info.at("Image Resolution").stringValue(), "100%");
        } else {
            EXPECT_EQ(second.at(Keys::kValueTargetKey).stringValue(), "additionalContentScaleFactor");
            EXPECT_EQ(second.at(Keys::kPopUpMenuTitles), (platform::ValueArray{"1x", "2x", "3x", "4x"}));
            EXPECT_EQ(info.at("Anti-Aliasing").stringValue(), "1x");
        }
    }
    document->teardown();
}
