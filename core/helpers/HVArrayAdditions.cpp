/*
 * Enumerates, picks from, compares and searches arrays of values without changing the arrays
 * passed in. The searches, counts and pattern matching share isIdentical, whereas the difference
 * of two arrays uses value equality. Permutations are produced by stepping an index array through
 * pc_next_permutation, and the random functions draw their numbers from ProcessRandom.
 */
#include "core/helpers/HVArrayAdditions.h"

#include "core/helpers/ProcessRandom.h"

#include <algorithm>
#include <cassert>
#include <numeric>

using platform::Value;
using platform::ValueArray;

// Finds the last rise, swaps its lower value with the last larger one behind it, and reverses the
// tail. For {1, 3, 2} the rise is 1 to 3; swapping 1 and 2 gives {2, 3, 1}, and reversing the tail
// gives {2, 1, 3}.
std::int64_t* pc_next_permutation(std::int64_t* values, std::int64_t lastIndex)
{
    assert(values && lastIndex >= 0);
    std::int64_t p = lastIndex;
    while (p > 0 && !(values[p - 1] < values[p]))
        --p;
    // No rise is left, so the order is the last one; the values stay untouched.
    if (p == 0)
        return nullptr;
    // Needs no lower bound: values[p] is larger than values[p - 1], so the scan stops there at the
    // latest.
    std::int64_t q = lastIndex;
    while (!(values[q] > values[p - 1]))
        --q;
    std::swap(values[p - 1], values[q]);
    // The tail never rises, so reversing it gives its smallest order.
    std::reverse(values + p, values + lastIndex + 1);
    return values;
}

bool HVArrayAdditions::isIdentical(const Value& a, const Value& b)
{
    const bool aIsObject = a.kind() == Value::Kind::Object;
    const bool bIsObject = b.kind() == Value::Kind::Object;
    // An object is never identical to a value of another kind.
    if (aIsObject || bIsObject)
        return aIsObject && bIsObject && a.asObject() == b.asObject();
    return a.sameKindAndValue(b);
}

std::optional<std::vector<ValueArray>> HVArrayAdditions::allPermutations(const ValueArray& array)
{
    if (array.empty())
        return std::nullopt;
    // Indexes are permuted instead of values, so values need no ordering and equal elements still
    // count as separate ones. Seven elements give 5040 arrangements; eight would give 40320 and
    // stop at the cap.
    std::vector<std::int64_t> indexes(array.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    std::vector<ValueArray> result;
    const auto lastIndex = static_cast<std::int64_t>(indexes.size()) - 1;
    do {
        ValueArray arrangement;
        arrangement.reserve(array.size());
        for (std::int64_t index : indexes)
            arrangement.push_back(array[static_cast<std::size_t>(index)]);
        result.push_back(std::move(arrangement));
    } while (result.size() < kMaximumArrangements && pc_next_permutation(indexes.data(), lastIndex));
    return result;
}

namespace {

// Adds the array before descending, and does not filter repeats: {1, 2} gives {1, 2}, {2}, {},
// {1}, {}. The recursion is as deep as the array is long.
void collectSubArrays(const ValueArray& array, std::vector<ValueArray>& out)
{
    if (out.size() >= HVArrayAdditions::kMaximumArrangements)
        return;
    out.push_back(array);
    for (std::size_t i = 0; i < array.size(); ++i) {
        ValueArray without = array;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        collectSubArrays(without, out);
    }
}

} // namespace

std::vector<ValueArray> HVArrayAdditions::allSubArraysEmittingObjects(const ValueArray& array)
{
    std::vector<ValueArray> result;
    collectSubArrays(array, result);
    return result;
}

Value HVArrayAdditions::randomObject(const ValueArray& array)
{
    // Also keeps the remainder below from dividing by zero.
    if (array.empty())
        return Value();
    return array[static_cast<std::size_t>(ProcessRandom::next()) % array.size()];
}

// Draws elements from a shrinking copy until none is left, so each one appears exactly once in the
// result.
ValueArray HVArrayAdditions::randomSortedArray(const ValueArray& array)
{
    ValueArray working = array;
    ValueArray result;
    result.reserve(array.size());
    while (!working.empty()) {
        const auto count = static_cast<std::int64_t>(working.size());
        std::int64_t index = static_cast<std::int64_t>(ProcessRandom::next()) * count / ProcessRandom::kMaximum;
        // A random number equal to kMaximum would scale to count, one past the end.
        index = std::min(index, count - 1);
        result.push_back(std::move(working[static_cast<std::size_t>(index)]));
        working.erase(working.begin() + index);
    }
    return result;
}

ValueArray HVArrayAdditions::reversedArray(const ValueArray& array)
{
    return ValueArray(array.rbegin(), array.rend());
}

// Both lists keep source order and repeats: {1, 1, 2} against {2, 3} adds {1, 1} and deletes {3}.
// Either output may be null, and its search is then skipped.
void HVArrayAdditions::deltaValuesWhenComparingToArrayAddedObjectsDeletedObjects(const ValueArray& array,
                                                                                 const ValueArray& other,
                                                                                 ValueArray* addedObjects,
                                                                                 ValueArray* deletedObjects)
{
    auto notIn = [](const ValueArray& source, const ValueArray& in) {
        ValueArray result;
        for (const Value& value : source) {
            if (std::find(in.begin(), in.end(), value) == in.end())
                result.push_back(value);
        }
        return result;
    };
    if (addedObjects)
        *addedObjects = notIn(array, other);
    if (deletedObjects)
        *deletedObjects = notIn(other, array);
}

bool HVArrayAdditions::intersectsArrayForIdenticalObjects(const ValueArray& array, const ValueArray& other)
{
    for (const Value& a : array) {
        for (const Value& b : other) {
            if (isIdentical(a, b))
                return true;
        }
    }
    return false;
}

std::int64_t HVArrayAdditions::countOfObjectIdenticalTo(const ValueArray& array, const Value& object)
{
    return std::count_if(array.begin(), array.end(), [&](const Value& v) { return isIdentical(v, object); });
}

std::optional<std::vector<std::int64_t>> HVArrayAdditions::indexesOfObjectIdenticalTo(const ValueArray& array,
                                                                                       const Value& object)
{
    std::vector<std::int64_t> indexes;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (isIdentical(array[i], object))
            indexes.push_back(static_cast<std::int64_t>(i));
    }
    if (indexes.empty())
        return std::nullopt;
    return indexes;
}

