#pragma once

// A normal vector: a vector editor that writes normal values.

#include "app/inspector/VectorValueEditor.h"

class NormalValueEditor : public VectorValueEditor {
protected:
    std::shared_ptr<HVVectorValue> makeValue(float x, float y, float z) const override;
};
