// The general and brush editors every canvas object shows in the inspector.

#include "GeometryTestShapes.h"
#include "PropertyDescriptionChecks.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
namespace Keys = MNPropertyDescriptionKeys;

// The reference points into the list, so the tests keep the described array in a named local for
// as long as they read from it. The entry must be a dictionary, and at() throws past the end.
const platform::ValueDictionary& dictionaryAt(const platform::ValueArray& list, std::size_t index)
{
    return *list.at(index).asDictionary();
}

// Answers the nested editors by reference into the group, which must carry the properties key with
// an array under it.
const platform::ValueArray& editorsOf(const platform::ValueDictionary& group)
{
    return *group.at(Keys::kGroupValueDescriptionProperties).asArray();
}

// Gives one string for each editor, in list order, so an index here is also the index for
// dictionaryAt. Editors without a target key still take a place, which lets a test pin their
// position too.
std::vector<std::string> targetKeys(const platform::ValueArray& editors)
{
    std::vector<std::string> keys;
    for (const auto& editor : editors) {
        const platform::ValueDictionary* description = editor.asDictionary();
        if (!description) {
            keys.push_back("(no dictionary)");
            continue;
        }
        auto it = description->find(Keys::kValueTargetKey);
        // A missing key gives "-" and a value that is not a string gives "(no string)", so a wrong
        // description shows up in the comparison instead of dropping out of it.
        keys.push_back(it == description->end() ? "-" : it->second.asString() ? *it->second.asString() : "(no string)");
    }
    return keys;
}

// Differs from RectShape in this one answer, which makes the general group offer the
// effectsScaling editor.
class ScalingShape : public modeltest::RectShape {
public:
    bool classSupportsEffectScaling() const override { return true; }
};
} // namespace

TEST(PropertyDescriptions, GeneralGroupListsItsEditorsInOrder)
{
    auto canvas = MNObjectsContainer::create();
    auto object = MNBaseObject::create(canvas);
    const platform::ValueArray list = object->propertyEditDictionaries();
    ASSERT_EQ(list.size(), 1u); // no path descriptor, so no brush
    const auto& general = dictionaryAt(list, 0);
    EXPECT_EQ(*general.at(Keys::kPropertyEditorClassName).asString(), "GroupValueEditor");
    EXPECT_EQ(*general.at(Keys::kIdentifier).asString(), "GeneralGroup");
    EXPECT_EQ(*general.at(Keys::kOrder).asInt64(), 1000);
    EXPECT_EQ(*general.at(Keys::kTitle).asString(), "General");
    // Comparing whole vectors pins the order and the number of editors, so one added, dropped or
    // moved fails here.
    EXPECT_EQ(targetKeys(editorsOf(general)),
              (std::vector<std::string>{"opacity", "userName", "assignedLabel", "blendMode", "enabled"}));

    const auto& opacity = dictionaryAt(editorsOf(general), 0);
    EXPECT_EQ(*opacity.at(Keys::kPropertyEditorClassName).asString(), "SliderValueEditor");
    EXPECT_EQ(*opacity.at(Keys::kMinValue).asFloat(), 0.0f);
    EXPECT_EQ(*opacity.at(Keys::kMaxValue).asFloat(), 1.0f);
    EXPECT_EQ(*opacity.at(Keys::kTextDescription).asString(), "Opacity");
    EXPECT_FALSE(*dictionaryAt(editorsOf(general), 1).at(Keys::kIsAnimateable).asBool());

    // make_shared only constructs the shape, so the init that takes the canvas is called by hand
    // before the descriptions are read.
    auto scaling = std::make_shared<ScalingShape>();
    scaling->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    const platform::ValueArray scalingList = scaling->propertyEditDictionaries();
    const auto& scalingEditors = editorsOf(dictionaryAt(scalingList, 0));
    EXPECT_EQ(targetKeys(scalingEditors)[1], "effectsScaling");
    EXPECT_EQ(*dictionaryAt(scalingEditors, 1).at(Keys::kMinValue).asFloat(), 0.1f);
    EXPECT_EQ(*dictionaryAt(scalingEditors, 1).at(Keys::kMaxValue).asFloat(), 3.0f);
    canvas->teardown();
}

TEST(PropertyDescriptions, BlendModePopUpOffersTheTagsInMenuOrder)
{
    auto object = MNBaseObject::create(nullptr);
    const platform::ValueArray list = object->propertyEditDictionaries();
    const auto& editors = editorsOf(dictionaryAt(list, 0));
    // at() throws on an editor without a target key. The search gets through because the editors
    // ahead of blendMode (opacity, userName, assignedLabel) all name one.
    auto popUp = std::find_if(editors.begin(), editors.end(), [](const platform::Value& v) {
        return *v.asDictionary()->at(Keys::kValueTargetKey).asString() == "blendMode";
    });
    ASSERT_NE(popUp, editors.end());
    const auto& description = *popUp->asDictionary();
    EXPECT_EQ(*description.at(Keys::kValueEnabledKey).asString(), "doesNotHaveSpecialEnclosingGroupCombineMode");
    std::vector<std::int64_t> tags;
    for (const auto& tag : *description.at(Keys::kPopUpMenuTags).asArray())
        tags.push_back(*tag.asInt64());
    // The tag -1 marks a separator: it stands at 1, 5 and 9, where the loop below expects the
    // title "---".
    EXPECT_EQ(tags, (std::vector<std::int64_t>{0, -1, 2, 27, 1, -1, 3, 8, 9, -1, 14}));
    const auto& titles = *description.at(Keys::kPopUpMenuTitles).asArray();
    ASSERT_EQ(titles.size(), tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i)
        EXPECT_EQ(*titles[i].asString() == "---", tags[i] == -1) << i;
    EXPECT_EQ(*titles[0].asString(), "Normal");

    // The pop-up follows the combine mode through its enabled key.
    object->setEnclosingGroupObjectCombineMode(1);
    // The key is phrased as a negative, so a combine mode of 1 answers false.
    EXPECT_FALSE(*object->valueForKey("doesNotHaveSpecialEnclosingGroupCombineMode").asBool());
}

