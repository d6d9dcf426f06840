#pragma once

// Every test of this executable runs at a device pixel ratio of 2 (set before the application
// is made), with the main run loop on the Qt dispatcher.

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>

namespace canvasqttest {

class ScrollingView : public MNAcceleratedContextView
{
public:
    bool supportsScrolling() const override { return true; }
    static std::shared_ptr<ScrollingView> make(platform::Size size)
    {
        auto view = std::make_shared<ScrollingView>();
        view->initWithFrame(size);
        return view;
    }
};

class SolidLayer : public MNAcceleratedContextViewBaseLayer
{
public:
    platform::Color color = platform::Color::rgb(1, 0, 0, 1);
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&) override
    {
        if (context)
            context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                platform::Rect({0, 0}, frame().size), color, 1.0, 0);
    }
};

// Lets Qt and the model's run loop deliver what is pending, a few rounds.
inline void processPendingEvents()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        platform::RunLoop::main().runUntilIdle();
    }
}

class QtCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplication();
        platform::QtRunLoopDriver::installOnMainRunLoop();
    }
    void TearDown() override
    {
        platform::RunLoop::main().runUntilIdle();
        platform::RunLoop::main().setDriver(nullptr);
    }
};

// A document shown in a real canvas widget, the start of most widget tests: `showCanvas` makes
// the view, lets the test configure it, shows it and waits until every canvas has drawn.
template <class View = MNDocumentCanvasView, class Widget = MNDocumentCanvasViewWidget>
class DocumentCanvasWidgetTest : public QtCanvasTest
{
protected:
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::shared_ptr<View> view;
    std::unique_ptr<Widget> widget;

    void showCanvas(platform::Size size, const std::function<void()>& configure = {})
    {
        view = std::make_shared<View>();
        view->initWithFrame(size);
        view->setDocument(document);
        if (configure)
            configure();
        widget = std::make_unique<Widget>(view);
        widget->resize(int(size.width), int(size.height));
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        settle();
    }
    void TearDown() override
    {
        widget.reset();
        QtCanvasTest::TearDown();
    }
    // Every rebuild finished and every frame it asked for delivered.
    void settle()
    {
        platform::RunLoop::main().runUntilIdle();
        for (const auto& layer : view->objectContainerLayers())
            layer->compositor()->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
        platform::RunLoop::main().runUntilIdle();
        QApplication::processEvents();
        platform::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer() const
    {
        return view->objectsContainerLayerForObjectsContainer(canvas);
    }
    // View points are y up, widget points y down.
    QPointF toWidget(platform::Point viewPoint) const { return QPointF(viewPoint.x, widget->height() - viewPoint.y); }
    QPointF at(platform::Point canvasPoint) const { return toWidget(layer()->convertObjectSpacePointToView(canvasPoint)); }
    void sendMouse(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons held,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, position, widget->mapToGlobal(position), button, held, modifiers);
        QApplication::sendEvent(widget.get(), &event);
    }
    void pressAt(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        sendMouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, m);
    }
    void dragTo(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        sendMouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, m);
    }
    void releaseAt(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        sendMouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, m);
    }
};

} // namespace canvasqttest
