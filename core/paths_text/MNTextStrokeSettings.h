#pragma once

// What point text and text boxes share of the stroke settings (path mode, stroke width, line
// join, dash): the path-mode and dash setters, taking them over from a recently inserted text,
// and the properties by name. The two classes sit on different transform bases, so these are
// written once here over the concrete class and its own fields.

#include "core/helpers/MNLineDashDescriptor.h"
#include "core/objects/MNStrokeSettingSetters.h"
#include "core/paths_text/MNTextContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

#include <cstdint>
#include <memory>

namespace MNTextStrokeSettings {

template <class Text> void setPathMode(Text& text, std::int32_t& field, std::int32_t mode)
{
    MNStrokeSettingSetters::setPathMode(text, text.undoManager(), field, mode);
}

template <class Text>
void setLineDashDescriptor(Text& text, std::shared_ptr<MNLineDashDescriptor>& field,
                           const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    MNStrokeSettingSetters::setLineDashDescriptor(text, text.undoManager(), field, descriptor);
}

// A new text takes the stroke settings and the font of the last similar text added.
template <class Text> void copyFromRecentlyInserted(Text& text, const Text& other)
{
    text.setPathMode(other.pathMode());
    text.setStrokeLineWidth(other.strokeLineWidth());
    text.setLineDashDescriptor(other.lineDashDescriptor());
    text.setLineJoin(other.lineJoin());
    if (text.textContainer() && other.textContainer()) {
        text.textContainer()->setFont(other.textContainer()->font());
        text.textContainer()->setFontSize(other.textContainer()->fontSize());
    }
}

// The properties both text kinds expose by name: the stroke settings above, the text container
// and whether the text is drawn as an outline.
template <class Text>
platform::ClassBuilder<Text>& registerSharedProperties(platform::ClassBuilder<Text>& builder)
{
    using O = Text;
    return builder.property("pathMode", &O::pathMode, &O::setPathMode)
        .property("strokeLineWidth", &O::strokeLineWidth, &O::setStrokeLineWidth)
        .property("lineJoin", &O::lineJoin, &O::setLineJoin)
        .valueProperty("lineDashDescriptor", platform::Value::Kind::Object,
                       MNStrokeSettingSetters::lineDashDescriptorValue<O>,
                       MNStrokeSettingSetters::setLineDashDescriptorValue<O>)
        .valueProperty(
            "textContainer", platform::Value::Kind::Object,
            [](const O& o) {
                return platform::Value(std::static_pointer_cast<platform::Object>(o.textContainer()));
            },
            [](O& o, const platform::Value& v) {
                auto container = v.objectAs<MNTextContainer>();
                if (!container)
                    return false;
                o.setTextContainer(container);
                return true;
            })
        .property("isInStrokePathMode", &O::isInStrokePathMode);
}

} // namespace MNTextStrokeSettings
