#pragma once

// The styles panel's template button of an embedded-document fill or border opens the object
// templates widget for that filter, attached to the button. The widget lives below the panels,
// the registry of what rows open lives here: the window classes register this once.

class ObjectTemplatesWidgetOpener {
public:
    static void registerClass();
};
