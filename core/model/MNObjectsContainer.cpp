/*
 * Builds, configures, saves, loads, copies and dismantles a canvas. A canvas comes to life in two
 * steps, construction into a shared_ptr and then init(), because init() hands out shared pointers
 * to the canvas itself. The settings' setters follow one path: ignore an unchanged value, register
 * the old one where undo applies, write the member, tell the delegates. Loading runs init() and
 * then overwrites defaults key by key, while copying works mostly through the setters of a freshly
 * created canvas. teardown() detaches observers, timers and delegates before it releases the
 * objects.
 */
#include "core/model/MNObjectsContainer.h"


#include "core/model/MNFilterCollectionsContainer.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNModelRange.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/helpers/HVColorHelper.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <unordered_set>

const char* const MNObjectsContainerDidRemoveEmbeddedDocumentObjectNotificationName =
    "MNObjectsContainerDidRemoveEmbeddedDocumentObjectNotification";
// The stored key of MondrelPreference_ObjectContainersClipToBoundsByDefault.
const char* const MNObjectsContainerClipToBoundsDefaultsKey = "MNObjectContainersClipToBoundsByDefault";

namespace {
// Floats compare as the platform's numbers do: unordered (NaN) values count as equal.
bool floatUnchanged(float a, float b)
{
    // With NaN on either side both comparisons are false, so the pair counts as unchanged. For 0.4
    // against 0.5 the first comparison is true and the result is false, meaning the value did
    // change.
    return !(a < b) && !(a > b);
}
} // namespace

// The static inside is initialised on the first call and shared from then on. The title property
// bridges an optional and a plain string: a missing title reads as "", and writing "" stores no
// title.
const platform::ClassInfo& MNObjectsContainer::classInfo()
{
    using C = MNObjectsContainer;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<C>("MNObjectsContainer", MNChangeManagerAwareObject::classInfo())
            .supportsSecureCoding()
            .factory([] {
                // Readers start from a fully initialised canvas; initWithCoder runs init().
                return std::shared_ptr<platform::Object>(std::make_shared<C>());
            })
            .property("uniqueIdentifier", &C::uniqueIdentifier, &C::setUniqueIdentifier)
            .property("width", &C::width, &C::setWidth)
            .property("height", &C::height, &C::setHeight)
            .property("size", &C::size, &C::setSize)
            .property("originOnCanvas", &C::originOnCanvas, &C::setOriginOnCanvas)
            .property("backgroundColor", &C::backgroundColor, &C::setBackgroundColor)
            .property("showRulers", &C::showRulers, &C::setShowRulers)
            .property("rulerOpacity", &C::rulerOpacity, &C::setRulerOpacity)
            .property("showRulerGuides", &C::showRulerGuides, &C::setShowRulerGuides)
            .property("rulerGuideColor", &C::rulerGuideColor, &C::setRulerGuideColor)
            .property("clipsToBounds", &C::clipsToBounds, &C::setClipsToBounds)
            .property("snappingEnabled", &C::snappingEnabled, &C::setSnappingEnabled)
            .property("snapToCanvasBorders", &C::snapToCanvasBorders, &C::setSnapToCanvasBorders)
            .property("snappingAggressiveness", &C::snappingAggressiveness, &C::setSnappingAggressiveness)
            .property("snapToObjects", &C::snapToObjects, &C::setSnapToObjects)
            .property("snapToGrid", &C::snapToGrid, &C::setSnapToGrid)
            .property("snappingThreshold", &C::snappingThreshold, &C::setSnappingThreshold)
            .property("snappingGroupMode", &C::snappingGroupMode, &C::setSnappingGroupMode)
            .property("distanceSnappingEnabled", &C::distanceSnappingEnabled, &C::setDistanceSnappingEnabled)
            .property("rotationSnappingEnabled", &C::rotationSnappingEnabled, &C::setRotationSnappingEnabled)
            .property("rotationSnappingToOtherObjectsEnabled", &C::rotationSnappingToOtherObjectsEnabled,
                      &C::setRotationSnappingToOtherObjectsEnabled)
            .property("hideHandlesDuringObjectModifications", &C::hideHandlesDuringObjectModifications,
                      &C::setHideHandlesDuringObjectModifications)
            .property("tintSelectionAndHighlightColorsAccordingToAssignedLabels",
                      &C::tintSelectionAndHighlightColorsAccordingToAssignedLabels,
                      &C::setTintSelectionAndHighlightColorsAccordingToAssignedLabels)
            .property("isCollapsed", &C::isCollapsed, &C::setIsCollapsed)
            .property("enabled", &C::enabled, &C::setEnabled)
            .property("locked", &C::locked, &C::setLocked)
            .property("title", [](const C& c) { return c.title().value_or(std::string()); },
                      [](C& c, std::string t) { c.setTitle(t.empty() ? std::nullopt : std::optional<std::string>(t)); })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainer)

MNObjectsContainer::MNObjectsContainer() = default;

