#pragma once

// The centre lines and diagonals of the canvas with one circle about its centre.

#include "core/model/MNCircleGuidesSmartGrid.h"
#include "core/model/MNSmartGridKind.h"

#include <cstdint>
#include <optional>

class MNCenterCircleSmartGrid : public MNSmartGridKind<MNCenterCircleSmartGrid, MNCircleGuidesSmartGrid> {
public:
    static const platform::ClassInfo& classInfo();

    // Of the smaller half side.
    float relativeCenterCircleSize() const { return m_relativeCenterCircleSize; }
    void setRelativeCenterCircleSize(float size);

    GeometryList snappingGeometryForObjectsContainerSize(platform::Size size) const override;
    platform::ValueArray propertyEditorDictionaries() const override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    static std::string title();

private:
    float m_relativeCenterCircleSize = 0.75f;
};
