// What each kind's setters keep of the change path: whether the change manager hears of a
// change (the timeline animates only what it hears of) and in which kind of value, that the key
// is announced, that the content is marked, and one undo step that brings the old value back.

#include "ObjectsTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNArrowObject.h"
#include "core/objects/MNCogwheelObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextObject.h"

#include <functional>
#include <optional>

using namespace objectstest;
using Kind = platform::Value::Kind;

namespace {

// Each case names an object, a key, a setter call and the kind of value the change manager should
// receive, and one loop runs them all through the same steps. The loop clears the undo stack and
// the recorded reports, calls the setter, checks what was announced, marked and reported, then
// undoes the change and compares the value read through the key. The undo stack and the report
// list are shared by all cases, so the clearing has to come before the setter.
class ChangeReports : public Canvas {
protected:
    struct Case {
        const char* what;
        std::shared_ptr<MNBaseObject> object;
        const char* key;
        std::function<void()> set;
        std::optional<Kind> reportedAs; // none: only announced
    };
};

} // namespace

TEST_F(ChangeReports, AnimatableValuesReachTheChangeManagerInTheirKindAndEveryChangeIsAnnounced)
{
    auto star = make<MNStarObject>();
    auto cogwheel = make<MNCogwheelObject>();
    auto rect = make<MNRectObject>();
    auto arrow = make<MNArrowObject>();
    auto line = make<MNLineObject>();
    auto flare = make<MNLenseFlareObject>();
    auto image = make<MNImageObject>();
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto path = make<MNPathObject>();
    auto text = make<MNTextObject>();

    // The setters are stored as lambdas and run only in the loop, so building the table changes
    // nothing. The two flags are set to the opposite of their current value, which makes a real
    // change whatever the default is.
    const Case cases[] = {
        {"a shape's ratio as a float", star, "innerWidthFactor", [&] { star->setInnerWidthFactor(0.3); }, Kind::Float},
        {"a count as an integer", cogwheel, "tooths", [&] { cogwheel->setTooths(9); }, Kind::Int64},
        {"a shape's switch as a flag", rect, "lockEdgesToSameValue", [&] { rect->setLockEdgesToSameValue(!rect->lockEdgesToSameValue()); },
         Kind::Bool},
        {"the stroke join as it is", rect, "lineJoin", [&] { rect->setLineJoin(2); }, Kind::Int32},
        {"the arrow's flag as a number", arrow, "arrowAtStart", [&] { arrow->setArrowAtStart(!arrow->arrowAtStart()); },
         Kind::Float},
        {"a line's width", line, "width", [&] { line->setWidth(7); }, Kind::Float},
        {"a seed as a float", flare, "randomSeed", [&] { flare->setRandomSeed(77); }, Kind::Float},
        {"an image's corner radius", image, "edgeRelativeRadius", [&] { image->setEdgeRelativeRadius(0.4f); },
         Kind::Float},
        {"a group's handle rotation", group, "rotationForHandles", [&] { group->setRotationForHandles(30); },
         Kind::Float},
        {"a path's stroke width", path, "strokeLineWidth", [&] { path->setStrokeLineWidth(6); }, Kind::Float},
        {"a text's stroke width", text, "strokeLineWidth", [&] { text->setStrokeLineWidth(6); }, Kind::Float},
        {"the rectangle's edge mode", rect, "edgeMode", [&] { rect->setEdgeMode(1); }, std::nullopt},
        {"the path mode", rect, "pathMode", [&] { rect->setPathMode(1); }, std::nullopt},
        {"a line's cap", line, "lineCap", [&] { line->setLineCap(1); }, std::nullopt},
        {"a path's cap", path, "lineCap", [&] { path->setLineCap(2); }, std::nullopt},
        {"an image's scale mode", image, "scaleMode", [&] { image->setScaleMode(1); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Value before = c.object->valueForKey(c.key);
        // The counter lives for one pass of the loop and the observer's lambda refers to it, so
        // the observer must be removed before the pass ends. Several cases share an object, and a
        // leftover observer could be called again.
        int announced = 0;
        auto observer = std::make_shared<int>();
        c.object->addObserver(observer, c.key, platform::ObservingOptions::New,
                              [&](const platform::ObservedChange&) { ++announced; });
        // Building the objects and the previous case's undo may have left entries, and the counts
        // below are exact.
        undo->removeAllActions();
        reports->seen.clear();
        const auto content = c.object->contentIsDirtyMagicNumber();

        c.set();
        EXPECT_EQ(announced, 1);
        EXPECT_NE(c.object->contentIsDirtyMagicNumber(), content);
        if (c.reportedAs) {
            // The size is asserted before the entries are indexed. A reported change leaves a
            // pair, "will" before "did", both with the value in the same kind.
            ASSERT_EQ(reports->seen.size(), 2u);
            EXPECT_EQ(reports->seen[0].first, std::string("will ") + c.key);
            EXPECT_EQ(reports->seen[1].first, std::string("did ") + c.key);
            EXPECT_EQ(reports->seen[0].second.kind(), *c.reportedAs);
            EXPECT_EQ(reports->seen[1].second.kind(), *c.reportedAs);
        } else {
            // The streamed text is evaluated only when the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(reports->seen.empty()) << reports->seen.front().first;
        }
        EXPECT_EQ(undo->undoCount(), 1u);
        // Undoing must announce the key as well, which takes the counter from 1 to 2. It also
        // restores the object for later cases that use it, such as the rectangle's.
        ASSERT_TRUE(undo->undo());
        EXPECT_EQ(c.object->valueForKey(c.key), before);
        EXPECT_EQ(announced, 2);
        c.object->removeObserver(observer);
    }
}
