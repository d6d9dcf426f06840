#pragma once

// What the linear gradient fill and the gradient border share: the gradient (joined to the
// canvas's palette, its changes redrawing the users), the start and end points relative to the
// object's mask rectangle with the direction worked out from them, the snapshot renders read and
// the answers the gradient editor asks of its owner about them. `Filter` is the concrete filter
// (the undo target), `Base` the fill or border base it stands on.
//
// Threads: renders and draw-modifier calls read `snapshot()` (a private copy of the gradient and
// the two points) that the main thread swaps whole after every change.

#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

template <class Filter, class Base>
class MNBaseLinearGradientFilter : public Base,
                                   public MNGradientDelegate,
                                   public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    // --- Parameters
    const std::shared_ptr<MNGradient>& gradient() const { return m_gradient; }
    // Undoable; reported as a collection change under "gradient".
    void setGradient(const std::shared_ptr<MNGradient>& gradient)
    {
        if (gradient == m_gradient)
            return;
        if (auto undo = this->undoManager())
            undo->registerUndo(static_cast<Filter&>(*this), [old = m_gradient](Filter& f) { f.setGradient(old); });
        MNFilterPaintSupport::replacePaintObjectForKeyWithReports(
            *this, "gradient", m_gradient, gradient,
            [this] {
                detachGradient();
                m_gradient.reset();
            },
            [&] { attachGradient(gradient); });
        refreshSnapshot();
        this->markUsersDirty();
    }
    platform::Point gradientRelativeStartPoint() const { return m_gradientRelativeStartPoint; }
    platform::Point gradientRelativeEndPoint() const { return m_gradientRelativeEndPoint; }
    // Undoable and reported; "direction" is announced with them.
    void setGradientRelativeStartPoint(platform::Point point)
    {
        setPoint("gradientRelativeStartPoint", &MNBaseLinearGradientFilter::m_gradientRelativeStartPoint, point);
    }
    void setGradientRelativeEndPoint(platform::Point point)
    {
        setPoint("gradientRelativeEndPoint", &MNBaseLinearGradientFilter::m_gradientRelativeEndPoint, point);
    }
    // Degrees, 0 ... 360, from the two points.
    float direction() const
    {
        return float(MNGradientSingleObjectToolsModeAdaptor::directionOfStartPointAndEndPoint(
            m_gradientRelativeStartPoint, m_gradientRelativeEndPoint));
    }
    // Rotates both points about their midpoint (two undo steps); the same direction changes
    // nothing.
    void setDirection(float direction)
    {
        // The direction is a single-precision property: the value it reads back is no change.
        if (direction == this->direction() || direction != direction)
            return;
        platform::Point start = m_gradientRelativeStartPoint;
        platform::Point end = m_gradientRelativeEndPoint;
        MNGradientSingleObjectToolsModeAdaptor::applyNewDirectionToStartPointAndEndPoint(direction, start, end);
        setGradientRelativeStartPoint(start);
        setGradientRelativeEndPoint(end);
    }
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    void setIsInSingleObjectToolMode(bool yes) { m_isInSingleObjectToolMode = yes; }
    void gradientDidChange(const std::shared_ptr<MNGradient>&) override
    {
        refreshSnapshot();
        this->markUsersDirty();
    }

    // Registers the concrete class under `name`, archivable, with the gradient, the two points,
    // the direction and the editor's switch as its properties.
    static const platform::ClassInfo& registerLinearGradientClass(const char* name)
    {
        return platform::ClassBuilder<Filter>(name, Base::classInfo())
            .supportsSecureCoding()
            .property("gradient", &Filter::gradient, &Filter::setGradient)
            .property("gradientRelativeStartPoint", &Filter::gradientRelativeStartPoint,
                      &Filter::setGradientRelativeStartPoint)
            .property("gradientRelativeEndPoint", &Filter::gradientRelativeEndPoint, &Filter::setGradientRelativeEndPoint)
            .property("direction", &Filter::direction, &Filter::setDirection)
            .property("isInSingleObjectToolMode", &Filter::isInSingleObjectToolMode, &Filter::setIsInSingleObjectToolMode)
            .registerClass();
    }

    // --- Filter answers
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        Base::didMoveToObjectsContainer(container);
        if (m_gradient && container && container->colorsContainer()) {
            m_gradient->setColorsContainer(container->colorsContainer());
            refreshSnapshot();
        }
    }
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override
    {
        return m_gradient ? m_gradient->collectAllUsedColorHandles() : std::vector<std::shared_ptr<MNColorHandle>>{};
    }
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override
    {
        auto objects = Base::animateableSubObjects();
        if (m_gradient)
            objects.push_back(m_gradient);
        return objects;
    }

    // --- Owner of the gradient editor
    std::shared_ptr<MNGradient> gradientForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return m_gradient;
    }
    std::shared_ptr<MNObjectsContainer> objectsContainerForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return this->filterObjectsContainer();
    }
    std::optional<bool> isGradientForGradientAdaptorRadial(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return false;
    }
    std::optional<std::string> startPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("gradientRelativeStartPoint");
    }
    std::optional<std::string> endPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("gradientRelativeEndPoint");
    }
    void gradientAdaptorDidChangeIsInSingleObjectToolMode(bool yes) override { m_isInSingleObjectToolMode = yes; }
    // Aligned: the object's local mask rect and its alignment transform; otherwise its canvas
    // mask rect and the identity. A zero rect and zero transform without an object.
    std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override
    {
        return MNFilterPaintSupport::relativeGeometryRectForObject(*this, object);
    }
    std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override
    {
        return MNFilterPaintSupport::relativeGeometryTransformForObject(*this, object);
    }
    std::shared_ptr<MNBaseObject>
    associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const override
    {
        return MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(*this, selected);
    }
    std::optional<bool> isStillValidForGradientAdaptor() const override { return MNFilterPaintSupport::isStillInItsStyle(*this); }

    // --- Archive (decoding differs: older documents stored a direction), copy, teardown
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        Base::encodeWithCoder(coder);
        coder.encodePoint(m_gradientRelativeStartPoint, "gradientRelativeStartPoint");
        coder.encodePoint(m_gradientRelativeEndPoint, "gradientRelativeEndPoint");
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_gradient)), "gradient");
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(Base::copy());
        if (!made)
            return nullptr;
        MNBaseLinearGradientFilter& copied = *made;
        copied.attachGradient(m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr);
        copied.setGradientRelativeStartPoint(m_gradientRelativeStartPoint);
        copied.setGradientRelativeEndPoint(m_gradientRelativeEndPoint);
        copied.refreshSnapshot();
        return made;
    }
    void teardown() override
    {
        detachGradient();
        m_gradient.reset();
        dropSnapshot();
        Base::teardown();
    }

