#pragma once

// One configured export: which canvases, with which background and labels, to which file. The
// format jobs (bitmaps, PDF, EPS, and the vector and layered writers) derive from it; the
// export controller runs them and the export sheet edits and previews them.
//
// The execution contract every format job keeps (the controller relies on it):
// - executeWithDocument...() is called on a background thread with the controller's copy of
//   the document and calls the completion handler exactly once, with no error on success. The
//   bitmap jobs complete before they return; the PDF and EPS jobs finish on the main thread.
// - The progress handler takes (fraction of this job, text or none). The job keeps it only
//   while it executes; keeping, reading and forgetting it happen under one lock, so a render
//   progress message that arrives from the main thread after the execution has ended is
//   dropped and never reaches a handler of an ended execution.
// - On success the result lies at temporaryURLToSaveExecuteWithDocumentResultTo(); a failed
//   encode or write completes with the error ("Export" domain), never with success.
// - A result that would be larger than 64000 pixels is refused with "Export" 1501.
//
// Numbers decoded from documents keep the value the archive gave them (an absent key may read
// 0); they are brought into the editors' ranges where they are used, so a damaged job exports
// at the nearest sensible setting instead of dividing by zero.
//
// Settings are changed on the main thread only, and never while the job executes.

#include "core/helpers/PlatformImage.h"
#include "core/compositor/MNCompositorDelegate.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class MNBaseExportControllerJobDelegate;
class MNBaseObject;
class MNCompositor;
class MNDocument;
class MNObjectsContainer;

class MNBaseExportControllerJob : public platform::Object, public MNCompositorDelegate {
public:
    using ProgressBlock = std::function<void(double fraction, const std::optional<std::string>& text)>;
    using CompletionBlock = std::function<void(const std::optional<platform::Error>& error)>;
    using CanvasList = std::vector<std::shared_ptr<MNObjectsContainer>>;

    // The text that stands for "objects without a label" among the enabled labels.
    static constexpr const char* kNoLabelMarker = "<NULL>";
    // Modifier bits of the X-ray switch: Control, Option and Command held together.
    static constexpr std::uint64_t kModifierControl = 0x40000;
    static constexpr std::uint64_t kModifierOption = 0x80000;
    static constexpr std::uint64_t kModifierCommand = 0x100000;
    // The compositor's rendering mode for X-ray exports (outlines only).
    static constexpr std::int32_t kXRayRenderingMode = 2;
    // Flatness of the paths of every export compositor.
    static constexpr double kExportFlatness = 0.025;
    // No side of a result may exceed this many pixels.
    static constexpr double kMaximumExportSide = 64000;
    // Ranges of the zoom and resolution editors of the format jobs; stored numbers are brought
    // into them where they are used.
    static constexpr double kMinimumZoom = 0.01, kMaximumZoom = 100;
    static constexpr double kMinimumDPI = 1, kMaximumDPI = 2400;

    MNBaseExportControllerJob();
    ~MNBaseExportControllerJob() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new job of this class with its defaults (make_shared + init()).
    static std::shared_ptr<MNBaseExportControllerJob> create();
    // Sets the defaults and makes the temporary location. Called right after construction.
    virtual void init();

    // --- Class operations, answered per class (ask a job, or a job made by class name)
    virtual bool supportsMultipleObjectsContainerInSingleExportPass() const { return false; }
    // "png", "jpg", ...; none for the base class.
    virtual std::optional<std::string> resultPathExtension() const { return std::nullopt; }
    // The localised name of the format; none for the base class.
    virtual std::optional<std::string> jobDisplayName() const { return std::nullopt; }
    // The format's icon; the null image for the base class.
    virtual PlatformImage jobPlatformIcon() const { return {}; }

