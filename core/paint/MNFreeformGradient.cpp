/*
 * Holds the ordered geometries of a freeform gradient (points, lines and curves) and keeps the
 * rest of the program informed about them. The add and remove methods build a changed copy of the
 * list and pass it to setGradientGeometries, which handles undo, the change manager, links to the
 * gradient and notices to delegates. Undo and change managers come from a weakly held owner and
 * may be missing. Drawing does not read the list but a snapshot, which is replaced under a mutex
 * whenever the gradient reports a change.
 */
#include "core/paint/MNFreeformGradient.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNFreeformGradientBeziersGeometry.h"
#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"
#include "core/paint/MNFreeformGradientDelegate.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

const platform::ClassInfo& MNFreeformGradient::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradient>("MNFreeformGradient", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradient)

namespace {

// Wraps the geometries as generic values for the change manager; the objects are shared, not
// copied.
platform::ValueArray valuesOf(const MNFreeformGradient::GeometryList& geometries)
{
    platform::ValueArray values;
    values.reserve(geometries.size());
    for (const auto& geometry : geometries)
        values.emplace_back(std::shared_ptr<platform::Object>(geometry));
    return values;
}

} // namespace

// --- Creation ------------------------------------------------------------------------------------

std::shared_ptr<MNFreeformGradient> MNFreeformGradient::create()
{
    // Set up in two steps because init uses shared_from_this, which works only once a shared
    // pointer owns the object, so not inside a constructor.
    auto gradient = std::make_shared<MNFreeformGradient>();
    gradient->init();
    return gradient;
}

// For callers that bring their own geometries, such as copy, which would otherwise get the three
// starting points as well.
std::shared_ptr<MNFreeformGradient> MNFreeformGradient::createEmpty()
{
    auto gradient = std::make_shared<MNFreeformGradient>();
    gradient->initEmpty();
    return gradient;
}

void MNFreeformGradient::initEmpty()
{
    m_gradientGeometries.clear();
    m_delegates.clear();
    // Publishes an empty snapshot, so a drawing request made before the first geometry gets an
    // object rather than null.
    refreshDrawingSnapshot();
}

void MNFreeformGradient::init()
{
    initEmpty();
    struct Start
    {
        platform::Point position;
        double r, g, b;
    };
    // Positions are fractions of the gradient's area: magenta at the top or bottom middle,
    // depending on the axis direction, with yellow and cyan at 0.8 on the other side.
    const Start starts[] = {{{0.5, 0.2}, 1, 0, 1}, {{0.2, 0.8}, 1, 1, 0}, {{0.8, 0.8}, 0, 1, 1}};
    for (const auto& start : starts) {
        auto point = addGradientPointGeometry();
        // Replaces the random position that addGradientPointGeometry gave the point. The colour is
        // set through the point's own handle and skipped if there is none.
        point->setPosition(start.position);
        if (const auto& handle = point->colorHandle(); handle && handle->color())
            handle->color()->setRAndGAndBAndAFromColorHandle(start.r, start.g, start.b, 1, handle);
    }
}

platform::Point MNFreeformGradient::randomPosition()
{
    // A draw of 1537 gives 0.537; the result never reaches 1. The two draws are separate
    // statements because the order in which function arguments are evaluated is not fixed, and
    // swapping them would swap x and y.
    const double x = static_cast<double>(ProcessRandom::next() % 1000) * 0.001;
    const double y = static_cast<double>(ProcessRandom::next() % 1000) * 0.001;
    return platform::Point(x, y);
}

// --- Archiving, copying, teardown ----------------------------------------------------------------

void MNFreeformGradient::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeObjects(m_gradientGeometries, "gradientGeometries");
    // The container is held weakly, so it is written as null if it has gone by now.
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer.lock())), "colorsContainer");
}

