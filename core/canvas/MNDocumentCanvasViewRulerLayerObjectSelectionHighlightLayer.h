#pragma once

// The mark a ruler shows for one selected object: a bar over the object's extent on the
// ruler's axis with a stroke at each end that lies on the ruler. The object's rectangle is
// measured again only when its geometry or content changed.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <cstdint>
#include <memory>

class MNBaseObject;
class MNDocumentCanvasViewRulerLayer;

class MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initWithViewAndObjectAndRulerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                            const std::shared_ptr<MNBaseObject>& object, MNDocumentCanvasViewRulerLayer* ruler);
    void teardown() override;
    void update();
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect& visibleRectInBounds) override;

    bool shoulDrawStartMark() const { return m_shoulDrawStartMark; }
    bool shoulDrawEndMark() const { return m_shoulDrawEndMark; }
    const platform::Rect& cachedObjectRect() const { return m_cachedObjectRect; }

private:
    std::weak_ptr<MNBaseObject> m_object;
    MNDocumentCanvasViewRulerLayer* m_rulerLayer = nullptr;
    bool m_shoulDrawStartMark = true;
    bool m_shoulDrawEndMark = true;
    platform::Rect m_cachedObjectRect;
    std::int64_t m_cachedObjectRectObjectGeometryMagicNumber = 0;
    std::int64_t m_cachedObjectRectObjectContentMagicNumber = 0;
    bool m_hasCachedRect = false;
};
