#pragma once

// Hears a floating widget open and close. Each notice is the default of the widget's
// corresponding action (setWidgetWillOpenAction and the others), so a client that sets its own
// action replaces the notice.

class BaseFloatingWidget;

class BaseFloatingWidgetDelegate
{
public:
    virtual ~BaseFloatingWidgetDelegate() = default;
    virtual void widgetWillOpen(BaseFloatingWidget&) {}
    virtual void widgetWillClose(BaseFloatingWidget&) {}
    virtual void widgetDidClose(BaseFloatingWidget&) {}
};

// A view a widget points at that fades by itself (say, a button shown only under the pointer)
// and does not want the widget to hold it opaque while it is open.
class BaseFloatingWidgetAttachedView
{
public:
    virtual ~BaseFloatingWidgetAttachedView() = default;
    virtual bool ignoreButtonFadingFromFloatingWidgets(const BaseFloatingWidget& widget) const = 0;
};
