#pragma once

// The base of the filters that decorate an object with copies of a small design kept in a
// document of its own (the fill scatters them over the object, the border walks them along its
// outline). It owns that document (only its first canvas is used: its size gives the copies'
// aspect ratio and every copy shows it), keeps the objects using the filter up to date when the
// design changes, starts new filters with a copy of a shipped design, and offers two buttons:
// edit the design, pick another one.
//
// Threads: the document, its registration and the change callbacks live on the main thread.
// Rendering threads never read that live document: they read an immutable copy (the design
// snapshot) that the main thread takes whenever the document is set or reports a change. Copies
// on a private canvas show that snapshot; registering them with it is serialised, since every
// rendering thread may show the same snapshot.

#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/fills/MNBaseSecondaryCompositorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNDocumentDelegate.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/Geometry.h"

#include <atomic>
#include <functional>
#include <string_view>
#include <type_traits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class MNDocument;

class MNBaseEmbeddedDocumentFilter : public MNBaseSecondaryCompositorFilter, public MNDocumentDelegate {
public:
    static constexpr const char* kTemplatesType = "FillAndBorderObjectTemplates";
    // The most copies one filter places in a pass.
    static constexpr std::int64_t kMaximumCopies = 10000;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // An immutable copy of the design as the rendering threads see it; torn down when the last
    // reader lets go of it.
    struct DesignSnapshot {
        std::shared_ptr<MNDocument> document;
        // The first canvas's size (zero without one).
        platform::Size size;
        ~DesignSnapshot();
    };

    // One copy of the design: its index (which names it and picks its random values), the
    // centre, the size and the rotation in radians.
    struct CopyPlacement {
        std::int64_t index = 0;
        platform::Point centre;
        double width = 0;
        double height = 0;
        double rotation = 0;
    };
    struct CopyLook {
        double opacity = 1;
        std::int32_t blendMode = 0;
        // 0 or less removes the hue filters of the copies.
        double hueRandomness = 0;
        std::int64_t hueRandomSeed = 0;
    };
    // A new filter (not a copy or a decoded one) starts with a copy of the default design.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    // The class's default design: the document of the first shipped fill-and-border template,
    // or of the template whose file is named `preferredTemplateFileName()` when there is one.
    // The template's own document, never a copy: callers copy it. None until the template
    // library has installed its source.
    std::shared_ptr<MNDocument> defaultEmbeddedDocument() const;
    // Where default designs come from: given the preferred template file name (possibly empty),
    // the document of that template or of the set's first one. The template library stands above
    // the filters, so it installs itself here when the program loads.
    using DefaultDocumentSource = std::function<std::shared_ptr<MNDocument>(const std::string& preferredFileName)>;
    static void setDefaultDocumentSource(DefaultDocumentSource source);
    virtual std::string preferredTemplateFileName() const { return {}; }

    const std::shared_ptr<MNDocument>& embeddedDocument() const { return m_embeddedDocument; }
    std::shared_ptr<MNDocument> documentShownByFilter() const override { return m_embeddedDocument; }
    // No undo and no change report; moves the registration and re-renders the users of the style.
    void setEmbeddedDocument(const std::shared_ptr<MNDocument>& document);
    // The same as one undoable step (a template chosen for the filter): undo gives the filter
    // its previous document back, redo this one.
    void setEmbeddedDocumentRegisteringUndo(const std::shared_ptr<MNDocument>& document);
    const std::shared_ptr<MNDocument>& embeddedDocumentRegisteredForDelegate() const { return m_registeredDocument; }
    void registerForObjectsContainerDelegate();
    void unregisterForObjectsContainerDelegate();

    // What rendering reads: the current snapshot (none without a document).
    std::shared_ptr<const DesignSnapshot> designSnapshot() const;

    // --- Document delegate
    void objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer& container, MNDocument& document,
                                                                       const MNBaseObjectList& objects) override;
    void objectsContainerDidEndChangingObjectsWithAllChangedObjectsInDocument(MNObjectsContainer& container,
                                                                             const MNBaseObjectSet& objects,
                                                                             MNDocument& document) override;

    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList& ignored, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // A decoded filter takes its snapshot once its document is whole: here, or when it joins a
    // canvas, whichever comes first (a document being read may still be incomplete).
    void postProcessAfterLoadingFromFile() override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

protected:
    // Brings the private canvas to exactly these copies of the design, in this order for new
    // ones: copies found again by index keep their object, new ones go on top, the rest are
    // removed. Makes the canvas when it is missing.
    static void updateCopies(SecondaryRendering& rendering, const std::shared_ptr<const DesignSnapshot>& design,
                             const std::vector<CopyPlacement>& placements, const CopyLook& look);
    std::shared_ptr<MNObjectsContainer> objectsContainerToUseForSecondaryCompositor(SecondaryRendering& rendering) const override
    {
        return rendering.objectsContainerToManage;
    }
    // The transform that maps the unit square onto a w x h rectangle centred on the centre and
    // turned about it.
    static platform::AffineTransform copyTransform(const CopyPlacement& placement);
    // The object's planes as one outline, from the planes the copies may stand on (none for an
    // object without usable planes). `planes` receives those planes.
    static std::shared_ptr<class MNPathDescriptor> outlineOfObjectPlanes(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, const MNCompositor& compositor,
        PlaneList& planes);
    // Runs after the document changed: re-render the users and mark their canvases as needing
    // a save (no undo step).
    void propagateDesignChange();

    // --- What both filters' parameters share
    // A value held to [minimum, maximum]; one that is not a number reads as `absent` first.
    static double heldToRange(double value, double minimum, double maximum, double absent = 0)
    {
        if (value != value)
            value = absent;
        return value < minimum ? minimum : value > maximum ? maximum : value;
    }
    // Registers the sequence of a seed (none for 0 or a seed that has one) with values 0 ... 1.
    static void registerRandomSequence(std::int64_t seed, std::int64_t length);
    // The undoable setter of one field of a parameter snapshot: an equal value (two values that
    // are not numbers count as equal) does nothing; otherwise undo registration, then the change
    // reported to the change manager (`reported`, for values the timeline animates) or only
    // announced, then the users of the style re-render.
    template <class Self, class Values, class T>
    void changeSnapshotValue(MNFilterParameterSnapshot<Values>& values, const char* key, T Values::*field, T value,
                             void (Self::*setter)(T), bool reported)
    {
        const T old = values.current().get()->*field;
        if constexpr (std::is_floating_point_v<T>) {
            if (!(old < value || old > value))
                return;
        } else if (old == value) {
            return;
        }
        auto store = [&] { values.edit([&](Values& v) { v.*field = value; }); };
        std::function<void(Self&)> undo = [setter, old](Self& self) { (self.*setter)(old); };
        if (reported) {
            changeParameter<Self>(key, platform::Value(old), platform::Value(value), std::move(undo), store);
            return;
        }
        if (auto manager = undoManager())
            manager->registerUndo(static_cast<Self&>(*this), std::move(undo));
        {
            platform::ChangeAnnouncement announce(this, std::string_view(key));
            store();
        }
        if (auto collection = filterCollection())
            collection->filterWantsObjectsMarkedAsDirty();
    }

private:
    void renewDesignSnapshot();

    std::shared_ptr<MNDocument> m_embeddedDocument;
    std::shared_ptr<MNDocument> m_registeredDocument;
    mutable std::mutex m_snapshotLock;
    std::shared_ptr<const DesignSnapshot> m_snapshot;
    std::atomic<bool> m_snapshotPending{false};
    // One copy of the document at a time (copying marks the source while it runs).
    std::mutex m_renewLock;
};
