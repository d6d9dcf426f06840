// The point text's inspector and snapping geometry.

#include "core/objects/MNBaseAffineTransformRectObject.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"
#include "core/paths_text/MNTextObjectSharedParts.h"

namespace Keys = MNPropertyDescriptionKeys;

// Extends the base's inspector rows and snapping geometry with what the text brings. The inspector
// list runs from the base's rows through the container's groups to the path group; without a
// container the middle part is left out. Snapping keeps the base's geometry and adds the mask
// frame when there is a valid mask rectangle.
platform::ValueArray MNTextObject::customPropertyEditDictionaries() const
{
    platform::ValueArray descriptions = MNBaseAffineTransformRotateObject::customPropertyEditDictionaries();
    if (m_textContainer) {
        platform::ValueArray text = m_textContainer->customPropertyEditDictionaries();
        platform::ValueDictionary button{
            {Keys::kPropertyEditorClassName, "EnterSingleObjectsToolsModeValueEditor"}};
        // In a const method shared_from_this() gives a pointer to const, so the cast is needed to
        // call through a non-const pointer. The object must be owned by a shared_ptr.
        auto self = std::const_pointer_cast<MNTextObject>(
            std::static_pointer_cast<const MNTextObject>(shared_from_this()));
        button["ObjectForToolsMode"] = platform::Value(std::static_pointer_cast<platform::Object>(
            self->textObjectAlignLettersToObjectSingleObjectsToolsMode()));
        button[Keys::kTitle] =
            MNPropertyDescriptionBuilder::localized("_AlignLettersToObjectSingleObjectsToolsMode");
        // The button joins the "Font" group before the rows are copied into descriptions; added to
        // `text` later, it would not appear.
        MNPropertyDescriptionBuilder::appendRowsToGroup(text, "Font", {platform::Value(std::move(button))});
        descriptions.insert(descriptions.end(), text.begin(), text.end());
    }
    descriptions.emplace_back(MNTextObjectSharedParts::pathGroup());
    return descriptions;
}

std::vector<std::shared_ptr<MNBaseSnappingGeometry>> MNTextObject::snappingGeometry() const
{
    auto geometry = MNBaseAffineTransformRotateObject::snappingGeometry();
    if (!hasValidMaskRect())
        return geometry;
    MNBaseAffineTransformRectObject::appendFrameSnappingGeometry(
        geometry, *this, untransformedMaskRectWithAdditionalSuperTransform(std::nullopt), maskTransform());
    return geometry;
}
