#pragma once

// Minimal form until the rendering work lands.
// The shared image type of rendering. Here it holds only a bitmap drawing context in the
// system's pixel layout, opened for drawing between begin and end of access; every end of
// access renews the content magic number.

#include "core/helpers/MNBaseDescriptor.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>

class MNImageDescriptor : public MNBaseDescriptor
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new bitmap of the size (zeroed, or over `bytes`: 4 x width x height bytes from
    // std::malloc, which the descriptor then frees). A side below 1 gives a descriptor without
    // content.
    static std::shared_ptr<MNImageDescriptor>
    initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        std::int64_t width, std::int64_t height, void* bytes, std::optional<platform::ColorSpace> space,
        bool flipped);
    // A descriptor whose content is a bitmap holding the image's pixels.
    static std::shared_ptr<MNImageDescriptor> initWithCGImageRef(const platform::Image& image);

    // In pixels; (0, 0) without content.
    platform::Size size() const;
    // The bitmap context (null without content) until endAccessingCGContext.
    platform::GraphicsContext* beginAccessingCGContext();
    void endAccessingCGContext();
    platform::GraphicsContext* contextRefDuringBeginEndCalls() const
    {
        return m_accessing ? m_context.get() : nullptr;
    }
    // A copy of the current pixels; the null image without content.
    platform::Image createCGImageRef() const;

    void teardown() override;

private:
    std::unique_ptr<platform::GraphicsContext> m_context;
    bool m_accessing = false;
};
