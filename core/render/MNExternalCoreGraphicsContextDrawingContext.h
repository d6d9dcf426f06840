#pragma once

// A cairo-family context that draws into a graphics context owned by the caller (PDF, EPS,
// printing). The caller keeps that context alive until this one is torn down.

#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNDrawingContextExternalCGContextRefSupport.h"

class MNExternalCoreGraphicsContextDrawingContext : public MNBaseCoreGraphicsDrawingContext,
                                                    public MNDrawingContextExternalCGContextRefSupport
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithContextProviderAndExternalCoreGraphicsContextAndWidthAndHeightAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, platform::GraphicsContext* context,
        std::int64_t width, std::int64_t height, double contentsScale);
    void beginDrawingToExternalCGContext() override {}
    void endDrawingToExternalCGContext() override {}
    void teardown() override;
};