TEST(PropertyDescriptions, BrushGroupOnlyForObjectsThatCarryABrush)
{
    auto shape = modeltest::RectShape::make(nullptr, platform::Rect(0, 0, 10, 10));
    const platform::ValueArray list = shape->propertyEditDictionaries();
    ASSERT_EQ(list.size(), 2u);
    const auto& brush = dictionaryAt(list, 1);
    EXPECT_EQ(*brush.at(Keys::kIdentifier).asString(), "Brush");
    // Order and list position are separate values: General has 1000 at index 0, Brush has -1000 at
    // index 1.
    EXPECT_EQ(*brush.at(Keys::kOrder).asInt64(), -1000);
    const auto& editors = editorsOf(brush);
    EXPECT_EQ(targetKeys(editors), (std::vector<std::string>{"brushEnabled", "-", "brushWidth",
                                                             "dropCollidingSegmentsWhenApplyingBrush", "reverseBrush"}));
    EXPECT_EQ(*dictionaryAt(editors, 1).at(Keys::kPlaceholderType).asString(), "EditBrushButtonPlaceholder");
    // Unlike the editors at 2 to 4, brushEnabled names no enabled key, so its description does not
    // make it depend on isInBrushMode.
    EXPECT_EQ(dictionaryAt(editors, 0).count(Keys::kValueEnabledKey), 0u);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(*dictionaryAt(editors, i).at(Keys::kValueEnabledKey).asString(), "isInBrushMode");
    EXPECT_EQ(*dictionaryAt(editors, 2).at(Keys::kUsageIdentifier).asString(), "Length");
    EXPECT_EQ(*dictionaryAt(editors, 2).at(Keys::kMaxValue).asFloat(), 50.0f);

    // A group carries no brush: its general group and its anti-aliasing group only.
    const auto groupList = MNGroupObject::create(nullptr)->propertyEditDictionaries();
    ASSERT_EQ(groupList.size(), 2u);
    EXPECT_EQ(*dictionaryAt(groupList, 1).at(Keys::kIdentifier).asString(), "AntiAliasingGroup");
}

TEST(PropertyDescriptions, EveryDescribedKeyResolvesThroughKeyValueCoding)
{
    auto canvas = MNObjectsContainer::create();
    auto group = MNGroupObject::create(canvas);
    // The order matters: the brush check after the loop takes the shape as objects[2].
    std::vector<std::shared_ptr<MNBaseObject>> objects{MNBaseObject::create(canvas), group,
                                                       modeltest::RectShape::make(canvas, platform::Rect(0, 0, 1, 1))};
    for (const auto& object : objects) {
        SCOPED_TRACE(object->className());
        const auto keys = modeltest::expectEveryDescribedKeyResolves(*object);
        // Without this an object that described nothing would pass, since the helper would have no
        // key to fail on and would return an empty list.
        EXPECT_NE(std::find(keys.begin(), keys.end(), "doesNotHaveSpecialEnclosingGroupCombineMode"), keys.end());
    }
    const auto brushKeys = modeltest::expectEveryDescribedKeyResolves(*objects[2]);
    EXPECT_NE(std::find(brushKeys.begin(), brushKeys.end(), "isInBrushMode"), brushKeys.end());
    canvas->teardown();
}

TEST(PropertyDescriptions, TimelineNamesComeOnlyFromTheTopLevel)
{
    auto object = MNBaseObject::create(nullptr);
    // The opacity editor lies inside the general group, one level down, so the lookup does not
    // find it and answers the fallback text.
    EXPECT_EQ(object->displayNameInTimelineForPropertyKey("opacity"), "Value key not found!");

    // Puts an editor with a target key straight at the top level, with no group around it, where
    // the lookup can find it.
    class FlatObject : public MNBaseObject {
    public:
        platform::ValueArray customPropertyEditDictionaries() const override
        {
            return {platform::ValueDictionary{{Keys::kValueTargetKey, "opacity"}, {Keys::kTextDescription, "Opacity"}}};
        }
    };
    auto flat = std::make_shared<FlatObject>();
    EXPECT_EQ(flat->displayNameInTimelineForPropertyKey("opacity"), "Opacity");
    EXPECT_EQ(flat->displayNameInTimelineForPropertyKey("enabled"), "Value key not found!");
}
