#pragma once

// A cairo-family context over a new zero-filled bitmap of its size that becomes a new image
// descriptor when the drawing ends. A width or height below 1 (or a bitmap larger than a
// drawing may take) gives no bitmap: drawing does nothing and the end answers null.

#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNDrawingContextMNImageDescriptorProvider.h"

#include <cstdint>
#include <memory>

class MNImageDescriptorCoreGraphicsDrawingContext : public MNBaseCoreGraphicsDrawingContext,
                                                    public MNDrawingContextMNImageDescriptorProvider
{
public:
    MNImageDescriptorCoreGraphicsDrawingContext();
    ~MNImageDescriptorCoreGraphicsDrawingContext() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void beginDrawingToImageDescriptor() override;
    std::shared_ptr<MNImageDescriptor> endDrawingToImageDescriptor() override;
    // Ends an open bitmap without making an image.
    void teardownContext();
    void teardown() override;

    // The bitmap's pixels while drawing (4 bytes per pixel); null otherwise.
    std::uint8_t* coreGraphicsContextBytes() const;

private:
    std::unique_ptr<platform::GraphicsContext> m_bitmap;
};