// Runs even when teardown() was already called explicitly, so its steps have to cope with members
// that are already empty or null. No shared_ptr owns the object any more at this point, so nothing
// on this path may call self().
MNObjectsContainer::~MNObjectsContainer()
{
    // Called non-virtually: the derived parts are gone, and nothing here needs them.
    MNObjectsContainer::teardown();
}

// init() cannot move into the constructor: it calls self(), which works only once a shared_ptr
// owns the object.
std::shared_ptr<MNObjectsContainer> MNObjectsContainer::create()
{
    auto container = std::make_shared<MNObjectsContainer>();
    container->init();
    return container;
}

// Needs an owning shared_ptr. During construction and destruction there is none, and
// shared_from_this() throws std::bad_weak_ptr.
std::shared_ptr<MNObjectsContainer> MNObjectsContainer::self()
{
    return std::static_pointer_cast<MNObjectsContainer>(shared_from_this());
}

// Resets most of the canvas, but not all of it: the undo manager, timeline, grid, title, origin,
// collapsed and locked flags and the visible label filter keep what they hold. On a newly
// constructed object those come from the member initialisers in the header, which completes the
// defaults. Existing root objects are dropped without their teardown() being called.
void MNObjectsContainer::init()
{
    m_uniqueIdentifier = platform::Identifiers::makeUUIDString();
    m_roots.clear();
    // Tells an empty canvas from one that was torn down: both have no root objects, but only
    // teardown() clears this flag.
    m_hasObjectList = true;
    m_uniqueIdentifierToObjectMap.clear();
    m_objectsToNotify.clear();
    m_objectsWantingObjectsChangedCalls.clear();
    m_delegates.clear();
    // Room for five delegates up front; this is capacity, not a limit.
    m_delegates.reserve(5);
    // The plain defaults from here on repeat the member initialisers in the header, so a changed
    // default has to be changed in both places.
    m_size = platform::Size(500, 500);
    m_showRulers = true;
    m_rulerOpacity = 0.4f;
    m_showRulerGuides = true;
    m_snappingEnabled = true;
    m_snapToCanvasBorders = true;
    m_snappingAggressiveness = 0.5f;
    m_snapToObjects = true;
    m_snapToGrid = true;
    m_snappingThreshold = 5.0f;
    m_snappingGroupMode = 1;
    m_distanceSnappingEnabled = true;
    m_rotationSnappingEnabled = true;
    m_rotationSnappingToOtherObjectsEnabled = true;
    m_hideHandlesDuringObjectModifications = true;
    m_tintSelectionAndHighlightColorsAccordingToAssignedLabels = true;
    // A key nobody has registered yet reads as NO.
    m_clipsToBounds = platform::UserDefaults::standard().boolForKey(MNObjectsContainerClipToBoundsDefaultsKey);
    m_backgroundColor = platform::Color::rgb(1, 1, 1, 0);
    // The floats are widened, so the green component passed is about 0.3000000119 rather than the
    // double 0.3. The header's initialiser is spelled the same way, which keeps the two defaults
    // identical.
    m_rulerGuideColor = platform::Color::rgb(1.0, double(0.3f), double(0.1f), 1.0);
    m_changeManager = MNObjectsChangeManager::create();
    m_colorsContainer = MNColorsContainer::create();
    // This is the step that requires the canvas to be owned by a shared_ptr before init() runs.
    m_sharedFilterCollectionsContainer = MNFilterCollectionsContainer::create(self());
    m_changedObjectsForDelegates.clear();
    m_addedObjectsForDelegates.clear();
    m_removedObjectsForDelegates.clear();
    m_rulerGuides.clear();
    m_availableLabels.clear();
    // Starts set because nothing has yet established that the objects carry only labels of this
    // canvas.
    m_assignedLabelsMayBeInvalid = true;
    addStandardLabelsIfNoneAvailable();
    m_enabled = true;
    m_loggingEnabled = true;
    m_changeTrackingIsActive = true;
}

// Only the number changes: no undo is registered and no delegate is called. The current number is
// passed in when the new one is requested.
void MNObjectsContainer::markContentAsDirty()
{
    m_contentIsDirtyMagicNumber = ProcessRandom::newMagicNumber(m_contentIsDirtyMagicNumber);
}

// --- Managers ---

std::shared_ptr<MNObjectsChangeManager> MNObjectsContainer::changeManager() const
{
    return m_changeManager;
}

std::shared_ptr<platform::UndoManager> MNObjectsContainer::undoManager() const
{
    return m_undoManager;
}

// Has to run before another manager is observed, since observeUndoManager() only appends tokens.
// With no tokens it does nothing.
void MNObjectsContainer::stopObservingUndoManager()
{
    for (auto& token : m_undoObservers)
        token.remove();
    m_undoObservers.clear();
}