// Fills the list directly rather than through setGradientGeometries, so loading registers no undo
// step and tells no delegate.
void MNFreeformGradient::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    initEmpty();
    // Points of lines are elements too; only geometries belong in the list.
    for (auto& element : coder.decodeObjectsOfClass<MNFreeformGradientBaseElement>("gradientGeometries",
                                                                                   {platform::ArchiveClass::Null}))
        if (auto geometry = std::dynamic_pointer_cast<MNFreeformGradientBaseGeometry>(element))
            m_gradientGeometries.push_back(std::move(geometry));
    // The link back to the gradient is set here, once the list is complete.
    auto self = std::static_pointer_cast<MNFreeformGradient>(shared_from_this());
    for (const auto& geometry : m_gradientGeometries)
        geometry->setGradient(self);
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
    // Needed again, as the snapshot made by initEmpty was taken before any geometry had been read.
    refreshDrawingSnapshot();
}

// Geometries are copied too, so editing the copy leaves this gradient's list alone. The copy
// starts without owner, delegates or colour container, and its geometries are given a null
// container until setColorsContainer is called.
std::shared_ptr<platform::Object> MNFreeformGradient::copy() const
{
    auto gradient = createEmpty();
    GeometryList geometries;
    for (const auto& geometry : m_gradientGeometries)
        if (auto copied = platform::copyAs<MNFreeformGradientBaseGeometry>(geometry))
            geometries.push_back(std::move(copied));
    gradient->setGradientGeometries(geometries);
    return gradient;
}

void MNFreeformGradient::teardown()
{
    // Moved out first, so a geometry that calls back while it is being removed finds an empty
    // list, and the loop cannot be disturbed.
    auto geometries = std::move(m_gradientGeometries);
    m_gradientGeometries.clear();
    m_delegates.clear();
    for (const auto& geometry : geometries) {
        geometry->willBeRemoved();
        geometry->teardown();
    }
    m_superObjectForChangeManager.reset();
    m_colorsContainer.reset();
    {
        // The lock guards against a reader fetching the pointer at the same moment. A reader that
        // already has the snapshot keeps it alive through its own shared pointer.
        std::lock_guard lock(m_snapshotMutex);
        m_snapshot.reset();
    }
    MNTimelineAnimateableObject::teardown();
}

// --- Geometries ----------------------------------------------------------------------------------

void MNFreeformGradient::adoptGeometries()
{
    // Runs after each replacement of the list and covers geometries that were there before as
    // well; they simply get the same links again. Entries must not be null.
    auto self = std::static_pointer_cast<MNFreeformGradient>(shared_from_this());
    const auto container = m_colorsContainer.lock();
    for (const auto& geometry : m_gradientGeometries) {
        geometry->setGradient(self);
        geometry->setColorsContainer(container);
    }
}

void MNFreeformGradient::setGradientGeometries(const GeometryList& geometries)
{
    // Registered before the list changes. The step owns the old geometries, so removed ones
    // survive for undo, and undo calls this same method, which registers the way back.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_gradientGeometries](MNFreeformGradient& g) { g.setGradientGeometries(old); });
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    const auto oldValues = valuesOf(m_gradientGeometries);
    // The manager is told before and after the assignment, both times with the old values, which
    // were saved above because the list no longer has them at the second call.
    if (manager)
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, oldValues, valuesOf(geometries), "gradientGeometries");
    m_gradientGeometries = geometries;
    // Null entries go before adoptGeometries, which dereferences each one.
    std::erase(m_gradientGeometries, nullptr);
    adoptGeometries();
    if (manager)
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, oldValues, valuesOf(m_gradientGeometries),
                                                                 "gradientGeometries");
    // Last, so the snapshot and the delegates see geometries that already know their gradient and
    // container.
    gradientDidChange();
}

// The point gets its container and position before it joins the list, so the announced geometry is
// already complete. The change goes through a copy of the list, because setGradientGeometries
// needs the old one for undo.
std::shared_ptr<MNFreeformGradientPointGeometry> MNFreeformGradient::addGradientPointGeometry()
{
    auto self = std::static_pointer_cast<MNFreeformGradient>(shared_from_this());
    auto geometry = MNFreeformGradientPointGeometry::create(self);
    geometry->setColorsContainer(m_colorsContainer.lock());
    geometry->setPosition(randomPosition());
    auto geometries = m_gradientGeometries;
    geometries.push_back(geometry);
    setGradientGeometries(geometries);
    return geometry;
}

