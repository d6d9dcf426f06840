/*
 * Translates between the three number fields of the base class and a vector object, in the order
 * x, y, z.
 */
#include "app/inspector/VectorValueEditor.h"

#include "core/helpers/HVVectorValue.h"

using platform::Value;

std::shared_ptr<HVVectorValue> VectorValueEditor::makeValue(float x, float y, float z) const
{
    return HVVectorValue::create(x, y, z);
}

std::optional<std::vector<double>> VectorValueEditor::componentsOfTarget() const
{
    const auto vector = targetValue().objectAs<HVVectorValue>();
    if (!vector)
        return std::nullopt;
    return std::vector<double>{vector->x(), vector->y(), vector->z()};
}

// Expects at least three components and a non-null result from makeValue.
VectorValueEditor::ValueAndChange VectorValueEditor::valueAndChangeForComponents(std::span<const float> components) const
{
    const auto newVector = makeValue(components[0], components[1], components[2]);
    const auto old = targetValue().objectAs<HVVectorValue>();
    // The new side is read back from the created vector, so an adjustment made by an overridden
    // makeValue counts in the change. From (1, 2, 3) to (1, 5, 3) the change is (0, 3, 0); without
    // an old vector it equals the new one.
    const auto change = HVVectorValue::create(newVector->x() - (old ? old->x() : 0.0f), newVector->y() - (old ? old->y() : 0.0f),
                                              newVector->z() - (old ? old->z() : 0.0f));
    return {Value(newVector), Value(change)};
}
