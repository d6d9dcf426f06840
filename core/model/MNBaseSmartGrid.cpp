#include "core/model/MNBaseSmartGrid.h"

#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNBaseSmartGrid::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseSmartGrid>("MNBaseSmartGrid", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("floatsAboveObjects", &MNBaseSmartGrid::floatsAboveObjects, &MNBaseSmartGrid::setFloatsAboveObjects)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseSmartGrid)

std::shared_ptr<MNBaseSmartGrid> MNBaseSmartGrid::create()
{
    return std::make_shared<MNBaseSmartGrid>();
}

void MNBaseSmartGrid::setFloatsAboveObjects(bool yes)
{
    if (yes == m_floatsAboveObjects)
        return;
    m_floatsAboveObjects = yes;
    if (auto container = objectsContainer())
        container->notifyDelegatesAboutChangedGrid(std::static_pointer_cast<MNBaseSmartGrid>(shared_from_this()));
}

void MNBaseSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(objectsContainer())), "objectsContainer");
    coder.encodeBool(m_floatsAboveObjects, "floatsAboveObjects");
}

void MNBaseSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    m_objectsContainer = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer");
    m_floatsAboveObjects = coder.decodeBool("floatsAboveObjects");
}

std::shared_ptr<platform::Object> MNBaseSmartGrid::copy() const
{
    auto grid = std::dynamic_pointer_cast<MNBaseSmartGrid>(objectClass().create());
    if (!grid)
        grid = std::make_shared<MNBaseSmartGrid>();
    grid->setFloatsAboveObjects(m_floatsAboveObjects);
    return grid;
}
