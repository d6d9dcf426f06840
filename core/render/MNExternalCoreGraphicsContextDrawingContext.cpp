/*
 * Hands drawing meant for the base bitmap-style context to a graphics context that the caller
 * supplies and keeps owning. Initialisation runs the base set-up first and then installs the
 * borrowed pointer, which teardown clears again.
 */
#include "core/render/MNExternalCoreGraphicsContextDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNExternalCoreGraphicsContextDrawingContext::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNExternalCoreGraphicsContextDrawingContext>(
            "MNExternalCoreGraphicsContextDrawingContext", MNBaseCoreGraphicsDrawingContext::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNExternalCoreGraphicsContextDrawingContext)

void MNExternalCoreGraphicsContextDrawingContext::
    initWithContextProviderAndExternalCoreGraphicsContextAndWidthAndHeightAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, platform::GraphicsContext* context,
        std::int64_t width, std::int64_t height, double contentsScale)
{
    initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), width, height,
                                                             contentsScale);
    // Set after the base initialiser, so the caller's context is the one left in place.
    setCoreGraphicsContext(context);
}

void MNExternalCoreGraphicsContextDrawingContext::teardown()
{
    // Cleared first, so the base teardown cannot reach the borrowed context through this object.
    setCoreGraphicsContext(nullptr);
    MNBaseCoreGraphicsDrawingContext::teardown();
}