// Expects m_undoManager to be set, as it serves as the sender to listen to; setUndoManager() calls
// this only for a non-null manager.
void MNObjectsContainer::observeUndoManager()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observers hold the canvas weakly. A strong pointer in the callbacks would let the
    // notification centre keep the canvas alive, and its destructor, which removes the observers,
    // would not run.
    std::weak_ptr<MNObjectsContainer> weak = self();
    // Each callback locks the weak pointer for the length of the call, so the canvas cannot
    // disappear while its handler runs, and a notification that comes after its end is ignored.
    auto observe = [&](const char* name, void (MNObjectsContainer::*handler)()) {
        m_undoObservers.push_back(center.addObserver(name, m_undoManager.get(), [weak, handler](const platform::Notification&) {
            if (auto container = weak.lock())
                ((*container).*handler)();
        }));
    };
    // The four handlers work as two pairs: "will" opens a structure bracket and "did" closes it.
    // Leaving one out would unbalance the bracket count, and the outermost bracket would no longer
    // close at the end of the step.
    observe(platform::UndoManager::kWillUndoNotification, &MNObjectsContainer::willUndo);
    observe(platform::UndoManager::kDidUndoNotification, &MNObjectsContainer::didUndo);
    observe(platform::UndoManager::kWillRedoNotification, &MNObjectsContainer::willRedo);
    observe(platform::UndoManager::kDidRedoNotification, &MNObjectsContainer::didRedo);
}

// Null is accepted and detaches the canvas from undo. There is no shortcut for an unchanged
// manager, so passing the same one again repeats the whole hand-over.
void MNObjectsContainer::setUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    // The old observers go first; otherwise undo in the previous manager would still open and
    // close brackets on this canvas.
    if (m_undoManager)
        stopObservingUndoManager();
    m_undoManager = undoManager;
    // The palette and the shared styles receive the manager directly, and only the ones held at
    // this moment do.
    if (m_colorsContainer)
        m_colorsContainer->setUndoManager(undoManager);
    if (m_sharedFilterCollectionsContainer)
        m_sharedFilterCollectionsContainer->setUndoManager(undoManager);
    if (m_undoManager)
        observeUndoManager();
    // Objects do not receive the undo manager itself. Each one, at whatever depth, is handed this
    // canvas again, and undoManager() already answers the new manager because the member was
    // written above.
    auto container = self();
    for (const auto& object : allObjectsIncludingSubObjects())
        object->setObjectsContainer(container);
    // Labels, unlike objects, are given the manager itself; null is passed on as well.
    for (const auto& label : m_availableLabels)
        label->setLatestUndoManager(undoManager);
}

// Null takes the timeline away. No undo is registered and no delegate is told.
void MNObjectsContainer::setTimelineManager(const std::shared_ptr<MNObjectsTimelineManager>& manager)
{
    // Without this test, setting the current manager again would detach it and attach it once
    // more.
    if (manager == m_timelineManager)
        return;
    // The old manager loses its back pointer before it is replaced, so it no longer refers to a
    // canvas that has let go of it.
    if (m_timelineManager)
        m_timelineManager->setObjectsContainer(nullptr);
    m_timelineManager = manager;
    if (m_timelineManager)
        m_timelineManager->setObjectsContainer(self());
}

void MNObjectsContainer::willUndo()
{
    // Edits replayed by the undo step open their own brackets inside this one. Theirs are then
    // inner brackets, and the outermost one closes only in didUndo().
    beginAlteringObjectStructure();
}

void MNObjectsContainer::didUndo()
{
    // Closing the outermost bracket answers an identifier replacement map, which is not used here.
    endAlteringObjectStructure();
}

void MNObjectsContainer::willRedo()
{
    beginAlteringObjectStructure();
}

void MNObjectsContainer::didRedo()
{
    endAlteringObjectStructure();
}

// --- Sub-containers ---

void MNObjectsContainer::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    // The comparison protects the container: setting the current one again would otherwise tear
    // down the very palette that is to be kept.
    if (container == m_colorsContainer)
        return;
    // The replaced palette is torn down, not just released, so a palette given to this canvas
    // should not be in use elsewhere.
    if (m_colorsContainer)
        m_colorsContainer->teardown();
    m_colorsContainer = container;
}

// Tears down the replaced container just as setColorsContainer() does. It does not set the new
// container's back pointer; initWithCoder() and copy() do that themselves right after the call.
void MNObjectsContainer::setSharedFilterCollectionsContainer(const std::shared_ptr<MNFilterCollectionsContainer>& container)
{
    if (container == m_sharedFilterCollectionsContainer)
        return;
    if (m_sharedFilterCollectionsContainer)
        m_sharedFilterCollectionsContainer->teardown();
    m_sharedFilterCollectionsContainer = container;
}

void MNObjectsContainer::setGrid(const std::shared_ptr<MNBaseSmartGrid>& grid)
{
    // Stops repeated assignments from leaving undo steps that change nothing. Null is a valid
    // value and removes the grid.
    if (grid == m_grid)
        return;
    // The grid is part of the document: choosing another one is an edit the person can take back.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_grid](MNObjectsContainer& c) { c.setGrid(old); });
    // The undo entry registered above captured the old grid as a shared_ptr, so that grid lives on
    // for as long as the entry does. Undoing runs this same setter, which registers the way back
    // for redo.
    m_grid = grid;
    if (m_grid)
        m_grid->setObjectsContainer(self());
    // Delegates are told last, so one that asks for grid() gets the new grid, already attached to
    // this canvas.
    forEachDelegate([this](MNObjectsContainerDelegate& d) { d.gridDidChangeInObjectsContainer(*this); });
}

