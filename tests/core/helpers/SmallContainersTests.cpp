/*
 * These tests drive three containers through their public calls and compare the outcome with
 * values worked out by hand or by a plain search. The array tests use one-byte items, so that a
 * whole array can be read back as a string. The list and tree tests follow the create, use,
 * destroy order of the C-style calls, and elements are known by the indexes those calls return.
 * The last test checks the tree against a linear scan over the same boxes while elements are
 * removed and nodes are cleaned up.
 */
#include "core/helpers/HelperLog.h"
#include "core/helpers/IntList.h"
#include "core/helpers/Quadtree.h"
#include "core/helpers/StructArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::shared_ptr<StructArray> letters(const std::string& text, std::int64_t prealloc)
{
    // Items of one byte each let contents() read the block as characters.
    auto array = StructArray::create(sizeof(char), prealloc);
    for (char c : text)
        array->addItem(&c);
    return array;
}

std::string contents(const StructArray& array)
{
    // The length comes from count(), because the block holds no terminating zero.
    return std::string(array.itemsAs<char>(), static_cast<std::size_t>(array.count()));
}

// Collects what the helpers send to the system log while it lives.
struct LogCapture {
    std::vector<std::string> messages;
    HelperLog::Sink previous;
    LogCapture()
    {
        // The sink holds this, so the object must stay at its address until the destructor puts
        // the previous sink back.
        previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view m) {
            // An owned string is built from the view, so the text remains after the call returns.
            messages.emplace_back(m);
        });
    }
    ~LogCapture() { HelperLog::setSink(previous); }
};

} // namespace

TEST(StructArray, EditsAndRotations)
{
    auto array = letters("ABC", 1);
    const char x = 'X';
    array->addItemAtIndex(&x, 5); // the index is not used: always first
    EXPECT_EQ(contents(*array), "XABC");

    auto four = letters("ABCD", 4);
    // A rotation keeps the cyclic order: C and D move to the front, and A and B follow behind
    // them.
    four->reorderAllItemsByMakingItemAtIndexFirstItem(2);
    EXPECT_EQ(contents(*four), "CDAB");
    four->reorderAllItemsByMakingItemAtIndexFirstItem(9); // outside: unchanged
    EXPECT_EQ(contents(*four), "CDAB");
    four->reverseItemsOrder();
    EXPECT_EQ(contents(*four), "BADC");

    auto five = letters("ABCDE", 2);
    // Index 3 plus length 2 is 5, exactly the count, so a range may reach the end. The next
    // removal starts at 0 and makes the rest move down.
    five->removeItemsInRange(3, 2);
    EXPECT_EQ(contents(*five), "ABC");
    five->removeItemsInRange(0, 1);
    EXPECT_EQ(contents(*five), "BC");

    // The copy is made before X is added, so it shows that both arrays have their own storage.
    auto copy = platform::copyAs<StructArray>(*five);
    ASSERT_TRUE(copy);
    five->addItem(&x);
    EXPECT_EQ(contents(*copy), "BC");
    EXPECT_EQ(copy->itemSize(), 1u);
}

TEST(StructArray, InvalidRemovalAlertsAndChangesNothing)
{
    LogCapture log;
    auto array = letters("ABCDE", 5);
    // Four ranges are refused, each with one message: an empty one, one ending at 6 of 5 items,
    // one with a negative start, and one whose end would overflow if start and length were simply
    // added.
    array->removeItemsInRange(1, 0);
    array->removeItemsInRange(4, 2);
    array->removeItemsInRange(-1, 1);
    array->removeItemsInRange(2, INT64_MAX);
    EXPECT_EQ(contents(*array), "ABCDE");
    EXPECT_EQ(log.messages.size(), 4u);
}

TEST(StructArray, ZeroPreallocationStillGrows)
{
    // A capacity of 0 would double to 0 forever and write past the block.
    auto array = StructArray::create(sizeof(double), 0);
    EXPECT_EQ(array->preallocCount(), 1);
    for (int i = 0; i < 1000; ++i) {
        const double v = i;
        array->addItem(&v);
    }
    ASSERT_EQ(array->count(), 1000);
    EXPECT_EQ(array->itemsAs<double>()[999], 999);

    // Without create() the item size has to be set before the first item goes in, since it decides
    // how many bytes are copied.
    auto empty = std::make_shared<StructArray>();
    empty->setItemSize(4);
    empty->setPreallocCount(-5);
    const int v = 42;
    empty->addItemAtIndex(&v, 0);
    empty->addItemAtIndex(&v, 0);
    EXPECT_EQ(empty->count(), 2);

    const int source[3] = {1, 2, 3};
    // The requested capacity of 0 is smaller than the three items handed over, so it has to be
    // raised to at least 3.
    empty->setItemsWithCountAndPreallocCount(source, 3, 0);
    EXPECT_EQ(empty->count(), 3);
    EXPECT_GE(empty->preallocCount(), 3);
    EXPECT_EQ(empty->itemsAs<int>()[2], 3);
}

