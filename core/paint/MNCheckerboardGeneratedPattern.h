#pragma once

// A checkerboard of two colours with square cells `size` canvas units wide; the cell at the
// mask rect's bottom left corner, and every cell whose column and row add up to an even
// number, has colour 2.

#include "core/paint/MNBaseGeneratedPattern.h"

#include "platform/graphics/Color.h"

class MNCheckerboardGeneratedPattern : public MNBaseGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initDefaults() override;
    std::string displayNameKey() const override { return "_CheckerboardGeneratedPattern"; }

    float size() const { return m_size; }
    void setSize(float size);
    const std::shared_ptr<MNColorHandle>& color1Handle() const { return m_color1Handle; }
    void setColor1Handle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& color2Handle() const { return m_color2Handle; }
    void setColor2Handle(const std::shared_ptr<MNColorHandle>& handle);

    std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const override { return {m_color1Handle, m_color2Handle}; }
    platform::ValueArray propertyEditDictionaries() const override;
    void alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& maskRect,
        const platform::Rect& paddedRect, MNGeneratedPatternRenderContext& render) const override;

    std::vector<StoredValue> storedValues() const override;

protected:
    void refreshRenderValues() override;

private:
    struct Values {
        float size;
        std::optional<platform::Color> color1, color2;
    };
    float m_size = 10;
    std::shared_ptr<MNColorHandle> m_color1Handle;
    std::shared_ptr<MNColorHandle> m_color2Handle;
    Snapshot<Values> m_values;
};
