// Letting go of a list of objects asks ahead only for the counts of entries that hold one. The
// entry alone must tell which do, exactly as the count itself would: an entry wrongly taken for
// borrowing would only lose its prefetch, but one wrongly taken for holding a count had the
// line of an object nobody writes loaded for nothing, over a whole canvas.

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectPrefetch.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ObjectListRelease, AnEntryHoldsACountExactlyWhenItsUseCountIsNotZero)
{
    auto object = MNBaseObject::create(nullptr, "held");
    const std::shared_ptr<MNBaseObject> owning = object;
    const std::shared_ptr<MNBaseObject> borrowing(std::shared_ptr<MNBaseObject>(), object.get());
    const std::shared_ptr<MNBaseObject> empty;
    const std::shared_ptr<MNBaseObject> aliasingAnOwner(object, object.get());
    for (const auto* entry : {&owning, &borrowing, &empty, &aliasingAnOwner})
        EXPECT_EQ(holdsObjectCount(*entry), entry->use_count() != 0) << entry->use_count();
    EXPECT_TRUE(holdsObjectCount(owning));
    EXPECT_FALSE(holdsObjectCount(borrowing));
    EXPECT_FALSE(holdsObjectCount(empty));

    // A list of both kinds is let go of as its destructor would: only the owning entries count.
    MNBaseObjectList list;
    for (int n = 0; n < 40; ++n)
        list.push_back(n % 2 ? owning : borrowing);
    EXPECT_EQ(object.use_count(), 3 + 20);
    releaseObjectList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(object.use_count(), 3);
}