TEST(IntList, FixedBufferFreeListAndGrowth)
{
    IntList list;
    il_create(&list, 2);
    for (int i = 0; i < 64; ++i) {
        const int n = il_push_back(&list);
        il_set(&list, n, 0, i);
        il_set(&list, n, 1, -i);
    }
    EXPECT_EQ(list.data, list.fixed);
    // The capacity counts ints, not elements: 64 elements with 2 fields fill all 128.
    EXPECT_EQ(list.cap, 128);
    il_push_back(&list); // the 65th element leaves the fixed buffer
    EXPECT_NE(list.data, list.fixed);
    // 65 elements need 65 * 2 = 130 ints, and the capacity becomes twice that. The check after it
    // shows that old values moved along.
    EXPECT_EQ(list.cap, 260);
    EXPECT_EQ(il_get(&list, 63, 1), -63);

    // Erased slots still count in il_size. They are handed out again last in, first out: 20, then
    // 10, and when both are used a new element is appended at 65.
    il_erase(&list, 10);
    il_erase(&list, 20);
    EXPECT_EQ(il_size(&list), 65);
    EXPECT_EQ(il_insert(&list), 20);
    EXPECT_EQ(il_insert(&list), 10);
    EXPECT_EQ(il_insert(&list), 65);
    il_pop_back(&list);
    EXPECT_EQ(il_size(&list), 65);
    il_clear(&list);
    EXPECT_EQ(il_size(&list), 0);
    EXPECT_EQ(il_insert(&list), 0);
    il_destroy(&list);
}

namespace {

struct TraversalRecord {
    // Each entry holds the arguments of one onLeaf call in the order given here, so leaf[1] is the
    // depth and leaf[2], leaf[3] the centre.
    std::vector<std::array<int, 6>> leaves; // node, depth, mx, my, sx, sy
    int branches = 0;
};

void onLeaf(void* data, Quadtree*, int node, int depth, int mx, int my, int sx, int sy)
{
    // The data pointer given to qt_traverse must point to a TraversalRecord, as the cast can't
    // check it.
    static_cast<TraversalRecord*>(data)->leaves.push_back({node, depth, mx, my, sx, sy});
}

void onBranch(void* data, Quadtree*, int, int, int, int, int, int)
{
    ++static_cast<TraversalRecord*>(data)->branches;
}

// Returns the element indexes that qt_insert gave, not the ids passed to it. The default omit of
// -1 is no element's index, so nothing is left out.
std::set<int> queryIds(Quadtree& qt, float l, float t, float r, float b, int omit = -1)
{
    IntList out;
    il_create(&out, 1);
    qt_query(&qt, &out, l, t, r, b, omit);
    std::set<int> ids;
    // The vector keeps repeats that the set would swallow; comparing both sizes reveals an element
    // reported from two leaves.
    std::vector<int> all;
    for (int i = 0; i < il_size(&out); ++i)
        all.push_back(il_get(&out, i, 0));
    il_destroy(&out);
    ids.insert(all.begin(), all.end());
    EXPECT_EQ(ids.size(), all.size()) << "an element was reported twice";
    return ids;
}

} // namespace

TEST(Quadtree, SplitsAtTheSixthElementAndCentresChildren)
{
    Quadtree qt;
    qt_create(&qt, 200, 100, 5, 10);
    // Five elements are just the limit for a leaf, so the root stays whole.
    for (int i = 0; i < 5; ++i)
        qt_insert(&qt, i, 10 + i, 10, 12 + i, 12);
    TraversalRecord before;
    qt_traverse(&qt, &before, onBranch, onLeaf);
    EXPECT_EQ(before.branches, 0);
    ASSERT_EQ(before.leaves.size(), 1u);

    // Spread over all four quadrants so every child gets some.
    qt_insert(&qt, 5, 150, 75, 151, 76);
    TraversalRecord after;
    qt_traverse(&qt, &after, onBranch, onLeaf);
    EXPECT_GE(after.branches, 1);
    std::set<std::pair<int, int>> depthOneCentres;
    // The root centre is (100, 50). Half of each half-size is 50 and 25, so the children lie at
    // 100 ± 50 and 50 ± 25.
    for (const auto& leaf : after.leaves)
        if (leaf[1] == 1)
            depthOneCentres.insert({leaf[2], leaf[3]});
    const std::set<std::pair<int, int>> expected{{50, 25}, {150, 25}, {50, 75}, {150, 75}};
    EXPECT_EQ(depthOneCentres, expected);
    // The first five boxes all go to the same child, which is then full but not over its limit, so
    // there is no second split.
    EXPECT_EQ(after.branches, 1);
    EXPECT_EQ(queryIds(qt, 0, 0, 200, 100).size(), 6u);
    qt_destroy(&qt);
}

