// Stored doodle tool settings of every kind and size (not numbers, NaN, infinities, huge and
// negative values, texts that are no colour) read by every registered tool: each comes out in its
// editor's range and a stroke of each over a ring leaves every point finite. The cases are the
// fuzz target's seeds.

#include "DoodleToolSettingsExercise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

std::vector<std::uint8_t> record(std::uint8_t tool, std::uint8_t key, double value)
{
    std::vector<std::uint8_t> bytes{tool, key, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(bytes.data() + 3, &value, 8);
    return bytes;
}

std::vector<std::uint8_t> record(std::uint8_t tool, std::uint8_t key, const std::string& text)
{
    std::vector<std::uint8_t> bytes{tool, key, 3, std::uint8_t(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// The settings the reshaping tools read beyond the brush's, and the brush's of one shape tool.
std::vector<std::pair<std::string, std::string>> settingsWorthStoring()
{
    return {{"Pinch", "elasticity"},  {"Pinch", "angleRigidity"}, {"Move", "moveCompleteRunsIncludingHoles"},
            {"Fill", "fillColor"},    {"Gravity", "size"},        {"Gravity", "strength"},
            {"Gravity", "shape"},     {"Gravity", "aspectRatio"}, {"Gravity", "onlyAffectNearestPoints"},
            {"Smooth", "smoothness"}, {"RoundEdge", "edgeRadius"}};
}

template <class V> std::vector<std::uint8_t> seedStoring(const V& value)
{
    const auto& order = MNDoodleControllerToolRegistry::toolOrder();
    const auto& keys = doodleexercise::storedToolSettingKeys();
    std::vector<std::uint8_t> seed;
    for (const auto& [tool, key] : settingsWorthStoring()) {
        const auto t = std::find(order.begin(), order.end(), tool) - order.begin();
        const auto k = std::find(keys.begin(), keys.end(), key) - keys.begin();
        const auto r = record(std::uint8_t(t), std::uint8_t(k), value);
        seed.insert(seed.end(), r.begin(), r.end());
    }
    return seed;
}

TEST(DoodleToolSettings, StoredValuesOfAnyKindAreLimitedWhenReadAndStrokesStayFinite)
{
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               1e300, -1e300, -1.0, 0.0, 2.5}) {
        const auto seed = seedStoring(value);
        EXPECT_EQ(doodleexercise::problemWithStoredToolSettings(seed.data(), seed.size()), "") << value;
    }
    for (const std::string text : {"", "blue", "0;0.5", "nan;nan;nan", "1;2;3;4;5", "-5;9;1e99"}) {
        const auto seed = seedStoring(text);
        EXPECT_EQ(doodleexercise::problemWithStoredToolSettings(seed.data(), seed.size()), "") << text;
    }
    const std::uint8_t truncated[] = {3, 5, 0, 1, 2};
    EXPECT_TRUE(doodleexercise::storedToolSettingsFromBytes(truncated, sizeof truncated).empty());
    EXPECT_EQ(doodleexercise::problemWithStoredToolSettings(truncated, sizeof truncated), "");
}

} // namespace
