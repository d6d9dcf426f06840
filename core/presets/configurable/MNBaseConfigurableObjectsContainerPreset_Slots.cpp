// The canvas markers of a configurable preset and its picture and clipart slots. The window that
// shows the preset hears of marker clicks and clipart requests through the preset's delegate;
// the picture file is chosen in an open panel the application installs, so this floor stays
// free of any toolkit.

#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPresetDelegate.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewPointOfInterestExternalCustomLayer.h"
#include "core/model/MNBaseObject.h"

#include <algorithm>
#include <cctype>
#include <mutex>

using Preset = MNBaseConfigurableObjectsContainerPreset;

namespace {

// A static inside a function exists from its first use, so a panel can be installed while other
// files are still initialising their own statics.
std::mutex& openPanelMutex()
{
    static std::mutex mutex;
    return mutex;
}

// One panel serves all presets. The reference is handed out unguarded, so callers must hold
// openPanelMutex for as long as they use it.
Preset::ImageOpenPanel& installedOpenPanel()
{
    static Preset::ImageOpenPanel panel;
    return panel;
}

} // namespace

// --- Markers --------------------------------------------------------------------------------------

void Preset::addPointsOfInterestToCanvas(const std::shared_ptr<MNDocumentCanvasView>& canvasView)
{
    if (!canvasView)
        return;
    // Requires that a shared pointer already owns the preset; otherwise shared_from_this throws.
    const auto self = std::static_pointer_cast<Preset>(shared_from_this());
    for (const auto& point : pointsOfInterest()) {
        auto marker = MNDocumentCanvasViewPointOfInterestExternalCustomLayer::create(
            point->pointInCanvas(), point, platform::Size(kPointOfInterestMarkerSide, kPointOfInterestMarkerSide), canvasView);
        marker->setTarget(self);
        // The press position is of no interest: the point says where the marker is.
        marker->setAction([](platform::Object& target, const std::shared_ptr<platform::Object>& userData, const platform::Value&) {
            // The action captures nothing: the preset arrives as target and the point as user
            // data. The unchecked cast is valid only because setTarget was given this preset. User
            // data of another type becomes null, which pointOfInterestHasBeenClicked ignores.
            static_cast<Preset&>(target).pointOfInterestHasBeenClicked(
                std::dynamic_pointer_cast<PointOfInterest>(userData));
        });
        marker->setAssociatedObjectsContainer(point->objectsContainer());
        // Markers from an earlier call are not removed here, so a second call for the same canvas
        // adds a second set.
        canvasView->addCustomExternalLayer(marker);
    }
}

void Preset::pointOfInterestHasBeenClicked(const PointOfInterestPointer& point)
{
    if (!point)
        return;
    // The preset does not keep its delegate alive; once that is gone, clicks have no effect.
    if (const auto delegate = m_delegate.lock())
        delegate->configurableObjectsContainerPresetPointOfInterestHasBeenClicked(*this, point);
}

// --- Picture slots --------------------------------------------------------------------------------

void Preset::setImageOpenPanel(ImageOpenPanel panel)
{
    std::lock_guard lock(openPanelMutex());
    installedOpenPanel() = std::move(panel);
}

const std::vector<std::string>& Preset::allowedImageFileExtensions()
{
    static const std::vector<std::string> extensions{"png", "jpg", "jpeg"};
    return extensions;
}

bool Preset::isAllowedImageFileExtension(std::string_view path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/photo" has its dot at 1 and its slash
    // at 3 and is refused. "pics/cat.JPG" passes, as "JPG" is lowered to "jpg" below.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return false;
    std::string extension(path.substr(dot + 1));
    // Taking the character as unsigned matters, since std::tolower is undefined for negative
    // values, which bytes beyond ASCII can have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto& allowed = allowedImageFileExtensions();
    return std::find(allowed.begin(), allowed.end(), extension) != allowed.end();
}

void Preset::selectFileForObject(const std::shared_ptr<MNBaseObject>& object)
{
    ImageOpenPanel panel;
    {
        // The panel is copied under the lock and run after its release; a panel that installs
        // another one would otherwise block on the mutex it already holds.
        std::lock_guard lock(openPanelMutex());
        panel = installedOpenPanel();
    }
    if (!panel)
        return;
    // Set before the panel runs, because the panel may answer before it returns.
    m_objectToSelectFileFor = object;
    // The answer may come after the preset is gone; the weak pointer lets it be dropped and keeps
    // an open panel from prolonging the preset's life.
    const std::weak_ptr<platform::Object> weakSelf = weak_from_this();
    panel([weakSelf](std::optional<std::string> path) {
        const auto self = std::static_pointer_cast<Preset>(weakSelf.lock());
        if (!self)
            return;
        // Released whether or not the user confirmed.
        const auto object = std::move(self->m_objectToSelectFileFor);
        // Cleared before the callback, so that a callback which starts another selection keeps its
        // new object.
        self->m_objectToSelectFileFor.reset();
        // A cancelled panel answers with no path; an empty path counts as the same.
        if (path && !path->empty())
            self->didSelectFileAtPathForObject(*path, object);
    });
}

void Preset::didSelectFileAtPathForObject(const std::string&, const std::shared_ptr<MNBaseObject>&) {}

// --- Clipart slots --------------------------------------------------------------------------------

void Preset::selectClipartForObject(const std::shared_ptr<MNBaseObject>& object)
{
    // Dropped first, so that a request nobody can serve does not leave the object of an earlier
    // one behind.
    m_objectToSelectClipartFor.reset();
    const auto delegate = m_delegate.lock();
    if (!delegate || !delegate->respondsToConfigurableObjectsContainerPresetRequestsClipart())
        return;
    delegate->configurableObjectsContainerPresetRequestsClipart(*this);
    m_objectToSelectClipartFor = object;
}

void Preset::delegateDidSelectClipart(const std::optional<platform::Path>& clipartPath)
{
    if (!clipartPath)
        return;
    // The object stays: every further pick of the chooser goes to it.
    didSelectClipartForObject(*clipartPath, m_objectToSelectClipartFor);
}

void Preset::didSelectClipartForObject(const platform::Path&, const std::shared_ptr<MNBaseObject>&) {}
