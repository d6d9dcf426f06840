#pragma once

// Registers the object-tools panels with the panel registry under their class names, so the
// inspector can make the panel of the canvas's tools mode. A name already registered (by a test
// or an earlier window) is left as it is.

namespace ObjectToolsModePanelRegistration {

void registerClasses();

} // namespace ObjectToolsModePanelRegistration
