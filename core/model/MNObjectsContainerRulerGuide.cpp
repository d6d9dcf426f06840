/*
 * Implements the two setters, the archiving and the copying of a ruler guide. Both setters follow
 * one path: return early if nothing changes, lock the weak canvas reference, register the old
 * value for undo, store the new value, then notify through the canvas. Decoding and creation write
 * the fields directly, so loading or copying a guide neither registers undo nor notifies.
 */
#include "core/model/MNObjectsContainerRulerGuide.h"


#include "core/model/MNModelRange.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

const platform::ClassInfo& MNObjectsContainerRulerGuide::classInfo()
{
    using G = MNObjectsContainerRulerGuide;
    static const platform::ClassInfo& info = platform::ClassBuilder<G>("MNObjectsContainerRulerGuide", platform::Object::classInfo())
                                                 .supportsSecureCoding()
                                                 .property("position", &G::position, &G::setPosition)
                                                 .property("isHorizontal", &G::isHorizontal, &G::setIsHorizontal)
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerRulerGuide)

std::shared_ptr<MNObjectsContainerRulerGuide> MNObjectsContainerRulerGuide::create(double position, bool isHorizontal)
{
    auto guide = std::make_shared<MNObjectsContainerRulerGuide>();
    guide->m_position = position;
    guide->m_isHorizontal = isHorizontal;
    return guide;
}

void MNObjectsContainerRulerGuide::setPosition(double position)
{
    // NaN compares unequal to itself, so the second test treats NaN over NaN as no change; without
    // it each such call would register another undo step.
    if (position == m_position || (position != position && m_position != m_position))
        return;
    auto container = objectsContainer();
    // The undo action goes back through this setter, so undoing registers the opposite move and
    // notifies again. The old value is captured before the assignment below.
    if (container)
        if (auto undo = container->undoManager())
            undo->registerUndo(*this, [old = m_position](MNObjectsContainerRulerGuide& g) { g.setPosition(old); });
    m_position = position;
    if (container)
        container->notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainerRulerGuide::setIsHorizontal(bool yes)
{
    if (yes == m_isHorizontal)
        return;
    auto container = objectsContainer();
    if (container)
        if (auto undo = container->undoManager())
            undo->registerUndo(*this, [old = m_isHorizontal](MNObjectsContainerRulerGuide& g) { g.setIsHorizontal(old); });
    // Stored before the notification, so a delegate reading the guide sees the new orientation.
    m_isHorizontal = yes;
    if (container)
        container->notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainerRulerGuide::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeDouble(m_position, "position");
    coder.encodeBool(m_isHorizontal, "isHorizontal");
    // Locking the weak reference gives a null pointer when the guide has no canvas or the canvas
    // is gone.
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(objectsContainer())), "objectsContainer");
}

void MNObjectsContainerRulerGuide::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The stored number passes through coordinateFromFile before it becomes the position; the keys
    // must match those written by encodeWithCoder.
    m_position = MNModelRange::coordinateFromFile(coder.decodeDouble("position"));
    m_isHorizontal = coder.decodeBool("isHorizontal");
    // A back reference to the canvas being read: stored, not called into.
    m_objectsContainer = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer");
}

std::shared_ptr<platform::Object> MNObjectsContainerRulerGuide::copy() const
{
    return create(m_position, m_isHorizontal);
}
