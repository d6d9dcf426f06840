/*
 * Gives the path-based pattern its class info, name key and circular outline.
 */
#pragma once

// Circle sprites.

#include "core/paint/MNBasePathBasedGeneratedPattern.h"

class MNEllipseGeneratedPattern : public MNBasePathBasedGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_EllipseGeneratedPattern"; }

protected:
    // halfExtent is the radius of the circle, not its diameter.
    std::optional<platform::Path> pathWithSizeForRender(float halfExtent, SpriteRender& render) const override;
};
