#pragma once

// A configurable preset: a finished design (a business card, a greeting card, a photo layout, a
// logo) that a person customises without touching its objects. The preset owns a document,
// offers a few standard editors (text, colour, gradient hue, glow, blur, hue, opacity) on objects
// of that document named by user name, marks where they apply with points of interest, and
// regenerates the document at every edit. Presets with slots also let the user put a picture
// file or a clipart into named objects.
//
// Life: made with no arguments; nothing is built until the document is first asked for. The
// first regeneration creates the document, registers the standard editors once (their initial
// values are read from the untouched document) and applies their values; every later edit
// applies all values again to the same document.
//
// Editing goes through key-value coding on the preset: the point widgets write under
// "standardEditorValues.<value key>", which regenerates once; a preset's own property set by key
// regenerates through its change report (setValueForKeyPath and didChangeValueForKey below).
// Key paths are complex key paths (HVKeyPathHelper) evaluated on the preset, so their first
// component "document" goes through document(): asked while a regeneration runs, it answers the
// document being built and never starts another regeneration.
//
// Threads: a preset instance is used by one thread at a time. The start-up window builds the
// documents of many presets on worker threads at once (each preset on one thread); the preset
// window uses its own preset on the main thread. Nothing but the read-only resources is shared.
//
// The standard editors live in MNBaseConfigurableObjectsContainerPreset_StandardEditors.cpp, the
// canvas markers and the picture and clipart slots in ..._Slots.cpp, the registry of preset
// classes in ..._Registry.cpp.

#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPresetPointOfInterest.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNBaseConfigurableObjectsContainerPresetDelegate;
class MNBaseFilter;
class MNBaseObject;
class MNDocument;
class MNDocumentCanvasView;

class MNBaseConfigurableObjectsContainerPreset : public platform::Object {
public:
    using PointOfInterest = MNBaseConfigurableObjectsContainerPresetPointOfInterest;
    using PointOfInterestPointer = MNConfigurablePresetPointOfInterestPointer;
    using PointOfInterestList = MNConfigurablePresetPointOfInterestList;

    // The fourteen standard editor types; the number is part of the stored value keys.
    enum StandardEditorType : std::int32_t {
        kOpacityEditor = 0,
        kTextEditor = 1,
        kFillColorEditor = 2,
        kLinearGradientHueEditor = 3,
        kRadialGradientHueEditor = 4,
        kColorReplaceGradientHueEditor = 5,
        kGradientGlowHueEditor = 6,
        kHDRGlowEditor = 7,
        kBlurGlowEditor = 8,
        kBackgroundBlurEditor = 9,
        kColorExtrudeEditor = 10,
        kGlowEditor = 11,
        kBlurEditor = 12,
        kHueAdjustEditor = 13,
    };

    static constexpr const char* kCategoryIconImageNameFormatPrefix = "StartupWindow_PresetCategory_";
    static constexpr const char* kSelectPictureButtonTitleKey = "_ConfigurablePresets_SelectPictureButton";
    static constexpr const char* kSelectClipartButtonTitleKey = "_ConfigurablePresets_SelectClipartButton";

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    MNBaseConfigurableObjectsContainerPreset();
    ~MNBaseConfigurableObjectsContainerPreset() override;
    // Tears the document down and lets go of the delegate and the waiting objects.
    void teardown() override;

    // --- Registry (MNBaseConfigurableObjectsContainerPreset_Registry.cpp)
    // The class names of every preset in display order (95).
    static const std::vector<std::string>& allPresetClassNames();
    // The registered classes of that list, in its order, each looked up by name when the list is
    // built; a name not registered is left out with a line in the log.
    static std::vector<const platform::ClassInfo*> allAvailablePresetClasses();
    // A new preset of the class (made with no arguments); none for a class that is no preset.
    static std::shared_ptr<MNBaseConfigurableObjectsContainerPreset> createPresetOfClass(const platform::ClassInfo& presetClass);

