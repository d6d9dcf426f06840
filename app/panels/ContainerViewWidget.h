#pragma once

// A floating widget showing one panel class, for places that want a panel for a moment (a
// template window offering the clipart panel, say). The panel lives in a 500 x 600 container of
// its own without a document or an observed window: it answers no document and hears no
// window-state changes, but gets the canvas view and the user data given here.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include "platform/foundation/Value.h"

#include <QPointer>

#include <memory>
#include <string>

class ContainerView;
class MNDocumentCanvasView;

class ContainerViewWidget : public BaseFloatingWidget
{
public:
    ~ContainerViewWidget() override;

    static std::shared_ptr<ContainerViewWidget> create(const std::string& panelClassName,
                                                       const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                                                       platform::Value userData = {});
    void initWithBaseContainerContentViewClassAndDocumentCanvasViewAndUserDataForContainerView(
        const std::string& panelClassName, const std::shared_ptr<MNDocumentCanvasView>& canvasView, platform::Value userData);

    const std::string& contentViewClass() const { return m_contentViewClass; }
    ContainerView* containerViewForContentViewClass() const;

private:
    std::string m_contentViewClass;
    QPointer<QWidget> m_container;
};
