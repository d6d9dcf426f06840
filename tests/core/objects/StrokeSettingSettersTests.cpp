// Every stroked kind sets its path mode and dash the same way: observers hear both keys (a
// panel bound to a line's dash once missed its changes), one undo step restores the old value,
// and the caller's descriptor stays apart from the object's.

#include "ObjectsTestSupport.h"

#include "core/objects/MNLineObject.h"
#include "core/objects/MNStarObject.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"

#include <map>
#include <string>

namespace {

template <class Kind> class StrokeSettingSetters : public objectstest::Canvas
{
protected:
    std::shared_ptr<Kind> object()
    {
        auto made = make<Kind>();
        undo->removeAllActions();
        return made;
    }
    // Counts the did-change notices per key.
    void listen(platform::Object& o, const std::string& key)
    {
        tokens.push_back(o.addObserver({}, key, platform::ObservingOptions::None,
                                       [this, key](const platform::ObservedChange&) { ++heard[key]; }));
    }
    std::map<std::string, int> heard;
    std::vector<platform::ObservationToken> tokens;
};

using DashKinds = ::testing::Types<MNLineObject, MNStarObject, MNPathObject, MNPathClipartObject, MNTextObject,
                                   MNTextBoxObject>;
TYPED_TEST_SUITE(StrokeSettingSetters, DashKinds);

TYPED_TEST(StrokeSettingSetters, DashIsAnnouncedUndoneAndKeptApartFromTheCaller)
{
    auto o = this->object();
    this->listen(*o, "lineDashDescriptor");
    auto dash = MNLineDashDescriptor::create({6, 3}, 0);
    o->setLineDashDescriptor(dash);
    EXPECT_EQ(this->heard["lineDashDescriptor"], 1);
    ASSERT_TRUE(o->lineDashDescriptor());
    EXPECT_NE(o->lineDashDescriptor(), dash);

    // The caller goes on editing its descriptor: the object's stays as it was set.
    dash->setPhase(4);
    EXPECT_EQ(o->lineDashDescriptor()->phase(), 0);

    // A dash editor edits the stored descriptor in place; undo still brings back the earlier one.
    o->setLineDashDescriptor(MNLineDashDescriptor::create({1, 1}, 0));
    o->lineDashDescriptor()->setPhase(9);
    this->undo->undo();
    ASSERT_TRUE(o->lineDashDescriptor());
    EXPECT_EQ(o->lineDashDescriptor()->dashLengthsCount(), 2);
    EXPECT_EQ(o->lineDashDescriptor()->dashLengths()[0], 6);
    this->undo->undo();
    EXPECT_FALSE(o->lineDashDescriptor());
    EXPECT_EQ(this->heard["lineDashDescriptor"], 4);

    // The very descriptor it holds changes nothing and registers no step.
    o->setLineDashDescriptor(dash);
    const auto steps = this->undo->undoCount();
    o->setLineDashDescriptor(o->lineDashDescriptor());
    EXPECT_EQ(this->undo->undoCount(), steps);
}

TYPED_TEST(StrokeSettingSetters, DashByNameTakesADescriptorOrNoneAndRefusesAnythingElse)
{
    auto o = this->object();
    auto dash = MNLineDashDescriptor::create({4, 2}, 1);
    EXPECT_TRUE(o->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(dash)), "lineDashDescriptor"));
    auto read = o->valueForKey("lineDashDescriptor").template objectAs<MNLineDashDescriptor>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->phase(), 1);
    EXPECT_FALSE(o->setValueForKey(platform::Value(std::int64_t(3)), "lineDashDescriptor"));
    EXPECT_TRUE(o->lineDashDescriptor());
    EXPECT_TRUE(o->setValueForKey(platform::Value(), "lineDashDescriptor"));
    EXPECT_FALSE(o->lineDashDescriptor());
}

template <class Kind> class PathModeSetters : public StrokeSettingSetters<Kind>
{
};
// Lines stroke always and have no mode.
using ModeKinds = ::testing::Types<MNStarObject, MNPathObject, MNPathClipartObject, MNTextObject, MNTextBoxObject>;
TYPED_TEST_SUITE(PathModeSetters, ModeKinds);

TYPED_TEST(PathModeSetters, ModeAndStrokeFlagAreAnnouncedAndUndoneInOneStep)
{
    auto o = this->object();
    this->listen(*o, "pathMode");
    this->listen(*o, "isInStrokePathMode");
    const auto before = o->pathMode();
    const std::int32_t other = before == 1 ? 0 : 1;
    o->setPathMode(before);
    EXPECT_EQ(this->undo->undoCount(), 0u);
    EXPECT_TRUE(this->heard.empty());

    o->setPathMode(other);
    EXPECT_EQ(o->isInStrokePathMode(), other == 1);
    EXPECT_EQ(this->heard["pathMode"], 1);
    EXPECT_EQ(this->heard["isInStrokePathMode"], 1);
    EXPECT_EQ(this->undo->undoCount(), 1u);
    this->undo->undo();
    EXPECT_EQ(o->pathMode(), before);
    EXPECT_EQ(this->heard["isInStrokePathMode"], 2);
}

} // namespace