    // --- Settings
    const std::optional<std::string>& urlToFinallySaveTo() const { return m_urlToFinallySaveTo; }
    // Always stores (a path that is not an absolute local path stores none) and tells the
    // delegates that the URLs changed.
    void setUrlToFinallySaveTo(const std::optional<std::string>& path);
    const std::string& temporaryURLToSaveExecuteWithDocumentResultTo() const
    {
        return m_temporaryURLToSaveExecuteWithDocumentResultTo;
    }
    const std::optional<std::vector<std::string>>& objectContainerIdentifiersToExport() const
    {
        return m_objectContainerIdentifiersToExport;
    }
    // An equal list changes nothing; a new one resets the enabled labels to all.
    void setObjectContainerIdentifiersToExport(const std::optional<std::vector<std::string>>& identifiers);
    std::int32_t backgroundColorMode() const { return m_backgroundColorMode; }
    void setBackgroundColorMode(std::int32_t mode);
    bool isInCustomBackgroundColorMode() const { return m_backgroundColorMode == 2; }
    const std::optional<platform::Color>& platformCustomBackgroundColor() const { return m_platformCustomBackgroundColor; }
    void setPlatformCustomBackgroundColor(const std::optional<platform::Color>& color);
    bool showBackgroundObjects() const { return m_showBackgroundObjects; }
    void setShowBackgroundObjects(bool show);
    const std::optional<std::set<std::string>>& enabledLabelsIdentifiers() const { return m_enabledLabelIdentifiers; }
    void setEnabledLabelsIdentifiers(const std::optional<std::set<std::string>>& identifiers);
    double previewZoomFactor() const { return m_previewZoomFactor; }
    void setPreviewZoomFactor(double zoom) { m_previewZoomFactor = zoom; }
    std::int32_t previewBackgroundMode() const { return m_previewBackgroundMode; }
    void setPreviewBackgroundMode(std::int32_t mode) { m_previewBackgroundMode = mode; }

    // --- Delegates (owned, each once, told in the order they were added)
    void addDelegate(const std::shared_ptr<MNBaseExportControllerJobDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNBaseExportControllerJobDelegate>& delegate);
    std::vector<std::shared_ptr<MNBaseExportControllerJobDelegate>> delegates() const { return m_delegates; }
    // Sends the message to every delegate, on a copy of the list, on the calling thread.
    void makeDelegatesPerformSelectorWithObject(const std::function<void(MNBaseExportControllerJobDelegate&)>& message);
    void informDelegatesOfChangedPropertiesAffectingCompositor();
    void informDelegatesOfChangedPropertiesAffectingOnlyCompressionAfterCompositorIsDone();
    void informDelegatesOfChangedPropertiesAffectingURLs();
    void informDelegatesOfFinishedExecution();

    // --- Canvases
    // The first chosen canvas; without one (or when it is gone) the primary canvas if asked to.
    std::shared_ptr<MNObjectsContainer>
    objectsContainerToExportInDocumentReturnReplacementIfNoneSelected(const MNDocument& document, bool replacement) const;
    // The chosen canvases that exist, in the order chosen; without any, every canvas (classes
    // that export several per pass) or the primary canvas, if asked to.
    CanvasList objectsContainersToExportInDocumentReturnReplacementIfNoneSelected(const MNDocument& document,
                                                                                  bool replacement) const;
    // Mode 2: the custom colour; mode 1: the canvas's colour; else, or for a colour whose alpha
    // is 0, none.
    std::optional<platform::Color> platformBackgroundColorToUseWhenExportingObjectsContainer(
        const MNObjectsContainer& canvas) const;

    // --- Execution
    // The modifier keys held when the run started, read on the main thread by the controller
    // (or set by whoever runs the job directly). Control + Option + Command give X-ray output.
    std::uint64_t modifierFlagsAtExecutionStart() const { return m_modifierFlagsAtExecutionStart.load(); }
    void setModifierFlagsAtExecutionStart(std::uint64_t flags) { m_modifierFlagsAtExecutionStart.store(flags); }
    // A compositor of the canvas for export: labels of the job made visible on the canvas (of the
    // document copy), export optimisation, no automatic rebuilds, X-ray when asked for.
    virtual std::shared_ptr<MNCompositor> createCompositorForObjectsContainer(
        const std::shared_ptr<MNObjectsContainer>& canvas);
    virtual void prepareCompositorForExecution(MNCompositor& compositor);
    // The base writes nothing and completes at once with no error.
    virtual void executeWithDocumentWithProgressBlockWithCompletionBlock(const std::shared_ptr<MNDocument>& document,
                                                                        ProgressBlock progress,
                                                                        CompletionBlock completion);

