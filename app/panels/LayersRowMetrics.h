#pragma once

// Sizes of the layers panel's rows, in whole points, by nesting level. Canvas rows sit at level
// 0 outside focus mode; in focus mode the focused objects take level 0 and the large icon.

#include <cstdint>

class LayersRowMetrics {
public:
    // The indentation every row class starts from; group rows start at 0 and move their
    // content 20 to the right themselves, so their icons line up with their siblings'.
    static constexpr std::int64_t kBaseRowLevelInset = 20;
    static constexpr std::int64_t kGroupBaseRowLevelInset = 0;

    static std::int64_t rowLevelInset(std::int64_t level, bool focusMode, std::int64_t baseInset = kBaseRowLevelInset);
    static std::int64_t iconSize(std::int64_t level, bool focusMode);
    static std::int64_t rowHeight(std::int64_t level, bool focusMode);
};
