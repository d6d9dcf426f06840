#pragma once

// A canvas object with one animatable property of every value kind a keyframe holds, each
// setter undoable and reported to the change manager through the objects' own changeValue,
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
                .property("amount", [](const Probe& p) { return p.amount; },
                          [](Probe& p, float v) { p.setAmount(v); })
                .property("weight", [](const Probe& p) { return p.weight; },
                          [](Probe& p, double v) { p.setWeight(v); })
                .property("flag", [](const Probe& p) { return p.flag; },
                          [](Probe& p, bool v) { p.setFlag(v); })
                .property("spot", [](const Probe& p) { return p.spot; },
                          [](Probe& p, platform::Point v) { p.setSpot(v); })
                .property("frame", [](const Probe& p) { return p.frame; },
                          [](Probe& p, platform::Rect v) { p.setFrame(v); })
                .property("tint", [](const Probe& p) { return p.tint; },
                          [](Probe& p, platform::Color v) { p.setTint(v); })
                .property("turn", [](const Probe& p) { return p.turn; },
                          [](Probe& p, platform::AffineTransform v) { p.setTurn(v); })
                .property("direction", [](const Probe& p) { return p.direction; },
                          [](Probe& p, std::shared_ptr<HVNormalValue> v) { p.setDirection(std::move(v)); })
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

    // Reported as they are and marking nothing, like a property the timeline animates.
    void setAmount(float v) { changeValue(amount, v, "amount", &Probe::setAmount, Reported{}, MarksDirty::Nothing); }
    void setWeight(double v) { changeValue(weight, v, "weight", &Probe::setWeight, Reported{}, MarksDirty::Nothing); }
    void setFlag(bool v) { changeValue(flag, v, "flag", &Probe::setFlag, Reported{}, MarksDirty::Nothing); }
    void setSpot(platform::Point v) { changeValue(spot, v, "spot", &Probe::setSpot, Reported{}, MarksDirty::Nothing); }
    void setFrame(platform::Rect v) { changeValue(frame, v, "frame", &Probe::setFrame, Reported{}, MarksDirty::Nothing); }
    void setTint(platform::Color v) { changeValue(tint, v, "tint", &Probe::setTint, Reported{}, MarksDirty::Nothing); }
    void setTurn(platform::AffineTransform v)
    {
        changeValue(turn, v, "turn", &Probe::setTurn, Reported{}, MarksDirty::Nothing);
    }
    void setDirection(std::shared_ptr<HVNormalValue> v)
    {
        changeValue(direction, std::move(v), "direction", &Probe::setDirection, Reported{}, MarksDirty::Nothing);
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