// Unless startEmpty is set, the line begins with two points at random positions, added before the
// geometry joins the gradient.
std::shared_ptr<MNFreeformGradientLinesGeometry> MNFreeformGradient::addGradientLinesGeometry(bool startEmpty)
{
    auto self = std::static_pointer_cast<MNFreeformGradient>(shared_from_this());
    auto geometry = MNFreeformGradientLinesGeometry::create(self);
    geometry->setColorsContainer(m_colorsContainer.lock());
    if (!startEmpty)
        for (int i = 0; i < 2; ++i)
            geometry->addNewPoint()->setPosition(randomPosition());
    auto geometries = m_gradientGeometries;
    geometries.push_back(geometry);
    setGradientGeometries(geometries);
    return geometry;
}

std::shared_ptr<MNFreeformGradientBeziersGeometry> MNFreeformGradient::addGradientBeziersGeometry(bool startEmpty)
{
    auto self = std::static_pointer_cast<MNFreeformGradient>(shared_from_this());
    auto geometry = MNFreeformGradientBeziersGeometry::create(self);
    geometry->setColorsContainer(m_colorsContainer.lock());
    if (!startEmpty) {
        auto first = geometry->addNewPoint();
        first->setPosition(randomPosition());
        // The cast relies on addNewPoint of a curve geometry making curve points; control points
        // exist on that type.
        auto second = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(geometry->addNewPoint());
        second->setPosition(randomPosition());
        const platform::Point a = first->position();
        const platform::Point b = second->position();
        // Both control points are stored on the second point, one near each end of the curve. With
        // a at (0.5, 0.2) and b at (0.2, 0.8) they are (0.4, 0.1) and (0.3, 0.9). They are not
        // clamped, so an end near the border can put one outside 0 to 1.
        second->setControlPoint1(platform::Point(a.x - 0.1, a.y - 0.1));
        second->setControlPoint2(platform::Point(b.x + 0.1, b.y + 0.1));
    }
    auto geometries = m_gradientGeometries;
    geometries.push_back(geometry);
    setGradientGeometries(geometries);
    return geometry;
}

// The geometry is told while it is still listed, then the shortened list is set. The result is
// true in any case and does not say whether the geometry was in the list.
bool MNFreeformGradient::removeGradientGeometry(const std::shared_ptr<MNFreeformGradientBaseGeometry>& geometry)
{
    auto geometries = m_gradientGeometries;
    std::erase(geometries, geometry);
    if (geometry)
        geometry->willBeRemoved();
    setGradientGeometries(geometries);
    return true;
}

// A geometry comes directly before its own points, so a line with two points followed by a single
// point gives line, first, second, point, plus any sub-geometries of that last one.
MNFreeformGradient::ElementList MNFreeformGradient::flatGradientGeometriesAndSubGeometries() const
{
    ElementList elements;
    for (const auto& geometry : m_gradientGeometries) {
        elements.push_back(geometry);
        const auto points = geometry->allSubGeometries();
        elements.insert(elements.end(), points.begin(), points.end());
    }
    return elements;
}

// --- Queries -------------------------------------------------------------------------------------

bool MNFreeformGradient::isCompletelyOpaque() const
{
    // An empty gradient counts as opaque, since all_of is true for an empty range.
    return std::all_of(m_gradientGeometries.begin(), m_gradientGeometries.end(),
                       [](const auto& g) { return g->isCompletelyOpaque(); });
}

std::optional<platform::Color> MNFreeformGradient::predominantColor() const
{
    // Colours are pooled over all geometries before the choice, so a line with many colours weighs
    // more than a single point.
    std::vector<platform::Color> colors;
    for (const auto& geometry : m_gradientGeometries) {
        const auto own = geometry->colorsForIcon();
        colors.insert(colors.end(), own.begin(), own.end());
    }
    return HVColorHelper::findPredominantColorInPlatformColors(colors);
}

// Handles come in list order and are not checked for repeats.
std::vector<std::shared_ptr<MNColorHandle>> MNFreeformGradient::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    for (const auto& geometry : m_gradientGeometries) {
        const auto own = geometry->collectAllUsedColorHandles();
        handles.insert(handles.end(), own.begin(), own.end());
    }
    return handles;
}

// --- Relations -----------------------------------------------------------------------------------

