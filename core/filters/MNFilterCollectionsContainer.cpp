/*
 * Binds a canvas's shared styles to that canvas through a weak reference, so the canvas can own
 * this object without a cycle. create() makes and binds in one go, while a copied object starts
 * with no links and gets them from the setters. Archiving carries the canvas link alone.
 */
#include "core/filters/MNFilterCollectionsContainer.h"

#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

const platform::ClassInfo& MNFilterCollectionsContainer::classInfo()
{
    // The local static registers the class on the first call only; later calls return the same
    // info.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFilterCollectionsContainer>("MNFilterCollectionsContainer", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFilterCollectionsContainer)

std::shared_ptr<MNFilterCollectionsContainer>
MNFilterCollectionsContainer::create(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto shared = std::make_shared<MNFilterCollectionsContainer>();
    shared->initWithObjectsContainer(container);
    return shared;
}

void MNFilterCollectionsContainer::initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    m_objectsContainer = container;
}

void MNFilterCollectionsContainer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The weak reference is locked here, so a canvas already gone is passed on as null. The undo
    // manager is not written.
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(objectsContainer())), "objectsContainer");
}

void MNFilterCollectionsContainer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The undo manager stays unset after decoding until setUndoManager is called.
    m_objectsContainer = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer");
}

std::shared_ptr<platform::Object> MNFilterCollectionsContainer::copy() const
{
    // Neither canvas nor undo manager is carried over.
    return std::make_shared<MNFilterCollectionsContainer>();
}

void MNFilterCollectionsContainer::teardown()
{
    m_objectsContainer.reset();
    m_undoManager.reset();
    platform::Object::teardown();
}