    // --- The document
    // The preset document, made by the first regeneration when there is none yet. Asked while a
    // regeneration runs, it answers the document being built (possibly none) without starting
    // another.
    std::shared_ptr<MNDocument> document();
    // The document as it is now, never building one.
    const std::shared_ptr<MNDocument>& currentDocument() const { return m_document; }
    // Hands the document over (to a new document window): the preset no longer owns it and
    // never tears it down.
    std::shared_ptr<MNDocument> takeDocument();
    // Creates the document if necessary, registers the standard editors the first time, and
    // applies the editors' values. Does nothing when called while it runs.
    virtual void regenerate();
    bool isRegenerating() const { return m_isRegenerating; }
    // How many regenerations ran to their end (what one edit costs, for tests and benchmarks).
    std::int64_t numberOfRegenerations() const { return m_numberOfRegenerations; }

    // --- Delegate (not owned)
    std::shared_ptr<MNBaseConfigurableObjectsContainerPresetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNBaseConfigurableObjectsContainerPresetDelegate>& delegate)
    {
        m_delegate = delegate;
    }

    // --- What the preset is
    // The sub-category name (no preset overrides it).
    virtual std::string title() const;
    virtual std::string categoryIdentifier() const;
    // Localised texts of the core framework's table, with an empty default (an untranslated
    // key shows itself).
    virtual std::string categoryName() const;
    virtual std::string subCategoryName() const;
    // "StartupWindow_PresetCategory_" followed by categoryIdentifier().
    virtual std::string categoryIconImageName() const;
    // The core framework's text for a key.
    static std::string localizedPresetString(std::string_view key);

    // --- Points of interest and their editors
    // The points of the standard editors; presets with slots of their own append theirs.
    virtual PointOfInterestList pointsOfInterest();
    // The property descriptions (inspector format, the preset being their value target) that
    // the point's widget shows; presets with slots append their buttons.
    virtual platform::ValueArray propertyEditDictionariesForPointOfInterest(const PointOfInterestPointer& point);

    // --- Markers (MNBaseConfigurableObjectsContainerPreset_Slots.cpp)
    static constexpr double kPointOfInterestMarkerSide = 24;
    // One 24 x 24 marker per point of interest, at the point on its canvas; a press on one
    // calls pointOfInterestHasBeenClicked with the point.
    void addPointsOfInterestToCanvas(const std::shared_ptr<MNDocumentCanvasView>& canvasView);
    // Hands the point to the delegate; without a delegate nothing happens.
    void pointOfInterestHasBeenClicked(const PointOfInterestPointer& point);

    // --- Picture slots (..._Slots.cpp)
    // What the application installs to let the user choose one picture file: it answers the
    // chosen path through the completion, or nothing when the user cancels (window-modal, so the
    // answer may come later). Files offered are PNG and JPEG (allowedImageFileExtensions, compared
    // without regard to case); whatever file comes back is decoded, and one that does not decode
    // changes nothing.
    using ImageOpenPanel = std::function<void(std::function<void(std::optional<std::string> path)> completion)>;
    static void setImageOpenPanel(ImageOpenPanel panel);
    static const std::vector<std::string>& allowedImageFileExtensions();
    static bool isAllowedImageFileExtension(std::string_view path);
    // Keeps the object until the panel answers, then calls didSelectFileAtPathForObject on a
    // chosen file. Without an installed panel nothing happens.
    void selectFileForObject(const std::shared_ptr<MNBaseObject>& object);
    const std::shared_ptr<MNBaseObject>& objectToSelectFileFor() const { return m_objectToSelectFileFor; }
    virtual void didSelectFileAtPathForObject(const std::string& path, const std::shared_ptr<MNBaseObject>& object);

    // --- Clipart slots (..._Slots.cpp)
    // Drops the object waiting before; with a delegate that shows cliparts it asks for one and
    // keeps the object, so that every later pick goes to it.
    void selectClipartForObject(const std::shared_ptr<MNBaseObject>& object);
    const std::shared_ptr<MNBaseObject>& objectToSelectClipartFor() const { return m_objectToSelectClipartFor; }
    // The chooser's pick; none is ignored.
    void delegateDidSelectClipart(const std::optional<platform::Path>& clipartPath);
    virtual void didSelectClipartForObject(const platform::Path& clipartPath, const std::shared_ptr<MNBaseObject>& object);

    // --- Finding objects of the document (never building it)
    // The first object of that exact user name over the canvases in order, sub-objects of groups
    // included.
    std::shared_ptr<MNBaseObject> objectInObjectsContainerWithUserName(const std::string& name) const;
    // The first filter of that object's style, in style order, of the class or a subclass.
    std::shared_ptr<MNBaseFilter> firstFilterOfClassOfObjectWithUserName(std::string_view className,
                                                                        const std::string& name) const;
    // "document.allObjectsFromObjectsContainersIncludingSubObjects[userName=<name>]".
    static std::string keyPathForObjectWithUserName(std::string_view userName);
    // The object a complex key path names (through document(), so it may build the document).
    std::shared_ptr<MNBaseObject> objectForComplexKeyPath(std::string_view keyPath);

    // --- Standard editors (..._StandardEditors.cpp)
    // Registers one editor (the anchor (0, 0) for none) and stores its current and initial
    // values; presets call it from addStandardEditors.
    void addStandardEditorWithTypeForComplexKeyPathWithAnchorPointOnObject(std::int32_t type, const std::string& keyPath,
                                                                           platform::Point anchor = platform::Point());
    // "standardEditorValues.Values_<type>___<object id>___<canvas id>", resolved afresh.
    std::string standardValuesKeyForEditorDict(const platform::ValueDictionary& description);
    // The same under "originalStandardEditorValues".
    std::string originalStandardValuesKeyForEditorDict(const platform::ValueDictionary& description);
    void assignValuesFromStandardEditors();
    PointOfInterestList pointsOfInterestFromStandardEditors();
    platform::ValueArray propertyEditDictionariesForPointOfInterestFromStandardEditors(const PointOfInterestPointer& point);

    // The filter class an editor type works on (colour fill, gradient fills, glows, blurs, hue
    // adjustment); none for the object's own opacity and text.
    static const char* filterClassNameForStandardEditorType(std::int32_t type);
    // Why the object cannot carry an editor of the type (no text, no such filter), or none.
    static std::optional<std::string> problemOfObjectForStandardEditorType(const MNBaseObject& object, std::int32_t type);

    const platform::ValueArray& standardEditorDescriptions() const { return m_standardEditorDescriptions; }
    const platform::ValueDictionary& standardEditorValues() const { return m_standardEditorValues; }
    const platform::ValueDictionary& originalStandardEditorValues() const { return m_originalStandardEditorValues; }
    void setStandardEditorValues(platform::ValueDictionary values);
    void setOriginalStandardEditorValues(platform::ValueDictionary values);
    bool standardEditorsAdded() const { return m_standardEditorsAdded; }

    // --- Key-value coding hooks
    // Stores through the generic setter, then regenerates once when no regeneration runs and
    // the path begins with "standardEditorValues".
    bool setValueForKeyPath(const platform::Value& value, std::string_view keyPath) override;
    // Passes the report on, then regenerates (outside a regeneration) for every key but the two
    // value dictionaries, whose edits the keyed setter above regenerates for.
    void didChangeValueForKey(std::string_view key) override;

