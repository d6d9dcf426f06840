// The generation entry: requests on a background queue, answers on the main queue, and the
// pipeline kept while the model folder and settings stay the same.

#include "core/ml/generation/MNMLStableDiffusion.h"
#include "platform/foundation/RunLoop.h"
#include "support/ModelFolders.h"
#include "support/TinyModelSet.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Answer {
    std::optional<platform::Image> image;
    std::optional<std::string> title;
    std::optional<std::string> message;
};

class GenerationEntry : public ::testing::Test {
protected:
    fs::path writeSet(const std::string& name, const tinymodels::TinyModelSetOptions& options = {})
    {
        auto written = tinymodels::writeTinyModelSet(m_folders.path(name), options);
        EXPECT_TRUE(written.ok()) << written.error().description();
        return m_folders.path(name);
    }
    // One request, waited for on the main loop; the notices it posted, in order.
    Answer generate(const fs::path& folder, bool neuralEngine = false, bool reduceMemory = false, bool safety = false,
                    std::vector<std::pair<bool, float>>* notices = nullptr)
    {
        std::optional<Answer> answer;
        m_entry->generateImage("a fox", "", folder, 3, 10.0f, 7, neuralEngine, reduceMemory, safety,
            [&, notices](bool loading, float fraction) {
                EXPECT_TRUE(platform::RunLoop::main().isLoopThread());
                EXPECT_FALSE(answer) << "a notice after the completion";
                if (notices)
                    notices->emplace_back(loading, fraction);
            },
            [&](std::optional<platform::Image> image, std::optional<std::string> title, std::optional<std::string> message) {
                EXPECT_TRUE(platform::RunLoop::main().isLoopThread());
                answer = Answer {std::move(image), std::move(title), std::move(message)};
            });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return answer.has_value(); }, 120));
        return answer.value_or(Answer {});
    }

    modeltest::ModelFolders m_folders;
    std::shared_ptr<MNMLStableDiffusion> m_entry = MNMLStableDiffusion::create();
};

TEST_F(GenerationEntry, KeepsThePipelineWhileFolderAndSettingsStayTheSame)
{
    const fs::path set = writeSet("set");
    const Answer first = generate(set);
    ASSERT_TRUE(first.image) << first.title.value_or("");
    EXPECT_FALSE(first.title);
    const auto pipeline = m_entry->pipeline();
    ASSERT_TRUE(pipeline);
    EXPECT_TRUE(generate(set).image);
    EXPECT_EQ(m_entry->pipeline(), pipeline);

    // Other compute units: a new pipeline.
    EXPECT_TRUE(generate(set, true).image);
    const auto rebuilt = m_entry->pipeline();
    EXPECT_NE(rebuilt, pipeline);

    // A folder that makes no pipeline answers with its error and keeps the cached one, which
    // the next request with the old settings uses again.
    tinymodels::TinyModelSetOptions noUnet;
    noUnet.unet = false;
    ::testing::internal::CaptureStdout();
    const Answer failed = generate(writeSet("broken", noUnet), true);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(failed.image);
    ASSERT_TRUE(failed.title);
    EXPECT_NE(failed.title->find("U-Net"), std::string::npos);
    EXPECT_FALSE(failed.message);
    EXPECT_EQ(printed.rfind("Error info: ", 0), 0u) << printed;
    EXPECT_EQ(m_entry->pipeline(), rebuilt);
    EXPECT_TRUE(generate(set, true).image);
    EXPECT_EQ(m_entry->pipeline(), rebuilt);
}

TEST_F(GenerationEntry, ARequestWithoutCompletionDoesNothing)
{
    const fs::path set = writeSet("set");
    bool notified = false;
    m_entry->generateImage("a fox", "", set, 3, 10.0f, 7, false, false, false, [&](bool, float) { notified = true; }, nullptr);
    platform::RunLoop::main().runFor(0.3);
    EXPECT_FALSE(notified);
    EXPECT_FALSE(m_entry->pipeline());
}

TEST_F(GenerationEntry, NoticesStartWithLoadingThenFollowTheSteps)
{
    const fs::path set = writeSet("set");
    std::vector<std::pair<bool, float>> notices;
    ASSERT_TRUE(generate(set, false, false, false, &notices).image);
    const std::vector<std::pair<bool, float>> expected {{true, 0.0f}, {false, 0.1f}, {false, 0.4f}, {false, 0.7f}};
    ASSERT_EQ(notices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(notices[i].first, expected[i].first) << i;
        EXPECT_NEAR(notices[i].second, expected[i].second, 1e-6) << i;
    }

    // Reduced memory: one more (false, 0.1) once the models are ready; its pauses are counted,
    // not waited for.
    std::vector<double> pauses;
    m_entry->setSleeper([&](double seconds) { pauses.push_back(seconds); });
    notices.clear();
    ASSERT_TRUE(generate(set, false, true, false, &notices).image);
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(notices[0], std::make_pair(true, 0.0f));
    EXPECT_EQ(notices[1].first, false);
    EXPECT_NEAR(notices[1].second, 0.1f, 1e-6);
    EXPECT_NEAR(notices[2].second, 0.1f, 1e-6);
    EXPECT_EQ(notices.size(), 5u);
    EXPECT_FALSE(pauses.empty());
}

TEST_F(GenerationEntry, ARejectedImageGivesTheTwoSafetyTexts)
{
    tinymodels::TinyModelSetOptions rejecting;
    rejecting.safetyCheckerRejects = true;
    const fs::path set = writeSet("rejecting", rejecting);
    const Answer rejected = generate(set, false, false, true);
    EXPECT_FALSE(rejected.image);
    EXPECT_EQ(rejected.title, std::string("_MLError_SafetyCheckFailedTitle"));
    EXPECT_EQ(rejected.message, std::string("_MLError_SafetyCheckFailedMessage"));
    // With the check off the same folder gives its image.
    EXPECT_TRUE(generate(set, false, false, false).image);
    // A folder without a checker runs unchecked even when the check is asked for.
    EXPECT_TRUE(generate(writeSet("unchecked"), false, false, true).image);
}

} // namespace