protected:
    // After loading: a direction read from an older document becomes points across the mask
    // rect of the style's one user; a style of several objects, or outside a style, keeps the
    // points it read.
    void convertOlderDirectionForTheOneUser()
    {
        const auto collection = this->filterCollection();
        if (!collection)
            return;
        const auto users = collection->usedInObjects();
        if (users.size() != 1 || !users.front())
            return;
        platform::Point start;
        platform::Point end;
        if (MNGradientSingleObjectToolsModeAdaptor::
                convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
                    this, users.front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), start, end)) {
            setGradientRelativeStartPoint(start);
            setGradientRelativeEndPoint(end);
        }
    }
    // The rows given, then the gradient editor's button, the direction and the two points.
    platform::ValueArray withGradientEditingRows(platform::ValueArray rows) const
    {
        auto self = std::const_pointer_cast<Filter>(std::static_pointer_cast<const Filter>(this->shared_from_this()));
        rows.push_back(MNGradientEffectSupport::toolsModeButtonRow(
            MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self), "_EditGradientButton"));
        rows.push_back(MNGradientEffectSupport::sliderRow("direction", 0, 359.9f, "_Direction"));
        rows.push_back(MNGradientEffectSupport::pointRow("gradientRelativeStartPoint", "_StartPoint"));
        rows.push_back(MNGradientEffectSupport::pointRow("gradientRelativeEndPoint", "_EndPoint"));
        return rows;
    }
    struct Snapshot {
        std::shared_ptr<MNGradient> gradient; // a private copy, never changed
        platform::Point start;
        platform::Point end;
    };
    std::shared_ptr<const Snapshot> snapshot() const
    {
        {
            std::lock_guard lock(m_snapshotLock);
            if (m_snapshot && !m_snapshotStale)
                return m_snapshot;
        }
        // Only right after decoding, before anything else touched the parameters.
        const_cast<MNBaseLinearGradientFilter*>(this)->refreshSnapshot();
        std::lock_guard lock(m_snapshotLock);
        return m_snapshot;
    }
    void refreshSnapshot()
    {
        auto made = std::make_shared<Snapshot>();
        made->gradient = m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr;
        made->start = m_gradientRelativeStartPoint;
        made->end = m_gradientRelativeEndPoint;
        std::lock_guard lock(m_snapshotLock);
        m_snapshot = std::move(made);
        m_snapshotStale = false;
    }
    // After decoding: the gradient read may still be incomplete, so the snapshot is taken on
    // first use or at the next refresh.
    void markSnapshotStale()
    {
        std::lock_guard lock(m_snapshotLock);
        m_snapshotStale = true;
    }
    void dropSnapshot()
    {
        std::lock_guard lock(m_snapshotLock);
        m_snapshot.reset();
        m_snapshotStale = false;
    }
    // A new gradient from `start` to `end`, for a filter that is neither a copy nor decoded.
    void installNewGradient(platform::Point start, platform::Point end)
    {
        attachGradient(MNGradient::create());
        m_gradientRelativeStartPoint = start;
        m_gradientRelativeEndPoint = end;
        refreshSnapshot();
    }
    void attachGradient(const std::shared_ptr<MNGradient>& gradient, bool joinPalette = true)
    {
        m_gradient = gradient;
        MNFilterPaintSupport::adoptGradient(*this, gradient, selfAsGradientDelegate(), joinPalette);
    }
    void detachGradient() { MNFilterPaintSupport::releaseGradient(m_gradient, selfAsGradientDelegate()); }

    std::shared_ptr<MNGradient> m_gradient;
    platform::Point m_gradientRelativeStartPoint{0, 0};
    platform::Point m_gradientRelativeEndPoint{0, 0};
    bool m_isInSingleObjectToolMode = false;

private:
    static bool samePoint(platform::Point a, platform::Point b)
    {
        // A comparison with a value that is not a number counts as equal: nothing is stored.
        if (a.x != a.x || a.y != a.y || b.x != b.x || b.y != b.y)
            return true;
        return a.x == b.x && a.y == b.y;
    }
    void setPoint(const char* key, platform::Point MNBaseLinearGradientFilter::*field, platform::Point point)
    {
        const platform::Point old = this->*field;
        if (samePoint(point, old))
            return;
        platform::ChangeAnnouncement direction(this, "direction");
        this->template changeParameter<Filter>(
            key, platform::Value(old), platform::Value(point),
            [key, field, old](Filter& f) { static_cast<MNBaseLinearGradientFilter&>(f).setPoint(key, field, old); },
            [&] {
                this->*field = point;
                refreshSnapshot();
            });
    }
    std::shared_ptr<MNGradientDelegate> selfAsGradientDelegate()
    {
        auto self = this->weak_from_this().lock();
        return self ? std::dynamic_pointer_cast<MNGradientDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
    }

    mutable std::mutex m_snapshotLock;
    std::shared_ptr<const Snapshot> m_snapshot;
    bool m_snapshotStale = false;
};
