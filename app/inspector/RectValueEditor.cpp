/*
 * Splits the target's rectangle into four numbers for the fields and joins edited numbers into a
 * rectangle again, in the order x, y, width, height.
 */
#include "app/inspector/RectValueEditor.h"

using platform::Value;

namespace {

platform::Rect rectOr0(const Value& value)
{
    return value.asRect() ? *value.asRect() : platform::Rect(0, 0, 0, 0);
}

} // namespace

std::optional<std::vector<double>> RectValueEditor::componentsOfTarget() const
{
    const platform::Rect rect = rectOr0(targetValue());
    return std::vector<double>{rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

// Needs at least four components, as the indexing is unchecked. The change is new minus old: going
// from (0, 0, 100, 50) to (10, 0, 120, 50) gives (10, 0, 20, 0).
RectValueEditor::ValueAndChange RectValueEditor::valueAndChangeForComponents(std::span<const float> components) const
{
    const platform::Rect newRect(components[0], components[1], components[2], components[3]);
    const platform::Rect oldRect = rectOr0(targetValue());
    const platform::Rect change(newRect.origin.x - oldRect.origin.x, newRect.origin.y - oldRect.origin.y,
                                newRect.size.width - oldRect.size.width, newRect.size.height - oldRect.size.height);
    return {Value(newRect), Value(change)};
}