// --- Settings ---

void MNObjectsContainer::forEachDelegate(const std::function<void(MNObjectsContainerDelegate&)>& call)
{
    // A snapshot: callbacks may add and remove delegates.
    for (const auto& delegate : delegates())
        call(*delegate);
}

// Undoable settings register the old value through the same setter first.
#define MN_UNDOABLE_SETTER(Setter, member, Type, report)                                                    \
    void MNObjectsContainer::Setter(Type value)                                                             \
    {                                                                                                       \
        if (value == member)                                                                                \
            return;                                                                                         \
        if (m_undoManager)                                                                                  \
            m_undoManager->registerUndo(*this, [old = member](MNObjectsContainer& c) { c.Setter(old); });  \
        member = value;                                                                                     \
        report;                                                                                             \
    }

// The same steps without the undo registration. Hiding handles during modifications and the
// collapsed state use it, so changing them leaves no undo step.
#define MN_PLAIN_SETTER(Setter, member, Type, report)                                                       \
    void MNObjectsContainer::Setter(Type value)                                                             \
    {                                                                                                       \
        if (value == member)                                                                                \
            return;                                                                                         \
        member = value;                                                                                     \
        report;                                                                                             \
    }

// Uses "this", so it works only inside member functions. As the setters' last step, it lets
// delegates read the new value.
#define MN_TELL(method) forEachDelegate([this](MNObjectsContainerDelegate& d) { d.method(*this); })

// Example: with rulers shown, setShowRulers(false) registers true, stores false and tells the
// delegates. Undo then calls setShowRulers(true), which registers false, and that entry serves
// redo. The snapping settings below have no callback of their own; they report through
// gridDidChangeInObjectsContainer.
MN_UNDOABLE_SETTER(setShowRulers, m_showRulers, bool, MN_TELL(rulersDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setShowRulerGuides, m_showRulerGuides, bool, notifyDelegatesAboutChangedRulerGuides())
MN_UNDOABLE_SETTER(setClipsToBounds, m_clipsToBounds, bool, MN_TELL(clippingDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setSnappingEnabled, m_snappingEnabled, bool, MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setSnapToGrid, m_snapToGrid, bool, MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setSnapToObjects, m_snapToObjects, bool, MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setSnapToCanvasBorders, m_snapToCanvasBorders, bool, MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setSnappingGroupMode, m_snappingGroupMode, std::int32_t, MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setDistanceSnappingEnabled, m_distanceSnappingEnabled, bool, MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setRotationSnappingEnabled, m_rotationSnappingEnabled, bool, MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setRotationSnappingToOtherObjectsEnabled, m_rotationSnappingToOtherObjectsEnabled, bool,
                MN_TELL(gridDidChangeInObjectsContainer))
MN_PLAIN_SETTER(setHideHandlesDuringObjectModifications, m_hideHandlesDuringObjectModifications, bool,
                MN_TELL(gridDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setTintSelectionAndHighlightColorsAccordingToAssignedLabels,
                m_tintSelectionAndHighlightColorsAccordingToAssignedLabels, bool,
                MN_TELL(selectionColorPropertiesDidChangeOnObjectsContainer))
MN_PLAIN_SETTER(setIsCollapsed, m_isCollapsed, bool, MN_TELL(metainformationDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setEnabled, m_enabled, bool, MN_TELL(metainformationDidChangeInObjectsContainer))
MN_UNDOABLE_SETTER(setLocked, m_locked, bool, MN_TELL(metainformationDidChangeInObjectsContainer))

void MNObjectsContainer::setRulerOpacity(float value)
{
    // The macros compare with ==, under which NaN differs from everything, itself included, so it
    // would be stored and reported on each call. With floatUnchanged() a NaN argument is ignored.
    if (floatUnchanged(value, m_rulerOpacity))
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_rulerOpacity](MNObjectsContainer& c) { c.setRulerOpacity(old); });
    m_rulerOpacity = value;
    MN_TELL(rulersDidChangeInObjectsContainer);
}

void MNObjectsContainer::setSnappingAggressiveness(float value)
{
    // Same float rule as for the ruler opacity. Numbers are stored as given, with no clamping to a
    // range.
    if (floatUnchanged(value, m_snappingAggressiveness))
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_snappingAggressiveness](MNObjectsContainer& c) { c.setSnappingAggressiveness(old); });
    m_snappingAggressiveness = value;
    MN_TELL(gridDidChangeInObjectsContainer);
}

void MNObjectsContainer::setSnappingThreshold(float value)
{
    if (floatUnchanged(value, m_snappingThreshold))
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_snappingThreshold](MNObjectsContainer& c) { c.setSnappingThreshold(old); });
    m_snappingThreshold = value;
    MN_TELL(gridDidChangeInObjectsContainer);
}

