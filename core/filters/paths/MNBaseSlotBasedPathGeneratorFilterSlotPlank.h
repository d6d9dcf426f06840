#pragma once

// One run of upward-facing edges of an outline, as the pile filters sample it: the outline's
// vertices along it, the same run resampled at an even x spacing, one slot (a column of
// material) per resampled point, and what lies just beyond each end (a wall when the blocking
// height is above 0). Lives for one render of a pile.

#include "core/helpers/StructArray.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class MNBaseSlotBasedPathGeneratorFilterSlotPlank;

// A slot of a plank. The plank link is not owning: slots live in their plank's own array.
struct MNPileSlot
{
    MNBaseSlotBasedPathGeneratorFilterSlotPlank* plank = nullptr;
    double x = 0;
    double y = 0;
    double height = 0;
    std::uint8_t blocked = 0;
};

class MNBaseSlotBasedPathGeneratorFilterSlotPlank : public platform::Object
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNBaseSlotBasedPathGeneratorFilterSlotPlank> create();

    StructArray& slotsArray() { return *m_slotsArray; }
    const StructArray& slotsArray() const { return *m_slotsArray; }
    StructArray& bottomPoints() { return *m_bottomPoints; }
    const StructArray& bottomPoints() const { return *m_bottomPoints; }
    StructArray& unalteredBottomPoints() { return *m_unalteredBottomPoints; }
    const StructArray& unalteredBottomPoints() const { return *m_unalteredBottomPoints; }

    std::int64_t slotCount() const { return m_slotsArray->count(); }
    MNPileSlot* slotRecords() { return m_slotsArray->itemsAs<MNPileSlot>(); }
    const MNPileSlot* slotRecords() const { return m_slotsArray->itemsAs<MNPileSlot>(); }
    std::int64_t bottomPointCount() const { return m_bottomPoints->count(); }
    const platform::Point* bottomPointsData() const { return m_bottomPoints->itemsAs<platform::Point>(); }
    std::int64_t unalteredBottomPointCount() const { return m_unalteredBottomPoints->count(); }
    const platform::Point* unalteredBottomPointsData() const { return m_unalteredBottomPoints->itemsAs<platform::Point>(); }
    void addUnalteredBottomPoint(platform::Point point) { m_unalteredBottomPoints->addItem(&point); }
    void setBottomPoints(std::shared_ptr<StructArray> points) { m_bottomPoints = std::move(points); }

    platform::Point leftSideBlockingPoint;
    platform::Point rightSideBlockingPoint;
    double leftSideBlockingHeight = 0;
    double rightSideBlockingHeight = 0;

private:
    std::shared_ptr<StructArray> m_slotsArray = StructArray::create(sizeof(MNPileSlot), 64);
    std::shared_ptr<StructArray> m_bottomPoints = StructArray::create(sizeof(platform::Point), 64);
    std::shared_ptr<StructArray> m_unalteredBottomPoints = StructArray::create(sizeof(platform::Point), 16);
};
