#pragma once

// A canvas object with one animatable property of every value kind a keyframe holds, each
// setter undoable and reported to the change manager as the setters of the real objects do,
// and a canvas with an undo manager and a timeline.

#include "core/helpers/HVNormalValue.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <memory>

namespace timelinetest {

class Probe : public MNBaseObject {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<Probe>("MNTestTimelineProbe", MNBaseObject::classInfo())
                .supportsSecureCoding()
                .property("amount", [](const Probe& p) { return p.amount; }, [](Probe& p, float v) { p.set("amount", p.amount, v); })
                .property("weight", [](const Probe& p) { return p.weight; }, [](Probe& p, double v) { p.set("weight", p.weight, v); })
                .property("flag", [](const Probe& p) { return p.flag; }, [](Probe& p, bool v) { p.set("flag", p.flag, v); })
                .property("spot", [](const Probe& p) { return p.spot; }, [](Probe& p, platform::Point v) { p.set("spot", p.spot, v); })
                .property("frame", [](const Probe& p) { return p.frame; }, [](Probe& p, platform::Rect v) { p.set("frame", p.frame, v); })
                .property("tint", [](const Probe& p) { return p.tint; }, [](Probe& p, platform::Color v) { p.set("tint", p.tint, v); })
                .property("turn", [](const Probe& p) { return p.turn; },
                          [](Probe& p, platform::AffineTransform v) { p.set("turn", p.turn, v); })
                .property("direction", [](const Probe& p) { return p.direction; },
                          [](Probe& p, std::shared_ptr<HVNormalValue> v) { p.setDirection(v); })
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<Probe> make(const std::shared_ptr<MNObjectsContainer>& container)
    {
        auto probe = std::make_shared<Probe>();
        probe->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        return probe;
    }

    float amount = 0;
    double weight = 0;
    bool flag = false;
    platform::Point spot;
    platform::Rect frame;
    platform::Color tint = platform::Color::black();
    platform::AffineTransform turn;
    std::shared_ptr<HVNormalValue> direction = HVNormalValue::create(1, 0, 0);

    void setAmount(float v) { set("amount", amount, v); }
    void setWeight(double v) { set("weight", weight, v); }

    template <class T>
    void set(const char* key, T& field, T value)
    {
        if (field == value)
            return;
        const T old = field;
        if (auto undo = undoManager())
            undo->registerUndo(*this, [key, old](Probe& p) { p.setValueForKey(platform::Value(old), key); });
        reportValueChange(key, platform::Value(old), platform::Value(value), [&] { field = value; });
    }
    void setDirection(const std::shared_ptr<HVNormalValue>& value)
    {
        if (value == direction)
            return;
        auto old = direction;
        if (auto undo = undoManager())
            undo->registerUndo(*this, [old](Probe& p) { p.setDirection(old); });
        reportValueChange("direction", platform::Value(old), platform::Value(value), [&] { direction = value; });
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseObject::encodeWithCoder(coder);
        coder.encodeFloat(amount, "amount");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseObject::initWithCoder(coder);
        amount = coder.decodeFloat("amount");
    }
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const override
    {
        return platform::Rect(0, 0, 10, 10);
    }
    bool objectIsValid(std::string*) const override { return true; }
};

// A canvas with an undo manager that closes a group only when asked, and a timeline.
struct Canvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();
    std::shared_ptr<MNObjectsTimelineManager> timeline = MNObjectsTimelineManager::create();

    Canvas()
    {
        undo->setGroupsByEvent(false);
        canvas->setUndoManager(undo);
        canvas->setTimelineManager(timeline);
    }
    // Undo steps hold objects and objects hold the undo manager: the steps are cleared, as a
    // closing document clears them, so that the canvas and its objects are freed.
    ~Canvas()
    {
        undo->removeAllActions();
        canvas->teardown();
    }

    std::shared_ptr<Probe> probe()
    {
        auto made = Probe::make(canvas);
        undo->disableUndoRegistration();
        canvas->addObject(made);
        undo->enableUndoRegistration();
        return made;
    }
    // An edit as the inspector makes it: one undo group around the setter.
    void edit(const std::function<void()>& change)
    {
        undo->beginUndoGrouping();
        change();
        undo->endUndoGrouping();
    }
};

} // namespace timelinetest