void MNObjectsContainer::setRulerGuideColor(const platform::Color& color)
{
    // Colours are values here; equal components count as the same colour.
    if (color == m_rulerGuideColor)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_rulerGuideColor](MNObjectsContainer& c) { c.setRulerGuideColor(old); });
    m_rulerGuideColor = color;
    // Reported as a change of the guides, the same way setShowRulerGuides() reports, not through a
    // callback for colours.
    notifyDelegatesAboutChangedRulerGuides();
}

void MNObjectsContainer::setBackgroundColor(const platform::Color& color)
{
    if (color == m_backgroundColor)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_backgroundColor](MNObjectsContainer& c) { c.setBackgroundColor(old); });
    m_backgroundColor = color;
    MN_TELL(backgroundColorDidChangeInObjectsContainer);
}

void MNObjectsContainer::setTitle(const std::optional<std::string>& title)
{
    // No title and an empty title are different values here: going from one to the other registers
    // undo and tells the delegates. The "title" property avoids that step by turning "" into no
    // title.
    if (title == m_title)
        return;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_title](MNObjectsContainer& c) { c.setTitle(old); });
    m_title = title;
    MN_TELL(metainformationDidChangeInObjectsContainer);
}

// --- Archive ---

void MNObjectsContainer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The keys below must match the ones initWithCoder() asks for. That method skips what it does
    // not find, so a key renamed on one side raises no error and just leaves the default in place
    // after loading. Delegates, the undo manager and the change manager are not written.
    MNChangeManagerAwareObject::encodeWithCoder(coder);
    coder.encodeString(m_uniqueIdentifier, "uniqueIdentifier");
    coder.encodeObjects(m_roots.list(), "objects");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer)), "colorsContainer");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_sharedFilterCollectionsContainer)),
                       "sharedFilterCollectionsContainer");
    coder.encodeSize(m_size, "size");
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_backgroundColor, "backgroundColor", coder);
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_grid)), "grid");
    HVColorHelper::archivePlatformColorForKeyWithCoder(m_rulerGuideColor, "rulerGuideColor", coder);
    coder.encodeBool(m_showRulers, "showRulers");
    coder.encodeFloat(m_rulerOpacity, "rulerOpacity");
    coder.encodeBool(m_clipsToBounds, "clipsToBounds");
    coder.encodeObjects(m_rulerGuides, "rulerGuides");
    coder.encodeBool(m_showRulerGuides, "showRulerGuides");
    coder.encodeBool(m_tintSelectionAndHighlightColorsAccordingToAssignedLabels,
                     "tintSelectionAndHighlightColorsAccordingToAssignedLabels");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_timelineManager)), "timelineManager");
    coder.encodeBool(m_snappingEnabled, "snappingEnabled");
    coder.encodeBool(m_snapToCanvasBorders, "snapToCanvasBorders");
    coder.encodeBool(m_snapToGrid, "snapToGrid");
    coder.encodeBool(m_snapToObjects, "snapToObjects");
    coder.encodeFloat(m_snappingAggressiveness, "snappingAggressiveness");
    coder.encodeFloat(m_snappingThreshold, "snappingThreshold");
    coder.encodeInt32(m_snappingGroupMode, "snappingGroupMode");
    coder.encodeBool(m_distanceSnappingEnabled, "distanceSnappingEnabled");
    coder.encodeBool(m_rotationSnappingEnabled, "rotationSnappingEnabled");
    coder.encodeBool(m_rotationSnappingToOtherObjectsEnabled, "rotationSnappingToOtherObjectsEnabled");
    coder.encodeBool(m_hideHandlesDuringObjectModifications, "hideHandlesDuringObjectModifications");
    coder.encodeObjects(m_availableLabels, "availableLabels");
    // The key is written only when a filter exists, so its absence means "no filter", while an
    // empty set means a filter with no entries. These are different states and both survive
    // saving.
    if (m_visibleLabelsOfObjects) {
        platform::ValueArray labels;
        // The null entry, which stands for objects without a label, is written as a null value;
        // skipping it would change which objects the filter covers after loading.
        for (const auto& label : *m_visibleLabelsOfObjects)
            labels.push_back(label ? platform::Value(std::shared_ptr<platform::Object>(label)) : platform::Value());
        coder.encodeSet(labels, "visibleLabelsOfObjects");
    }
    coder.encodePoint(m_originOnCanvas, "originOnCanvas");
    // Left out when there is no title, which keeps a missing title apart from an empty one.
    if (m_title)
        coder.encodeString(*m_title, "title");
    coder.encodeBool(m_isCollapsed, "isCollapsed");
    coder.encodeBool(m_enabled, "enabled");
    coder.encodeBool(m_locked, "locked");
}

