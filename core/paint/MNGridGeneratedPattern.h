/*
 * Declares a pattern with four editable settings: two numbers and two shared colour handles. The
 * settings live in their own fields, while Values gathers the same four as plain numbers and
 * colours in one Snapshot. The drawing method is const and takes the mask, zoom factor and rects
 * from its caller, so it cannot assign to the setting fields.
 */
#pragma once

// A grid of vertical and horizontal lines over a background: lines `gridSize` wide every
// `gridSize` + `gridSpacing` (canvas units), the first ones on the mask rect's left and bottom
// edges.

#include "core/paint/MNBaseGeneratedPattern.h"

#include "platform/graphics/Color.h"

class MNGridGeneratedPattern : public MNBaseGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initDefaults() override;
    std::string displayNameKey() const override { return "_GridGeneratedPattern"; }

    float gridSize() const { return m_gridSize; }
    void setGridSize(float size);
    float gridSpacing() const { return m_gridSpacing; }
    void setGridSpacing(float spacing);
    const std::shared_ptr<MNColorHandle>& gridColorHandle() const { return m_gridColorHandle; }
    void setGridColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& backgroundColorHandle() const { return m_backgroundColorHandle; }
    void setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle);

    // The list has two entries, grid colour first, even while a handle is null, so a caller has to
    // check each one.
    std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const override
    {
        return {m_gridColorHandle, m_backgroundColorHandle};
    }
    platform::ValueArray propertyEditDictionaries() const override;
    void alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& maskRect,
        const platform::Rect& paddedRect, MNGeneratedPatternRenderContext& render) const override;

    std::vector<StoredValue> storedValues() const override;

protected:
    void refreshRenderValues() override;

private:
    struct Values {
        float size, spacing;
        std::optional<platform::Color> grid, background;
    };
    // With these defaults a line one unit wide starts every 1 + 30 = 31 units: at 0, 31, 62 and so
    // on.
    float m_gridSize = 1;
    float m_gridSpacing = 30;
    std::shared_ptr<MNColorHandle> m_gridColorHandle;
    std::shared_ptr<MNColorHandle> m_backgroundColorHandle;
    Snapshot<Values> m_values;
};
