/*
 * Declares a grid whose own state is just three circle sizes, with colours and centre lines
 * inherited. The kind template calls the static classInfo() and title() from outside the class, so
 * both have to stay public.
 */
#pragma once

// The centre lines and diagonals of the canvas with three circles about its centre.

#include "core/model/MNCircleGuidesSmartGrid.h"
#include "core/model/MNSmartGridKind.h"

#include <cstdint>
#include <optional>

class MNThreeCirclesSmartGrid : public MNSmartGridKind<MNThreeCirclesSmartGrid, MNCircleGuidesSmartGrid> {
public:
    static const platform::ClassInfo& classInfo();

    // Of the smaller half side.
    float relativeCenterCircleSize1() const { return m_relativeCenterCircleSize1; }
    void setRelativeCenterCircleSize1(float size);
    float relativeCenterCircleSize2() const { return m_relativeCenterCircleSize2; }
    void setRelativeCenterCircleSize2(float size);
    float relativeCenterCircleSize3() const { return m_relativeCenterCircleSize3; }
    void setRelativeCenterCircleSize3(float size);

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();

private:
    // Fractions of the smaller half side: on a 400 by 300 canvas that is 150, giving default radii
    // of 120, 97.5 and 75. The sizes are independent, so the first circle need not remain the
    // largest.
    float m_relativeCenterCircleSize1 = 0.8f;
    float m_relativeCenterCircleSize2 = 0.65f;
    float m_relativeCenterCircleSize3 = 0.5f;
};