    // --- Results
    // -1 when nothing is at the temporary location; a file's size; a folder's total.
    std::int64_t byteSizeOfTemporaryResult() const;
    bool checkIfURLToFinallySaveToIsWriteable() const;
    bool urlToFinallySaveToIsDuplicateInAllJobs(const std::vector<std::shared_ptr<MNBaseExportControllerJob>>& jobs) const;
    // Copies the temporary result next to the final location under a temporary name and then
    // renames it over whatever is there, so a failed copy leaves the old file in place.
    std::optional<platform::Error> copyTemporaryResultToFinalURL() const;

    // --- Descriptions for the user
    virtual platform::ValueDictionary infoDictionaryForUserDisplayForDocument(const MNDocument& document) const;
    // "key: value" entries sorted by key, joined with ", ".
    std::string infoStringForUserDisplayForDocument(const MNDocument& document) const;
    // At most `digits` fraction digits, no trailing zeros.
    static std::string convertFloatToStringForInfoDictionaryWithFractionDigits(double value, std::int64_t digits);
    virtual platform::ValueArray propertyEditorDictionariesForDocument(const MNDocument& document) const;

    // --- Errors of the "Export" domain
    static platform::Error exportSizeTooLargeError();
    // A result that could not be written; `reason` is the file system's or the encoder's.
    static platform::Error writeError(const std::string& path, const std::string& reason);
    static platform::Error encodeError(const std::string& reason);
    // The localised text of a key of the core table.
    static std::string localized(const char* key);

    // --- Object
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;
    // Same class and equal settings (the temporary location and delegates aside).
    bool isEqual(const platform::Object& other) const override;

protected:
    // A new job of the same class with the base settings of this one (through the setters).
    std::shared_ptr<MNBaseExportControllerJob> copyBaseSettings() const;
    // Keeps the handler for the running execution, forgets it, and passes progress to it if it
    // is still kept (under one lock). Answers whether the handler was there.
    void keepProgressBlock(ProgressBlock progress);
    void forgetProgressBlock();
    bool sendProgress(double fraction, const std::optional<std::string>& text);
    // Writes the bytes to the temporary location (not atomically), or the write error.
    std::optional<platform::Error> writeResultData(const std::vector<std::uint8_t>& bytes) const;
    // Every object of the canvas, sub-objects included, that is not a background object; none
    // (draw all) when background objects are shown.
    std::optional<std::unordered_set<std::shared_ptr<MNBaseObject>>> objectsToDrawInObjectsContainer(
        const MNObjectsContainer& canvas) const;
    // Class comparison and base-field equality for isEqual of subclasses.
    bool baseSettingsEqual(const MNBaseExportControllerJob& other) const;

    // A value brought into [minimum, maximum]; NaN gives `fallback`.
    static double clampForUse(double value, double minimum, double maximum, double fallback);
    // Stores a changed format setting under its key and tells the delegates that the rendered
    // result changes; an equal value changes nothing.
    void changeNumberSetting(double& field, double value, const char* key);
    // A number editor of a format setting.
    static platform::ValueDictionary numberEditor(const char* key, const char* textKey, double minimum, double maximum);
    // The size ("W x H" of the exported canvas times the zoom, truncated) and zoom entries.
    void addSizeAndZoomInfo(platform::ValueDictionary& info, const MNDocument& document, double zoom) const;

private:
    void makeTemporaryURL();

    std::optional<std::string> m_urlToFinallySaveTo;
    std::string m_temporaryURLToSaveExecuteWithDocumentResultTo;
    std::vector<std::shared_ptr<MNBaseExportControllerJobDelegate>> m_delegates;
    std::optional<std::vector<std::string>> m_objectContainerIdentifiersToExport;
    std::int32_t m_backgroundColorMode = 1;
    std::optional<platform::Color> m_platformCustomBackgroundColor;
    bool m_showBackgroundObjects = true;
    std::optional<std::set<std::string>> m_enabledLabelIdentifiers;
    double m_previewZoomFactor = 1.0;
    std::int32_t m_previewBackgroundMode = 0;

    std::atomic<std::uint64_t> m_modifierFlagsAtExecutionStart{0};
    std::mutex m_progressLock;
    ProgressBlock m_progressBlockDuringExecute;
};
