#pragma once

// A canvas view bound to a document of one canvas, with shapes filled by the compositor tests'
// fill filter, and helpers that wait for a canvas's background rebuild to reach the main loop.

#include "../render/CompositorTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace documentcanvastest {

// The fill filter with a hit-test tolerance, as a stroke would give.
class ToleranceFillFilter : public compositortest::TestColorFillFilter
{
public:
    float tolerance = 0;
    float hitTestOffsetForPathForObject(const MNBaseObject&) const override { return tolerance; }
    static std::shared_ptr<ToleranceFillFilter> make(platform::Color color, float tolerance)
    {
        auto filter = std::make_shared<ToleranceFillFilter>();
        filter->color = color;
        filter->tolerance = tolerance;
        return filter;
    }
};

struct CanvasFixture {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::shared_ptr<MNDocumentCanvasView> view;

    explicit CanvasFixture(platform::Size canvasSize, platform::Size viewSize = {1000, 800}, bool rulers = true)
    {
        canvas->setSize(canvasSize);
        canvas->setShowRulers(rulers);
        view = MNDocumentCanvasView::create(viewSize);
        view->setIsInWindow(true);
        view->setDocument(document);
        view->forceSynchronousRelayout();
    }
    ~CanvasFixture()
    {
        platform::RunLoop::main().runUntilIdle();
        view->teardown();
    }

    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer() const
    {
        return view->objectsContainerLayerForObjectsContainer(canvas);
    }

    template <class T>
    std::shared_ptr<T> addShape(const platform::Rect& rect, platform::Color color = platform::Color::rgb(0.2, 0.4, 0.8),
                                float tolerance = 0)
    {
        auto shape = compositortest::makeShape<T>(canvas, rect);
        compositortest::addFilter(shape, ToleranceFillFilter::make(color, tolerance));
        return shape;
    }
};

// Waits until every background rebuild of the view's canvases has been delivered.
inline bool waitForRebuilds(MNDocumentCanvasView& view)
{
    for (const auto& layer : view.objectContainerLayers()) {
        if (layer->compositor())
            layer->compositor()->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
    }
    return platform::RunLoop::main().runUntil(
        [&] {
            for (const auto& layer : view.objectContainerLayers()) {
                if (layer->compositorIsCurrentlyRebuilding())
                    return false;
            }
            return true;
        },
        30.0);
}

// A filter of class F added to the object's style, where the style puts such a filter.
template <class F>
std::shared_ptr<F> addStyle(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<F>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

} // namespace documentcanvastest