protected:
    // Base: a configured document with one empty canvas when there is none.
    virtual void createDocumentIfNecessary();
    // Base: registers nothing. Members call it first, then register theirs.
    virtual void addStandardEditors();
    // Base: applies the standard editors' values.
    virtual void generateObjectsInDocument(const std::shared_ptr<MNDocument>& document);
    void setDocument(std::shared_ptr<MNDocument> document);

private:
    struct EditorTarget;
    EditorTarget resolveEditorTarget(const platform::ValueDictionary& description);
    void storeValuesOfNewEditor(std::int32_t type, const EditorTarget& target, const platform::ValueDictionary& description);
    void appendDescriptionsOfEditor(std::int32_t type, const std::string& key, platform::ValueArray& descriptions) const;
    void applyEditor(std::int32_t type, const EditorTarget& target, const platform::ValueDictionary& description);

    std::shared_ptr<MNDocument> m_document;
    std::weak_ptr<MNBaseConfigurableObjectsContainerPresetDelegate> m_delegate;
    bool m_isRegenerating = false;
    std::int64_t m_numberOfRegenerations = 0;
    platform::ValueArray m_standardEditorDescriptions;
    platform::ValueDictionary m_standardEditorValues;
    platform::ValueDictionary m_originalStandardEditorValues;
    bool m_standardEditorsAdded = false;
    std::shared_ptr<MNBaseObject> m_objectToSelectFileFor;
    std::shared_ptr<MNBaseObject> m_objectToSelectClipartFor;
};

using MNConfigurablePresetPointer = std::shared_ptr<MNBaseConfigurableObjectsContainerPreset>;
