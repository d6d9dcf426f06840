/*
 * Keeps a combined group together with its title and turns it into a preview image on request.
 * Drawing puts a copy of the group on a temporary canvas, renders it through the compositor and
 * tears the canvas down again. The held group thus stays off any canvas until it is applied, and
 * teardown relies on that to tell whether the group is still its own to destroy.
 */
#include "core/presets/MNCombineSuggestion.h"

#include "core/compositor/MNCompositor.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNCombineSuggestion::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCombineSuggestion>("MNCombineSuggestion", platform::Object::classInfo()).registerClass();
    return info;
}

std::shared_ptr<MNCombineSuggestion> MNCombineSuggestion::create(const std::shared_ptr<MNGroupObject>& group,
                                                                 const std::string& title, bool isCurrentStateOfObjects)
{
    auto made = std::make_shared<MNCombineSuggestion>();
    made->m_resultGroup = group;
    made->m_title = title;
    made->m_isCurrentStateOfObjects = isCurrentStateOfObjects;
    return made;
}

platform::Image MNCombineSuggestion::createPreviewImageWithColorSpace(const std::optional<std::string>& colorSpace) const
{
    if (!m_resultGroup)
        return {};
    // Adding the held group itself would give it a canvas, and teardown would then leave it alone
    // as if it had been applied.
    auto copy = platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(m_resultGroup));
    if (!copy)
        return {};
    auto container = MNObjectsContainer::create();
    container->addNewlyCreatedObject(copy);
    container->sizeToFit();
    platform::Image image;
    if (const auto descriptor = MNCompositor::
            imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                container, platform::Size(kPreviewMaximumSize, kPreviewMaximumSize), 1, false, true, colorSpace)) {
        image = descriptor->createCGImageRef();
        descriptor->teardown();
    }
    // Reached with or without a descriptor; without one the null image is returned.
    container->teardown();
    return image;
}

void MNCombineSuggestion::teardown()
{
    // After the reset a second call finds no group and skips this step.
    if (m_resultGroup && !m_resultGroup->objectsContainer())
        m_resultGroup->teardown();
    m_resultGroup.reset();
    platform::Object::teardown();
}