TEST(Quadtree, AtMaximumDepthALeafJustGrows)
{
    Quadtree qt;
    // With a maximum depth of 0 the root can't split, although 50 elements are far above its limit
    // of 2.
    qt_create(&qt, 128, 128, 2, 0);
    for (int i = 0; i < 50; ++i)
        qt_insert(&qt, i, 1, 1, 2, 2);
    TraversalRecord record;
    qt_traverse(&qt, &record, onBranch, onLeaf);
    EXPECT_EQ(record.branches, 0);
    EXPECT_EQ(queryIds(qt, 0, 0, 3, 3).size(), 50u);
    qt_destroy(&qt);
}

TEST(Quadtree, EdgesTouchSpanningElementsOnceOmissionAndRemoval)
{
    Quadtree qt;
    // One element per leaf forces splits, so the large box ends up in several leaves.
    qt_create(&qt, 256, 256, 1, 6);
    const int big = qt_insert(&qt, 100, 10, 10, 240, 240); // spans many leaves
    const int small = qt_insert(&qt, 101, 20, 20, 30, 30);
    qt_insert(&qt, 102, 200, 20, 210, 30);
    qt_insert(&qt, 103, 20, 200, 30, 210);
    const auto touching = queryIds(qt, 30, 30, 40, 40); // shares only the corner (30, 30)
    EXPECT_TRUE(touching.count(small));
    EXPECT_TRUE(touching.count(big));
    EXPECT_FALSE(queryIds(qt, 31, 31, 40, 40).count(small));
    EXPECT_FALSE(queryIds(qt, 0, 0, 255, 255, big).count(big));

    qt_remove(&qt, big);
    EXPECT_FALSE(queryIds(qt, 0, 0, 255, 255).count(big));
    // The freed slot is used again.
    EXPECT_EQ(qt_insert(&qt, 104, 5, 5, 6, 6), big);
    qt_destroy(&qt);
}

TEST(Quadtree, QueriesMatchBruteForceThroughInsertsRemovalsAndCleanup)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(0, 1000);
    std::uniform_real_distribution<float> extent(0, 60);
    Quadtree qt;
    qt_create(&qt, 1024, 1024, 5, 10);
    struct Box {
        int l, t, r, b;
        bool alive;
    };
    std::vector<Box> boxes(2000);
    std::vector<int> elementOf(boxes.size(), -1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const float x = coord(rng), y = coord(rng), w = extent(rng), h = extent(rng);
        // The sum is truncated, not its parts: 1.6 + 1.6 gives 3, while 1 + 1 would give 2. The
        // expected set must round exactly like this to agree with the tree.
        boxes[i] = {int(x), int(y), int(x + w), int(y + h), true};
        elementOf[i] = qt_insert(&qt, int(i), x, y, x + w, y + h);
    }
    // Remove a third, then clean up twice.
    for (std::size_t i = 0; i < boxes.size(); i += 3) {
        qt_remove(&qt, elementOf[i]);
        boxes[i].alive = false;
    }
    qt_cleanup(&qt);
    qt_cleanup(&qt);
    // Queries return element indexes, so this table leads back from an element to its box.
    std::vector<int> idOfElement(4000, -1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].alive)
            idOfElement[elementOf[i]] = int(i);
    for (int q = 0; q < 300; ++q) {
        const float x = coord(rng), y = coord(rng), w = extent(rng) * 3, h = extent(rng) * 3;
        std::set<int> expected;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            // Both edges are inclusive and the query is truncated like the boxes, so boxes that
            // just touch it count as hits.
            if (b.alive && b.l <= int(x + w) && b.r >= int(x) && b.t <= int(y + h) && b.b >= int(y))
                expected.insert(int(i));
        }
        std::set<int> found;
        for (int element : queryIds(qt, x, y, x + w, y + h))
            found.insert(idOfElement[element]);
        ASSERT_EQ(found, expected) << "query " << q;
    }
    // Removing everything and cleaning up collapses back to a single empty leaf.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].alive)
            qt_remove(&qt, elementOf[i]);
    // Twelve passes exceed the maximum depth of 10, so they suffice even if a pass folds just one
    // level.
    for (int i = 0; i < 12; ++i)
        qt_cleanup(&qt);
    TraversalRecord record;
    qt_traverse(&qt, &record, nullptr, onLeaf);
    EXPECT_EQ(record.leaves.size(), 1u);
    // Reusing the freed children keeps working.
    for (int i = 0; i < 100; ++i)
        qt_insert(&qt, i, float(i * 10), float(i * 10), float(i * 10 + 5), float(i * 10 + 5));
    EXPECT_EQ(queryIds(qt, 0, 0, 1024, 1024).size(), 100u);
    qt_destroy(&qt);
}
