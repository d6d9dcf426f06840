#pragma once

// What the embedded-document fill and border share about the copies they place: the parameters
// every copy takes (opacity, blend mode, how far size, rotation and hue vary at random and the
// seeds those draw from, whether the copies replace the object's own planes), their undoable
// setters, and the last steps of a pass that hand the placed copies to the private canvas.
// `Filter` is the concrete class (the undo target); `Values` its parameter snapshot, which holds
// these fields under these names besides its own. Archiving stays with each filter: the keys
// are written in an order of its own.
//
// Threads: the snapshot is swapped whole on the main thread; a pass reads it once.

#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/fills/MNBaseEmbeddedDocumentFilter.h"
#include "core/filters/fills/MNEmbeddedDocumentFilterRows.h"

#include <cstdint>
#include <memory>
#include <vector>

template <class Filter, class Values>
class MNEmbeddedDocumentCopiesFilter : public MNBaseEmbeddedDocumentFilter {
public:
    Values values() const { return *m_values.current(); }

    // Undoable; the numbers are reported (the timeline animates them), the rest only announced.
    double opacity() const { return m_values.current()->opacity; }
    void setOpacity(double value) { change("opacity", &Values::opacity, value, &Copies::setOpacity, true); }
    double sizeRandomness() const { return m_values.current()->sizeRandomness; }
    void setSizeRandomness(double value)
    {
        change("sizeRandomness", &Values::sizeRandomness, value, &Copies::setSizeRandomness, true);
    }
    double rotationRandomness() const { return m_values.current()->rotationRandomness; }
    void setRotationRandomness(double value)
    {
        change("rotationRandomness", &Values::rotationRandomness, value, &Copies::setRotationRandomness, true);
    }
    double hueRandomness() const { return m_values.current()->hueRandomness; }
    void setHueRandomness(double value)
    {
        change("hueRandomness", &Values::hueRandomness, value, &Copies::setHueRandomness, true);
    }
    bool completelyReplaceMask() const { return m_values.current()->completelyReplaceMask; }
    void setCompletelyReplaceMask(bool value)
    {
        change("completelyReplaceMask", &Values::completelyReplaceMask, value, &Copies::setCompletelyReplaceMask, false);
    }
    std::int32_t blendMode() const { return m_values.current()->blendMode; }
    void setBlendMode(std::int32_t mode) { change("blendMode", &Values::blendMode, mode, &Copies::setBlendMode, false); }
    std::int64_t rotationRandomSeed() const { return m_values.current()->rotationRandomSeed; }
    void setRotationRandomSeed(std::int64_t seed)
    {
        change("rotationRandomSeed", &Values::rotationRandomSeed, seed, &Copies::setRotationRandomSeed, false);
    }
    std::int64_t sizeRandomSeed() const { return m_values.current()->sizeRandomSeed; }
    void setSizeRandomSeed(std::int64_t seed)
    {
        change("sizeRandomSeed", &Values::sizeRandomSeed, seed, &Copies::setSizeRandomSeed, false);
    }
    std::int64_t hueRandomSeed() const { return m_values.current()->hueRandomSeed; }
    void setHueRandomSeed(std::int64_t seed)
    {
        change("hueRandomSeed", &Values::hueRandomSeed, seed, &Copies::setHueRandomSeed, false);
    }

    // A blend mode other than normal can only be drawn into a bitmap.
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList& ignored, const MNBaseObject& object) const override
    {
        return blendMode() != 0;
    }

protected:
    using Copies = MNEmbeddedDocumentCopiesFilter;

    // A new copy of the filter takes these values through the setters.
    void copyCopyParametersTo(MNEmbeddedDocumentCopiesFilter& made) const
    {
        const auto v = m_values.current();
        made.setOpacity(v->opacity);
        made.setSizeRandomness(v->sizeRandomness);
        made.setRotationRandomness(v->rotationRandomness);
        made.setHueRandomness(v->hueRandomness);
        made.setCompletelyReplaceMask(v->completelyReplaceMask);
        made.setBlendMode(v->blendMode);
        made.setRotationRandomSeed(v->rotationRandomSeed);
        made.setSizeRandomSeed(v->sizeRandomSeed);
        made.setHueRandomSeed(v->hueRandomSeed);
    }
    // One field of the snapshot through the shared undoable setter, undone on the concrete class.
    template <class T>
    void change(const char* key, T Values::*field, T value, void (Copies::*setter)(T), bool reported)
    {
        changeSnapshotValue(m_values, key, field, value, static_cast<void (Filter::*)(T)>(setter), reported);
    }
    // Opacity and the three randomness values held to 0 ... 1 (one that is not a number reads 0).
    static void holdCopyVariationsToRange(Values& v)
    {
        v.opacity = heldToRange(v.opacity, 0, 1);
        v.sizeRandomness = heldToRange(v.sizeRandomness, 0, 1);
        v.rotationRandomness = heldToRange(v.rotationRandomness, 0, 1);
        v.hueRandomness = heldToRange(v.hueRandomness, 0, 1);
    }
    static bool isUsable(const std::shared_ptr<const DesignSnapshot>& design)
    {
        return design && design->document && design->size.width > 0 && design->size.height > 0;
    }
    // The design's height over its width; 1 without a design of some size.
    static double aspectOf(const std::shared_ptr<const DesignSnapshot>& design)
    {
        return design && design->size.width > 0 && design->size.height > 0 ? design->size.height / design->size.width
                                                                              : 1;
    }
    // A pass that places nothing: the private canvas and its compositor go.
    static void discardCopies(SecondaryRendering& rendering)
    {
        discardSecondaryCompositor(rendering);
        discardObjectsContainerToManage(rendering);
    }
    // The end of a pass: the placements the canvas may hold shown with the values' look; the
    // object's own planes give way to the copies when the values ask for it.
    static void showCopies(SecondaryRendering& rendering, const std::shared_ptr<const DesignSnapshot>& design,
                           std::vector<CopyPlacement> placements, const Values& v, const PlaneList& objectPlanes,
                           PlaneList& planesToRepresent)
    {
        placements.resize(std::size_t(allowedObjectsInObjectsContainerToManage(std::int64_t(placements.size()))));
        CopyLook look;
        look.opacity = v.opacity;
        // An unknown blend mode draws as normal.
        look.blendMode = MNEmbeddedDocumentFilterRows::blendModeToDraw(v.blendMode);
        look.hueRandomness = v.hueRandomness;
        look.hueRandomSeed = v.hueRandomSeed;
        updateCopies(rendering, design, placements, look);
        if (v.completelyReplaceMask)
            planesToRepresent = objectPlanes;
    }

    MNFilterParameterSnapshot<Values> m_values;
};
