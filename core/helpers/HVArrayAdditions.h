#pragma once

// Additions to arrays of values: permutations, sub-arrays, random picks, identity searches
// and differences.
//
// Identical means the very same object for object values (pointer equality); values of other
// kinds have no identity of their own and are identical when of the same kind and value.
// Equal means value equality (platform::Value's ==).

#include "platform/foundation/Value.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// The next permutation of values[0 ... lastIndex] in lexicographic order, in place; null
// when the sequence was the last one.
std::int64_t* pc_next_permutation(std::int64_t* values, std::int64_t lastIndex);

class HVArrayAdditions {
public:
    static constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();
    // Results of the permutation and sub-array enumerations are capped: both grow with the
    // factorial of the count.
    static constexpr std::size_t kMaximumArrangements = 20000;

    static bool isIdentical(const platform::Value& a, const platform::Value& b);

    // None for an empty array; else at most kMaximumArrangements orders, the receiver's first.
    static std::optional<std::vector<platform::ValueArray>> allPermutations(const platform::ValueArray& array);
    // The array, then for each index i what this gives for the array without element i.
    static std::vector<platform::ValueArray> allSubArraysEmittingObjects(const platform::ValueArray& array);
    // A null value for an empty array.
    static platform::Value randomObject(const platform::ValueArray& array);
    static platform::ValueArray randomSortedArray(const platform::ValueArray& array);
    static platform::ValueArray reversedArray(const platform::ValueArray& array);
    static void deltaValuesWhenComparingToArrayAddedObjectsDeletedObjects(const platform::ValueArray& array,
                                                                         const platform::ValueArray& other,
                                                                         platform::ValueArray* addedObjects,
                                                                         platform::ValueArray* deletedObjects);
    static bool intersectsArrayForIdenticalObjects(const platform::ValueArray& array, const platform::ValueArray& other);
    static std::int64_t countOfObjectIdenticalTo(const platform::ValueArray& array, const platform::Value& object);
    // None when there is no identical element.
    static std::optional<std::vector<std::int64_t>> indexesOfObjectIdenticalTo(const platform::ValueArray& array,
                                                                              const platform::Value& object);
    static std::int64_t indexOfObjectIdenticalToStartSearchAtIndexWrapsReverse(const platform::ValueArray& array,
                                                                             const platform::Value& object,
                                                                             std::int64_t startIndex, bool wraps,
                                                                             bool reverse);
    static bool findRangeOfObjectsIdenticalToAndReturnStartIndexAndReturnEndIndexReverseObjectsWraps(
        const platform::ValueArray& array, const platform::ValueArray& pattern, std::int64_t* startIndex,
        std::int64_t* endIndex, bool reverseObjects, bool wraps);
};
