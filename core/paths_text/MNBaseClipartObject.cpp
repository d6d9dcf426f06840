/*
 * Supplies the behaviour clipart classes share: registration, copying, undo suppression and
 * thumbnail rendering. The thumbnail takes the object's start size, has the mask descriptor built
 * at that size and draws it into a bitmap. The thumbnail-only flag travels with copies and
 * withholds the undo manager from setters that ask for it here.
 */
#include "core/paths_text/MNBaseClipartObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLogging.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <exception>

const platform::ClassInfo& MNBaseClipartObject::classInfo()
{
    using O = MNBaseClipartObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNBaseClipartObject", MNBaseAffineTransformRectObject::classInfo())
            .supportsSecureCoding()
            .property("isValid", &O::isValid)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseClipartObject)

std::shared_ptr<platform::Object> MNBaseClipartObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNBaseClipartObject>(MNBaseAffineTransformRectObject::copy());
    if (!made)
        return nullptr;
    // The flag is set in this base copy, so it already holds when a subclass's copy goes on to
    // call its own setters.
    made->beginCopyWithZone();
    made->setOnlyUsedForThumbnail(m_onlyUsedForThumbnail);
    made->endCopyWithZone();
    return made;
}

std::string MNBaseClipartObject::displayName() const
{
    return MNPropertyDescriptionBuilder::localized("_ClipartDisplayName");
}

std::shared_ptr<platform::UndoManager> MNBaseClipartObject::undoManagerForChanges() const
{
    return m_onlyUsedForThumbnail ? nullptr : undoManager();
}

std::optional<platform::Image> MNBaseClipartObject::thumbnail() const
{
    const platform::Size size = startSize();
    // The negated test also catches NaN, and the default start size of (0, 0) ends here.
    if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return std::nullopt;
    try {
        auto descriptor = untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(size, std::nullopt);
        if (!descriptor)
            return std::nullopt;
        // Rounded up so that a fractional edge still gets pixels: 12.3 by 20 makes a 13 by 20
        // bitmap.
        auto context = platform::GraphicsContext::createBitmap(platform::Size(std::ceil(size.width), std::ceil(size.height)));
        if (!context)
            return std::nullopt;
        descriptor->drawInContext(*context);
        return context->makeImageCopy();
    } catch (const std::exception& failure) {
        MNLogging::logFromObjectTypeMessage("MNBaseClipartObject", 0, failure.what());
        return std::nullopt;
    }
}
