#pragma once

// The ellipse created in stroke mode; otherwise the same shape, and it can be switched to fill.

#include "core/objects/MNEllipseObject.h"

class MNStrokedEllipseObject : public MNEllipseObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    std::string displayName() const override;
};
