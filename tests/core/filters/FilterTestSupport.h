#pragma once

// Small filters with chosen answers (type, principal category, placement code, whether they
// can only leave bitmap planes, whether they support alignment), a canvas with an undo manager
// that groups by hand, and archive round trips.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <memory>
#include <string>

namespace filtertest {

class ChosenFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<ChosenFilter>("MNTestChosenFilter", MNBaseFilter::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // category, placement code, type; a disabled one when `enabled` is false.
    static std::shared_ptr<ChosenFilter> make(std::int32_t category, std::int32_t placement, std::int32_t type = 0,
                                              bool enabled = true, const std::string& tag = {})
    {
        auto filter = std::make_shared<ChosenFilter>();
        filter->category = category;
        filter->placement = placement;
        filter->type = type;
        filter->tag = tag;
        filter->setEnabled(enabled);
        return filter;
    }

    std::int32_t principalCategory() const override { return category; }
    std::int32_t defaultFilterPlacement() const override { return placement; }
    std::int32_t filterType() const override { return type; }
    bool supportsAlignToObjectTransform() const override { return alignable; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                         const MNBaseObject&) const override
    {
        return bitmapOnly;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return keepsOutline; }
    bool isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(const FilterList& previous, const FilterList&,
                                                                          const std::shared_ptr<MNBaseObject>&) const override
    {
        return !mustBeFirst || previous.empty();
    }
    platform::ValueArray propertyEditDictionaries() const override
    {
        auto rows = MNBaseFilter::propertyEditDictionaries();
        rows.emplace_back(platform::ValueDictionary{{"ValueTargetKey", "radius"}, {"TextDescription", "Radius"}});
        return rows;
    }

    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<ChosenFilter>(MNBaseFilter::copy());
        made->category = category;
        made->placement = placement;
        made->type = type;
        made->tag = tag;
        made->alignable = alignable;
        return made;
    }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        if (writeBaseKeys)
            MNBaseFilter::encodeWithCoder(coder);
        coder.encodeInt32(category, "category");
        coder.encodeInt32(placement, "placement");
        coder.encodeInt32(type, "type");
        coder.encodeString(tag, "tag");
        coder.encodeBool(alignable, "alignable");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        category = coder.decodeInt32("category");
        placement = coder.decodeInt32("placement");
        type = coder.decodeInt32("type");
        tag = coder.decodeString("tag").value_or("");
        alignable = coder.decodeBool("alignable");
        MNBaseFilter::initWithCoder(coder);
    }

    std::int32_t category = kPrincipalCategoryNone;
    std::int32_t placement = 0;
    std::int32_t type = 0;
    std::string tag;
    bool alignable = false;
    bool bitmapOnly = false;
    bool keepsOutline = true;
    bool mustBeFirst = false;
    // Off: the filter writes only its own keys, as a document without the base keys would.
    bool writeBaseKeys = true;
};

// A canvas whose undo manager groups by hand.
struct Canvas {
    std::shared_ptr<MNObjectsContainer> container = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();

    Canvas()
    {
        undo->setGroupsByEvent(false);
        container->setUndoManager(undo);
    }
    // Undo steps hold objects and objects hold the undo manager: the steps are cleared, as a
    // closing document clears them, so that the canvas and its objects are freed.
    ~Canvas()
    {
        undo->removeAllActions();
        container->teardown();
    }

    std::shared_ptr<MNRectObject> addRect(double width = 100, double height = 100)
    {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        rect->setScale(platform::Size{width, height});
        container->addObject(rect);
        return rect;
    }
    // One undo step around `edit`.
    template <class F> void step(F edit)
    {
        undo->beginUndoGrouping();
        edit();
        undo->endUndoGrouping();
    }
};

template <class T> std::shared_ptr<T> roundTrip(const std::shared_ptr<platform::Object>& object, const char* className)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
    if (!bytes)
        return nullptr;
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {className});
    if (!read)
        return nullptr;
    return read->template objectAs<T>();
}

} // namespace filtertest