// The canvas must already be owned by a shared_ptr, because init() and the back pointers set below
// use self().
void MNObjectsContainer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNChangeManagerAwareObject::initWithCoder(coder);
    // Supplies the value for each key the archive lacks, so it has to come before the first
    // decode; run later, it would wipe what was read. It also empties the delegate list, so the
    // setters used below reach no delegate.
    init();

    // A missing or empty identifier keeps the fresh UUID from init(), so the canvas does not end
    // up with an empty one.
    if (auto identifier = coder.decodeString("uniqueIdentifier"); identifier && !identifier->empty())
        m_uniqueIdentifier = *identifier;
    // Sizes and positions from a file are brought into the model's range (see MNModelRange).
    if (coder.containsValueForKey("size"))
        m_size = MNModelRange::canvasSizeFromFile(coder.decodeSize("size"), m_size);

    // The writer always writes "objects"; an archive without it still gets an empty list, so
    // the canvas stays usable.
    MNBaseObjectList objects = coder.decodeObjectsOfClass<MNBaseObject>("objects");
    // A damaged archive may list one object twice; the tree holds each object once.
    std::unordered_set<MNBaseObject*> seen;
    // The first occurrence wins and the drawing order stays: [A, B, A] becomes [A, B]. The raw
    // pointer is put into the set before the shared_ptr is moved from, because a moved-from
    // pointer is null and could no longer be compared.
    m_roots.clear();
    for (auto& object : objects)
        if (seen.insert(object.get()).second)
            m_roots.push_back(std::move(object));
    m_hasObjectList = true;

    // If the key is there but yields no palette, the one created by init() stays, so the canvas
    // keeps a palette either way. A decoded one replaces it through the setter, which tears the
    // default down.
    if (coder.containsValueForKey("colorsContainer"))
        if (auto colors = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer"))
            setColorsContainer(colors);
    if (coder.containsValueForKey("sharedFilterCollectionsContainer"))
        if (auto styles = coder.decodeObjectOfClass<MNFilterCollectionsContainer>("sharedFilterCollectionsContainer")) {
            // The setter leaves the back pointer alone, so it is set right after.
            setSharedFilterCollectionsContainer(styles);
            styles->setObjectsContainer(self());
        }
    if (auto color = HVColorHelper::unarchivePlatformColorForKeyWithCoder("backgroundColor", coder))
        m_backgroundColor = *color;
    // Goes through the setter for the sake of the grid's back pointer.
    if (coder.containsValueForKey("grid"))
        setGrid(coder.decodeObjectOfClass<MNBaseSmartGrid>("grid"));
    if (coder.containsValueForKey("snappingEnabled"))
        m_snappingEnabled = coder.decodeBool("snappingEnabled");
    if (coder.containsValueForKey("snapToGrid"))
        m_snapToGrid = coder.decodeBool("snapToGrid");
    if (coder.containsValueForKey("snapToObjects"))
        m_snapToObjects = coder.decodeBool("snapToObjects");
    if (coder.containsValueForKey("snapToCanvasBorders"))
        m_snapToCanvasBorders = coder.decodeBool("snapToCanvasBorders");
    if (coder.containsValueForKey("snappingAggressiveness"))
        m_snappingAggressiveness = coder.decodeFloat("snappingAggressiveness");
    if (coder.containsValueForKey("snappingThreshold"))
        m_snappingThreshold = coder.decodeFloat("snappingThreshold");
    if (coder.containsValueForKey("snappingGroupMode"))
        m_snappingGroupMode = coder.decodeInt32("snappingGroupMode");
    if (coder.containsValueForKey("distanceSnappingEnabled"))
        m_distanceSnappingEnabled = coder.decodeBool("distanceSnappingEnabled");
    if (coder.containsValueForKey("rotationSnappingEnabled"))
        m_rotationSnappingEnabled = coder.decodeBool("rotationSnappingEnabled");
    if (coder.containsValueForKey("rotationSnappingToOtherObjectsEnabled"))
        m_rotationSnappingToOtherObjectsEnabled = coder.decodeBool("rotationSnappingToOtherObjectsEnabled");
    if (coder.containsValueForKey("clipsToBounds"))
        m_clipsToBounds = coder.decodeBool("clipsToBounds");
    if (HVColorHelper::archiverContainsColorForKey(coder, "rulerGuideColor"))
        if (auto color = HVColorHelper::unarchivePlatformColorForKeyWithCoder("rulerGuideColor", coder))
            m_rulerGuideColor = *color;
    if (coder.containsValueForKey("showRulers"))
        m_showRulers = coder.decodeBool("showRulers");
    if (coder.containsValueForKey("rulerOpacity"))
        m_rulerOpacity = coder.decodeFloat("rulerOpacity");
    // The guides are written straight to the member, so each must be told its canvas here.
    if (coder.containsValueForKey("rulerGuides")) {
        m_rulerGuides = coder.decodeObjectsOfClass<MNObjectsContainerRulerGuide>("rulerGuides");
        for (const auto& guide : m_rulerGuides)
            guide->setObjectsContainer(self());
    }
    if (coder.containsValueForKey("showRulerGuides"))
        m_showRulerGuides = coder.decodeBool("showRulerGuides");
    if (coder.containsValueForKey("hideHandlesDuringObjectModifications"))
        m_hideHandlesDuringObjectModifications = coder.decodeBool("hideHandlesDuringObjectModifications");
    if (coder.containsValueForKey("tintSelectionAndHighlightColorsAccordingToAssignedLabels"))
        m_tintSelectionAndHighlightColorsAccordingToAssignedLabels =
            coder.decodeBool("tintSelectionAndHighlightColorsAccordingToAssignedLabels");
    // Comes after the root objects are loaded, because the step below decides by what is on this
    // canvas which keyframes stay. With no timeline decoded, the canvas is left without one.
    setTimelineManager(coder.decodeObjectOfClass<MNObjectsTimelineManager>("timelineManager"));
    // Keyframes of objects that are not on this canvas, or holding values a timeline may not
    // hold, are dropped rather than failing the document.
    if (m_timelineManager)
        m_timelineManager->dropPropertiesNotBelongingToObjectsContainer();
    // The standard labels from init() are torn down before the archived ones take their place. If
    // the key holds an empty list, the canvas ends up with no labels, since the standard ones are
    // not added again here.
    if (coder.containsValueForKey("availableLabels")) {
        for (const auto& label : m_availableLabels)
            label->teardown();
        m_availableLabels = coder.decodeObjectsOfClass<MNLabel>("availableLabels");
        // The loaded objects may carry labels that are not in this list, so the next validation
        // has to walk the tree.
        m_assignedLabelsMayBeInvalid = true;
    }
    if (coder.containsValueForKey("visibleLabelsOfObjects")) {
        // Null is among the accepted classes because the filter may contain the null entry written
        // by encodeWithCoder().
        platform::Value value = coder.decodeObjectOfClasses(
            {platform::ArchiveClass::Set, MNLabel::classInfo().name(), platform::ArchiveClass::Null}, "visibleLabelsOfObjects");
        if (const platform::ValueArray* elements = value.asArray()) {
            // Elements that are neither null nor a label are skipped. The set is built aside and
            // then stored directly, without the marking of objects that
            // setVisibleLabelsOfObjects() does. If the value is not a list, no filter is set.
            LabelSet labels;
            for (const auto& element : *elements) {
                if (element.isNull())
                    labels.insert(nullptr);
                else if (auto label = element.objectAs<MNLabel>())
                    labels.insert(label);
            }
            m_visibleLabelsOfObjects = std::move(labels);
        }
    }
    if (coder.containsValueForKey("originOnCanvas"))
        m_originOnCanvas = MNModelRange::pointFromFile(coder.decodePoint("originOnCanvas"));
    if (coder.containsValueForKey("isCollapsed"))
        m_isCollapsed = coder.decodeBool("isCollapsed");
    if (coder.containsValueForKey("enabled"))
        m_enabled = coder.decodeBool("enabled");
    if (coder.containsValueForKey("locked"))
        m_locked = coder.decodeBool("locked");
    if (coder.containsValueForKey("title"))
        m_title = coder.decodeString("title");
}