void MNFreeformGradient::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    // Kept for geometries added later, which take their container from here. Null detaches the
    // present geometries as well.
    m_colorsContainer = container;
    for (const auto& geometry : m_gradientGeometries)
        geometry->setColorsContainer(container);
}

// Null when the owner is unset or gone, so callers must check; the same holds for undoManager.
std::shared_ptr<MNObjectsChangeManager> MNFreeformGradient::changeManager() const
{
    auto owner = m_superObjectForChangeManager.lock();
    return owner ? owner->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNFreeformGradient::undoManager() const
{
    auto owner = m_superObjectForChangeManager.lock();
    return owner ? owner->undoManager() : nullptr;
}

// Repeats are not filtered: a delegate added twice is told twice, and one removal drops both
// entries.
void MNFreeformGradient::addDelegate(const std::shared_ptr<MNFreeformGradientDelegate>& delegate)
{
    if (delegate)
        m_delegates.push_back(delegate);
}

void MNFreeformGradient::removeDelegate(const std::shared_ptr<MNFreeformGradientDelegate>& delegate)
{
    std::erase_if(m_delegates, [&](const auto& weak) { return weak.expired() || weak.lock() == delegate; });
}

void MNFreeformGradient::gradientDidChange()
{
    // Before the delegates, so one that redraws at once gets the new state.
    refreshDrawingSnapshot();
    auto self = std::static_pointer_cast<MNFreeformGradient>(shared_from_this());
    // A copy, so delegates can register or leave while being told.
    const auto delegates = m_delegates;
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock())
            delegate->freeformGradientDidChange(self);
}

// --- Drawing -------------------------------------------------------------------------------------

void MNFreeformGradient::refreshDrawingSnapshot()
{
    // Built fresh and without the lock, which then covers just the pointer swap. Snapshots already
    // handed out are not altered. Disabled geometries and those with no drawing element are left
    // out.
    auto snapshot = std::make_shared<MNFreeformGradientDrawingSnapshot>();
    for (const auto& geometry : m_gradientGeometries)
        if (geometry->enabled())
            if (auto element = geometry->drawingElement())
                snapshot->elements.push_back(std::move(*element));
    std::lock_guard lock(m_snapshotMutex);
    m_snapshot = std::move(snapshot);
}

// The caller shares ownership, so the snapshot stays valid even if the gradient changes while it
// is being drawn. After teardown the result is null.
std::shared_ptr<const MNFreeformGradientDrawingSnapshot> MNFreeformGradient::freeformGradientDrawingSnapshot() const
{
    std::lock_guard lock(m_snapshotMutex);
    return m_snapshot;
}

// --- Timeline ------------------------------------------------------------------------------------

std::string MNFreeformGradient::displayNameInTimeline() const
{
    return MNFreeformGradientBaseElement::localized("_Gradient");
}

std::shared_ptr<MNTimelineAnimateableObject> MNFreeformGradient::objectToGroupByInTimeline()
{
    // The gradient forms no timeline group of its own but joins its owner's, and has none without
    // an owner.
    auto owner = m_superObjectForChangeManager.lock();
    return owner ? owner->objectToGroupByInTimeline() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNFreeformGradient::superObjectForAnimation() const
{
    return m_superObjectForChangeManager.lock();
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNFreeformGradient::animateableSubObjects() const
{
    // Objects of the base class come first, followed by the geometries in list order.
    auto objects = MNTimelineAnimateableObject::animateableSubObjects();
    for (const auto& geometry : m_gradientGeometries)
        objects.push_back(geometry);
    return objects;
}

void MNFreeformGradient::objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner)
{
    if (auto manager = changeManager()) {
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        // The change manager is told that the list became empty, though m_gradientGeometries keeps
        // its contents: for the manager the geometries left together with the gradient. An empty
        // value array stands for the new list in both calls.
        const auto current = valuesOf(m_gradientGeometries);
        manager->objectWillReplaceCollectionWithCollectionWithKey(self, current, {}, "gradientGeometries");
        manager->objectDidReplaceCollectionWithCollectionWithKey(self, current, {}, "gradientGeometries");
    }
    MNTimelineAnimateableObject::objectHasBeenRemovedFromObject(formerOwner);
}
