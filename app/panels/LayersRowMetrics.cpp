#include "app/panels/LayersRowMetrics.h"

std::int64_t LayersRowMetrics::rowLevelInset(std::int64_t level, bool focusMode, std::int64_t baseInset)
{
    if (level <= 0)
        return baseInset;
    if (focusMode)
        return baseInset + 40 * level + 10;
    if (level == 1)
        return baseInset + 15;
    return baseInset + 40 * level - 15;
}

std::int64_t LayersRowMetrics::iconSize(std::int64_t level, bool focusMode)
{
    if (focusMode)
        return level <= 0 ? 48 : 28;
    if (level <= 0)
        return 24;
    return level == 1 ? 48 : 28;
}

std::int64_t LayersRowMetrics::rowHeight(std::int64_t level, bool focusMode)
{
    if (focusMode)
        return level <= 0 ? 54 : 34;
    if (level <= 0)
        return 30;
    return level == 1 ? 54 : 34;
}
