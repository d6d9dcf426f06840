#include "DocumentTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using doctest::Rect;

class FindSort : public ::testing::Test {
protected:
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    void TearDown() override { canvas->teardown(); }
    std::shared_ptr<Rect> add()
    {
        auto r = Rect::make(canvas);
        canvas->addObject(r);
        return r;
    }
};

TEST_F(FindSort, SortingPutsTheFrontMostFirstAndStrangersBeforeAll)
{
    std::vector<std::shared_ptr<Rect>> objects;
    for (int i = 0; i < 5; ++i)
        objects.push_back(add());
    auto stranger = Rect::make(nullptr);
    auto sorted = canvas->sortObjectsAccordingToSortOrderInObjectsContainer({objects[0], objects[4], stranger, objects[2]});
    EXPECT_EQ(sorted, (MNBaseObjectList{stranger, objects[4], objects[2], objects[0]}));
    EXPECT_EQ(canvas->relativeSortingOfObjectToObject(objects[1], objects[1]), 0);
    EXPECT_EQ(canvas->relativeSortingOfObjectToObject(objects[1], objects[3]), 2);
    EXPECT_EQ(canvas->relativeSortingOfObjectToObject(objects[1], stranger), std::numeric_limits<std::int64_t>::max());
}

TEST_F(FindSort, FindingByNameClassAndCreationDate)
{
    auto a = add();
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto inner = Rect::make(canvas);
    group->addSubObject(inner);
    inner->setUserName(std::string("Logo"));
    EXPECT_EQ(canvas->findFirstObjectWithUserName("Logo"), inner);
    EXPECT_EQ(canvas->findFirstObjectWithUserName("logo"), nullptr);
    EXPECT_EQ(canvas->findObjectsOfClass(MNGroupObject::classInfo()), MNBaseObjectList{group});
    EXPECT_EQ(canvas->findObjectsOfClass(doctest::ThrowingRect::classInfo()), std::nullopt);
    auto rects = canvas->findObjectsOfClass(Rect::classInfo());
    ASSERT_TRUE(rects);
    EXPECT_EQ(rects->size(), 2u);
    // Created at (nearly) the same instant: a later date wins only when strictly later.
    auto recent = canvas->findMostRecentlyCreatedObjectOfClassType(Rect::classInfo());
    EXPECT_TRUE(recent == inner || (recent == a && a->creationDate() == inner->creationDate()));
    EXPECT_NE(canvas->findMostRecentlyCreatedObject(), nullptr);
}

TEST_F(FindSort, ObjectsWithLabelsComeWithTheirGroups)
{
    auto label = canvas->availableLabels()[0];
    auto labelled = add();
    labelled->setAssignedLabel(label);
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    group->setAssignedLabel(label);
    auto bare = Rect::make(canvas);
    group->addSubObject(bare);
    auto found = canvas->findObjectsWithAssignedLabels({nullptr});
    EXPECT_EQ(std::count(found.begin(), found.end(), bare), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), group), 1); // the group of an unlabelled object
    EXPECT_EQ(std::count(found.begin(), found.end(), labelled), 0);
    auto ofLabel = canvas->findObjectsWithAssignedLabels({label});
    EXPECT_EQ(ofLabel.size(), 2u);
}

} // namespace