// Finishes a loaded canvas once its objects exist. Change tracking is switched off for the
// duration and on again as the last step.
void MNObjectsContainer::postProcessAfterLoadingFromFile()
{
    m_changeTrackingIsActive = false;
    // Counted because the next step may alter the root list: a cache built from the tree at the
    // old count must no longer pass as current.
    ++m_objectTreeEditCount;
    // An object inside a group is reached through that group. With X inside group G, roots [G, X]
    // become [G], and the walk below meets X once, as a sub-object of G, instead of twice.
    m_roots.eraseIf([](const std::shared_ptr<MNBaseObject>& object) { return object->enclosingGroupObject() != nullptr; });
    for (const auto& object : allObjectsIncludingSubObjects())
        object->postProcessAfterLoadingFromFile();
    if (m_colorsContainer)
        m_colorsContainer->cleanUp();
    // Rebuilt only after the root list is final and the objects have finished their own
    // processing.
    updateObjectsToNotify();
    m_changeTrackingIsActive = true;
}

// --- Copy ---

std::shared_ptr<platform::Object> MNObjectsContainer::copy() const
{
    // create() runs init(), which gives the copy its own identifier and change manager. With no
    // undo manager and no delegates, the setters below register nothing and tell nobody.
    auto copy = MNObjectsContainer::create();
    // Origin and size are written directly; setSize() is a resize that also moves content by half
    // the change.
    copy->m_originOnCanvas = m_originOnCanvas;
    copy->m_size = m_size;
    if (m_colorsContainer)
        copy->setColorsContainer(platform::copyAs<MNColorsContainer>(m_colorsContainer));
    // The copied styles are pointed at the new canvas, not at the one being copied.
    if (m_sharedFilterCollectionsContainer) {
        auto styles = platform::copyAs<MNFilterCollectionsContainer>(m_sharedFilterCollectionsContainer);
        copy->setSharedFilterCollectionsContainer(styles);
        if (styles)
            styles->setObjectsContainer(copy);
    }
    copy->setBackgroundColor(m_backgroundColor);
    if (m_grid)
        copy->setGrid(platform::copyAs<MNBaseSmartGrid>(m_grid));
    copy->setSnapToGrid(m_snapToGrid);
    copy->setSnapToObjects(m_snapToObjects);
    copy->setShowRulers(m_showRulers);
    copy->setRulerOpacity(m_rulerOpacity);
    copy->setShowRulerGuides(m_showRulerGuides);
    copy->setRulerGuideColor(m_rulerGuideColor);
    copy->setTintSelectionAndHighlightColorsAccordingToAssignedLabels(m_tintSelectionAndHighlightColorsAccordingToAssignedLabels);
    copy->setClipsToBounds(m_clipsToBounds);
    copy->setSnapToCanvasBorders(m_snapToCanvasBorders);
    copy->setSnappingAggressiveness(m_snappingAggressiveness);
    copy->setSnappingThreshold(m_snappingThreshold);
    copy->setSnappingGroupMode(m_snappingGroupMode);
    copy->setSnappingEnabled(m_snappingEnabled);
    copy->setRotationSnappingEnabled(m_rotationSnappingEnabled);
    copy->setRotationSnappingToOtherObjectsEnabled(m_rotationSnappingToOtherObjectsEnabled);
    copy->setTitle(m_title);
    copy->setIsCollapsed(m_isCollapsed);
    copy->setEnabled(m_enabled);
    copy->setLocked(m_locked);
    std::vector<std::shared_ptr<MNLabel>> labels;
    // A label whose copy comes back null is left out, so the new list holds no null entries. The
    // objects below are handled the same way.
    for (const auto& label : m_availableLabels)
        if (auto labelCopy = platform::copyAs<MNLabel>(label))
            labels.push_back(labelCopy);
    // Replaces the standard labels that create() put into the new canvas.
    copy->setAvailableLabels(labels);
    MNBaseObjectList objects;
    for (const auto& object : m_roots.list())
        if (auto objectCopy = platform::copyAs<MNBaseObject>(object))
            objects.push_back(objectCopy);
    // Uses setObjects() rather than writing the list, so the arriving objects are told about their
    // new canvas. The copies are passed in the original drawing order.
    copy->setObjects(objects);
    return copy;
}

