/*
 * Renders one sample text per request: it builds a text object, sets text and font, applies the
 * archived style and lets the compositor draw the object into an image. The constructor archives
 * the preset once; renderPreview changes no member, so requests share nothing but those bytes.
 */
#include "app/panels/FontPreviewRenderer.h"

#include "core/compositor/MNCompositor.h"
#include "core/filters/MNStylePreset.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/KeyedArchiver.h"

#include <exception>

FontPreviewRenderer::FontPreviewRenderer(const std::shared_ptr<MNStylePreset>& preset)
{
    if (!preset)
        return;
    auto data = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(preset)));
    if (data)
        m_presetArchive = std::move(*data);
}

platform::Image FontPreviewRenderer::renderPreview(const platform::Font& font, double backingScaleFactor) const
{
    // Both are declared outside the try block so that an object whose drawing throws is still torn
    // down below.
    std::shared_ptr<MNTextObject> object;
    platform::Image image;
    try {
        object = MNTextObject::create(nullptr);
        const auto& container = object->textContainer();
        if (!container)
            return {};
        container->setText(kPreviewText);
        container->setFont(font.withSize(kPreviewFontSize));
        if (m_presetArchive) {
            // Bytes that cannot be read, or that hold something other than a style preset, leave
            // the text unstyled.
            auto read = MNDocumentUnarchiver::create()->unarchiveWithDataReportingError(*m_presetArchive);
            if (read)
                if (const auto preset = std::dynamic_pointer_cast<MNStylePreset>(*read))
                    preset->applyToObject(object);
        }
        if (const auto descriptor = MNCompositor::
                imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                    object, platform::Size(kMaximumPreviewSide, kMaximumPreviewSide), backingScaleFactor, false, true,
                    std::nullopt)) {
            // The image is taken before the descriptor is torn down.
            image = descriptor->createCGImageRef();
            descriptor->teardown();
        }
    } catch (const std::exception&) {
        // A thumbnail that cannot be drawn stays empty; the browser shows the name alone.
        image = {};
    }
    if (object)
        object->teardown();
    return image;
}