// A start index outside the array is moved to the nearest end. The start element is visited first,
// and the first match in search direction wins.
std::int64_t HVArrayAdditions::indexOfObjectIdenticalToStartSearchAtIndexWrapsReverse(const ValueArray& array,
                                                                                      const Value& object,
                                                                                      std::int64_t startIndex,
                                                                                      bool wraps, bool reverse)
{
    const auto count = static_cast<std::int64_t>(array.size());
    if (count == 0)
        return kNotFound;
    const std::int64_t start = std::clamp<std::int64_t>(startIndex, 0, count - 1);
    // With five elements and start 3, a forward search visits 2 elements, a reverse one 4, and a
    // wrapping one all 5.
    const std::int64_t visits = wraps ? count : (reverse ? start + 1 : count - start);
    const std::int64_t step = reverse ? -1 : 1;
    for (std::int64_t n = 0; n < visits; ++n) {
        // Adding count makes negative positions valid: start 1, three steps back among five
        // elements, gives -2 and then 3.
        const std::int64_t index = ((start + step * n) % count + count) % count;
        if (isIdentical(array[static_cast<std::size_t>(index)], object))
            return index;
    }
    return kNotFound;
}

// Tries start positions in ascending order, even when the pattern is followed backwards, and
// writes the outputs only on a match. The end is where the last pattern element matched, so it can
// lie before the start: {C, A} in {A, B, C} with wrapping gives start 2 and end 0.
bool HVArrayAdditions::findRangeOfObjectsIdenticalToAndReturnStartIndexAndReturnEndIndexReverseObjectsWraps(
    const ValueArray& array, const ValueArray& pattern, std::int64_t* startIndex, std::int64_t* endIndex,
    bool reverseObjects, bool wraps)
{
    const auto count = static_cast<std::int64_t>(array.size());
    if (count == 0 || pattern.empty())
        return false;
    const std::int64_t step = reverseObjects ? -1 : 1;
    for (std::int64_t s = 0; s < count; ++s) {
        std::int64_t index = s;
        bool matched = true;
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            if (k > 0) {
                index += step;
                if (index < 0 || index >= count) {
                    if (!wraps) {
                        matched = false;
                        break;
                    }
                    // The index is at most one step outside, so adding count once is enough. A
                    // pattern longer than the array can visit elements again.
                    index = (index + count) % count;
                }
            }
            if (!isIdentical(array[static_cast<std::size_t>(index)], pattern[k])) {
                matched = false;
                break;
            }
        }
        if (matched) {
            if (startIndex)
                *startIndex = s;
            if (endIndex)
                *endIndex = index;
            return true;
        }
    }
    return false;
}