// --- Teardown ---

void MNObjectsContainer::cancelDelayedDelivery()
{
    // A delivery can be waiting in a timer or in a run loop observer, and both have to be stopped
    // so that neither calls into a canvas being taken apart. With nothing waiting, this changes
    // nothing.
    if (m_delayedNotifyDelegatesTimer) {
        m_delayedNotifyDelegatesTimer->invalidate();
        m_delayedNotifyDelegatesTimer.reset();
    }
    platform::RunLoop::invalidateAndRemoveObserver(m_changedObjectsRunLoopObserver);
}

void MNObjectsContainer::teardown()
{
    // The pending sets are emptied below; lists borrowing from them own their objects again.
    takeBackFromPendingSets();
    // Done first among the detaching steps, so an undo cannot open a structure bracket halfway
    // through.
    stopObservingUndoManager();
    cancelDelayedDelivery();
    m_alreadyNotifiedObjectsInDelayedNotifiedDelegates.reset();
    // From here on no delegate hears from this canvas. Changes still waiting for delivery are
    // dropped, not sent.
    m_delegates.clear();
    // The cached canvas lines point back at this canvas.
    endSnappingForDrag();
    if (m_colorsContainer) {
        m_colorsContainer->teardown();
        m_colorsContainer.reset();
    }
    if (m_sharedFilterCollectionsContainer) {
        m_sharedFilterCollectionsContainer->teardown();
        m_sharedFilterCollectionsContainer.reset();
    }
    // The timeline manager is detached and released but, unlike the palette and the styles, not
    // torn down.
    if (m_timelineManager) {
        m_timelineManager->setObjectsContainer(nullptr);
        m_timelineManager.reset();
    }
    // The list is moved out first, so code that asks the canvas for its objects during their
    // teardown finds an empty list and hasObjectList() answering NO. The local list keeps the
    // objects alive until the loop is done.
    MNBaseObjectList objects = m_roots.take();
    m_hasObjectList = false;
    for (const auto& object : objects)
        object->teardown();
    m_uniqueIdentifierToObjectMap.clear();
    m_objectsToNotify.clear();
    m_objectsWantingObjectsChangedCalls.clear();
    m_changedObjectsInBeginEndAlteringBlock.reset();
    m_changedObjectsForDelegates.clear();
    m_addedObjectsForDelegates.clear();
    m_removedObjectsForDelegates.clear();
    // The grid and the guides are only released; whoever else holds them can go on using them.
    m_grid.reset();
    m_rulerGuides.clear();
    m_changeManager.reset();
    m_undoManager.reset();
    m_lastPastedObjectUniqueIdentifier.reset();
    std::vector<std::shared_ptr<MNLabel>> labels;
    // Swapped out for the same reason as the root objects: while a label is torn down,
    // availableLabels() is already empty, and nothing can change the list being walked.
    labels.swap(m_availableLabels);
    for (const auto& label : labels)
        label->teardown();
    m_visibleLabelsOfObjects.reset();
    m_title.reset();
    // The base class goes last, so its state is still intact while the steps above run.
    MNChangeManagerAwareObject::teardown();
}
