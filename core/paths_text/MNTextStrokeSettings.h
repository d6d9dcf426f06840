#pragma once

// The stroke settings point text and text boxes share (path mode, stroke width, line join,
// dash): each setter is undoable, announced, and reported to the change manager where the
// inspector follows it. The two classes sit on different transform bases, so the setters are
// written once here over the concrete class and its own fields.

#include "core/modelbase/MNChangeManagerAwareObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/objects/MNStrokeSettingSetters.h"
#include "core/paths_text/MNTextContainer.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace MNTextStrokeSettings {

template <class Text, class Value> void reportedChange(Text& text, const char* key, Value& field, Value value)
{
    const Value old = field;
    auto manager = text.changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(text.shared_from_this());
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, key, platform::Value(old));
    {
        platform::ChangeAnnouncement announce(&text, key);
        field = value;
    }
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, key, platform::Value(value));
    text.markContentAsDirty();
}

template <class Text> void setPathMode(Text& text, std::int32_t& field, std::int32_t mode)
{
    MNStrokeSettingSetters::setPathMode(text, text.undoManager(), field, mode);
}

template <class Text> void setStrokeLineWidth(Text& text, float& field, float width)
{
    if (width == field || (std::isnan(width) && std::isnan(field)))
        return;
    const float old = field;
    if (auto undo = text.undoManager())
        undo->registerUndo(text, [old](Text& o) { o.setStrokeLineWidth(old); });
    reportedChange(text, "strokeLineWidth", field, width);
}

template <class Text> void setLineJoin(Text& text, std::int32_t& field, std::int32_t join)
{
    if (join == field)
        return;
    const std::int32_t old = field;
    if (auto undo = text.undoManager())
        undo->registerUndo(text, [old](Text& o) { o.setLineJoin(old); });
    reportedChange(text, "lineJoin", field, join);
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
