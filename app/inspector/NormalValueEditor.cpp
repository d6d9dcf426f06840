/*
 * Makes the inherited vector editor produce HVNormalValue objects from three components.
 */
#include "app/inspector/NormalValueEditor.h"

#include "core/helpers/HVNormalValue.h"

std::shared_ptr<HVVectorValue> NormalValueEditor::makeValue(float x, float y, float z) const
{
    return HVNormalValue::create(x, y, z);
}
