#pragma once

// The sheets other parts of the application open by name, before (and after) the issues that
// build them land: a sheet's issue registers its factory here, and a command whose sheet is not
// registered is not offered. Names come only from the constants below, never from a document.

#include "core/modelbase/MNObjectCollections.h"

#include <functional>
#include <memory>
#include <string>

class HVBaseSheet;
class MNDocument;
class MNDocumentCanvasView;
class MNObjectsContainer;

// What a sheet is opened with; each sheet reads the parts its initialiser names.
struct SheetRequest {
    // The object the sheet edits (the brush sheet's object, the image sheets' image).
    std::shared_ptr<MNBaseObject> object;
    // The objects it also applies to, or edits (the brush sheet's further objects, the line-dash
    // and presets sheets' objects).
    MNBaseObjectList objects;
    std::shared_ptr<MNDocumentCanvasView> documentCanvasView;
    // The canvas the sheet edits and its document (the canvas sheet).
    std::shared_ptr<MNObjectsContainer> objectsContainer;
    std::shared_ptr<MNDocument> document;
};

class SheetFactoryRegistry {
public:
    static constexpr const char* kSelectBrushSheet = "SelectBrushSheet";
    static constexpr const char* kEditLineDashSheet = "EditLineDashSheet";
    static constexpr const char* kImageMaskingSheet = "ImageMaskingSheet";
    static constexpr const char* kVectoriziationSheet = "VectoriziationSheet";
    static constexpr const char* kImageEnhanceSheet = "ImageEnhanceSheet";
    static constexpr const char* kPresetsLabSheet = "PresetsLabSheet";
    static constexpr const char* kEditCanvasSheet = "EditCanvasSheet";

    // A new sheet for the request; null when it cannot be made for it.
    using Factory = std::function<std::shared_ptr<HVBaseSheet>(const SheetRequest& request)>;

    // Registering a name again replaces it.
    static void registerSheetClass(const std::string& className, Factory factory);
    static void unregisterSheetClass(const std::string& className);
    static bool isSheetClassRegistered(const std::string& className);
    // Null for an unregistered name.
    static std::shared_ptr<HVBaseSheet> makeSheetOfClass(const std::string& className, const SheetRequest& request);
};
