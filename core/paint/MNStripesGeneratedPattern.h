/*
 * Declares the stripe pattern, which keeps its editable numbers and colour handles apart from the
 * snapshot it renders from. refreshRenderValues carries the first into the second, so a change to
 * a member shows in a render only once that has run.
 */
#pragma once

// Parallel stripes at any angle over a background: stripes `stripesSize` wide with gaps of
// `stripesSpacing` (canvas units), turned by `stripesRotation` degrees counter-clockwise
// (0 vertical, 90 horizontal), drawn in a square large enough to cover the mask at any angle.

#include "core/paint/MNBaseGeneratedPattern.h"

#include "platform/graphics/Color.h"

class MNStripesGeneratedPattern : public MNBaseGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initDefaults() override;
    std::string displayNameKey() const override { return "_StripesGeneratedPattern"; }

    float stripesSize() const { return m_stripesSize; }
    void setStripesSize(float size);
    float stripesSpacing() const { return m_stripesSpacing; }
    void setStripesSpacing(float spacing);
    float stripesRotation() const { return m_stripesRotation; }
    void setStripesRotation(float rotation);
    const std::shared_ptr<MNColorHandle>& stripesColorHandle() const { return m_stripesColorHandle; }
    void setStripesColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& backgroundColorHandle() const { return m_backgroundColorHandle; }
    void setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle);

    // The same two handles that storedValues lists as colours and refreshRenderValues resolves; a
    // new colour has to be added in all of these places.
    std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const override
    {
        return {m_stripesColorHandle, m_backgroundColorHandle};
    }
    platform::ValueArray propertyEditDictionaries() const override;
    void alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& maskRect,
        const platform::Rect& paddedRect, MNGeneratedPatternRenderContext& render) const override;

    std::vector<StoredValue> storedValues() const override;

protected:
    void refreshRenderValues() override;

private:
    // Plain copies with the colours already resolved, so drawing the stripes needs no colour
    // handle.
    struct Values {
        float size, spacing, rotation;
        // A background without a value is skipped when drawing.
        std::optional<platform::Color> stripes, background;
    };
    // The defaults of 20 and 20 draw stripes and gaps of equal width, one stripe every 40 units.
    float m_stripesSize = 20;
    float m_stripesSpacing = 20;
    float m_stripesRotation = 45;
    // Both handles start null; initDefaults gives white stripes on a dark background.
    std::shared_ptr<MNColorHandle> m_stripesColorHandle;
    std::shared_ptr<MNColorHandle> m_backgroundColorHandle;
    Snapshot<Values> m_values;
};
