#pragma once

// The last step of drawing a preset document: every object a preset table names gets the effect
// its editors work on when the drawing did not give it one already — a colour fill for a colour
// editor, a linear or radial gradient from a lighter tint to the object's own colour for the
// gradient-hue editors, a glow in the object's colour, a hue adjustment that changes nothing yet.
// Designs then draw shapes and colours and leave the editing layers to this pass; what a design
// set itself is kept.

#include <memory>

class MNDocument;
struct MNConfigurablePresetTable;

namespace presetkit {

void giveNamedObjectsTheirEditorsEffects(const std::shared_ptr<MNDocument>& document, const MNConfigurablePresetTable& table);

} // namespace presetkit
