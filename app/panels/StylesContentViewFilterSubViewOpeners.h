#pragma once

// Sheets, widgets and editors that a filter row opens but that come with later work (the
// shaded-material sheet, the object templates widget, the embedded-document editor). Each
// registers an opener here under its class name when it exists; a row offers the button that
// opens it only while the name is registered, so no button does nothing.

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MNBaseFilter;
class MNBaseObject;
class MNDocument;
class MNDocumentCanvasView;
class QWidget;
namespace platform {
class Object;
}

struct StylesContentViewFilterSubViewOpenRequest {
    std::shared_ptr<MNBaseFilter> filter;
    // The value the opener works on (the shaded material, the embedded document), if any.
    std::shared_ptr<platform::Object> subject;
    // The object to preview and the filter's index in its style (the shaded-material sheet).
    std::shared_ptr<MNBaseObject> object;
    std::int64_t filterIndexInObject = -1;
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNDocumentCanvasView> documentCanvasView;
    // The control the request came from (a widget opens attached to it), and the window on
    // which sheets open.
    QPointer<QWidget> sender;
    QPointer<QWidget> windowForSheets;
};

class StylesContentViewFilterSubViewOpeners {
public:
    using Opener = std::function<void(const StylesContentViewFilterSubViewOpenRequest&)>;

    static constexpr const char* kEditShadedMaterialSheet = "EditShadedMaterialSheet";
    static constexpr const char* kObjectTemplatesWidget = "ObjectTemplatesWidget";
    static constexpr const char* kEmbeddedDocumentEditor = "MyEmbeddedDocument";

    // Registering a name again replaces its opener.
    static void registerOpener(const std::string& className, Opener opener);
    static void unregisterOpener(const std::string& className);
    static bool isRegistered(const std::string& className);
    // False when nothing is registered under the name.
    static bool open(const std::string& className, const StylesContentViewFilterSubViewOpenRequest& request);
};
