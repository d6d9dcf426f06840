#pragma once

// A filter that owns a gradient edited on the canvas but keeps no linear points of its own
// (the gradient extrude, the radial colour replace): the gradient joined to the canvas's
// palette, its changes redrawing the users, its part of archiving, copying and teardown, the
// private copy renders read, and the gradient editor's questions every owner answers alike.
// `Filter` is the concrete filter (the undo target), `Base` the filter class it extends, which
// provides `markUsersDirty()`.
//
// Threads: renders read `renderGradient()`, a private copy that the main thread swaps whole
// after every change.

#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <mutex>

template <class Filter, class Base>
class MNGradientOwnerFilter : public Base,
                              public MNGradientDelegate,
                              public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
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
        refreshRenderGradient();
        this->markUsersDirty();
    }
    void gradientDidChange(const std::shared_ptr<MNGradient>&) override
    {
        refreshRenderGradient();
        this->markUsersDirty();
    }
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    void setIsInSingleObjectToolMode(bool yes) { m_isInSingleObjectToolMode = yes; }

    // --- Filter answers
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        Base::didMoveToObjectsContainer(container);
        if (m_gradient && container && container->colorsContainer()) {
            m_gradient->setColorsContainer(container->colorsContainer());
            refreshRenderGradient();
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
    void postProcessAfterLoadingFromFile() override
    {
        Base::postProcessAfterLoadingFromFile();
        refreshRenderGradient();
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
    void gradientAdaptorDidChangeIsInSingleObjectToolMode(bool yes) override { m_isInSingleObjectToolMode = yes; }
    std::shared_ptr<MNBaseObject>
    associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const override
    {
        return MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(*this, selected);
    }
    std::optional<bool> isStillValidForGradientAdaptor() const override { return MNFilterPaintSupport::isStillInItsStyle(*this); }
    std::uint64_t gradientAdaptorIdentityNumber() const override { return m_serialNumber; }

    // --- Archive, copy, teardown
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        Base::encodeWithCoder(coder);
        if (m_gradient)
            coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_gradient)), "gradient");
    }
    // A gradient of another class fails the whole read.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Base::initWithCoder(coder);
        // The archive holds the gradient's palette already; the style may still be being read.
        attachGradient(coder.decodeObjectOfClass<MNGradient>("gradient"), false);
        std::lock_guard lock(m_renderLock);
        m_renderGradientStale = true;
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(Base::copy());
        if (!made)
            return nullptr;
        MNGradientOwnerFilter& copied = *made;
        copied.attachGradient(m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr);
        copied.refreshRenderGradient();
        return made;
    }
    void teardown() override
    {
        detachGradient();
        m_gradient.reset();
        {
            std::lock_guard lock(m_renderLock);
            m_renderGradient.reset();
            m_renderGradientStale = false;
        }
        Base::teardown();
    }

protected:
    MNGradientOwnerFilter() : m_serialNumber(MNFilterPaintSupport::newSerialNumber()) {}

    // The private copy of the gradient renders read (never changed once made); none without a
    // gradient.
    std::shared_ptr<MNGradient> renderGradient() const
    {
        {
            std::lock_guard lock(m_renderLock);
            if (!m_renderGradientStale)
                return m_renderGradient;
        }
        // Only right after decoding, before anything else touched the gradient.
        const_cast<MNGradientOwnerFilter*>(this)->refreshRenderGradient();
        std::lock_guard lock(m_renderLock);
        return m_renderGradient;
    }
    void refreshRenderGradient()
    {
        auto made = m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr;
        std::lock_guard lock(m_renderLock);
        m_renderGradient = std::move(made);
        m_renderGradientStale = false;
    }
    // A gradient of a new filter, without undo or reports.
    void installGradient(const std::shared_ptr<MNGradient>& gradient)
    {
        attachGradient(gradient);
        refreshRenderGradient();
    }

private:
    void attachGradient(const std::shared_ptr<MNGradient>& gradient, bool joinPalette = true)
    {
        m_gradient = gradient;
        MNFilterPaintSupport::adoptGradient(*this, gradient, selfAsGradientDelegate(), joinPalette);
    }
    void detachGradient() { MNFilterPaintSupport::releaseGradient(m_gradient, selfAsGradientDelegate()); }
    std::shared_ptr<MNGradientDelegate> selfAsGradientDelegate()
    {
        auto self = this->weak_from_this().lock();
        return self ? std::dynamic_pointer_cast<MNGradientDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
    }

    std::shared_ptr<MNGradient> m_gradient;
    bool m_isInSingleObjectToolMode = false;
    std::uint64_t m_serialNumber;
    mutable std::mutex m_renderLock;
    std::shared_ptr<MNGradient> m_renderGradient;
    bool m_renderGradientStale = false;
};
