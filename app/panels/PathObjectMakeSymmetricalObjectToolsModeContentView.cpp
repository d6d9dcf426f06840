#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentView.h"

#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/Bundle.h"

#include <QPointer>

PathObjectMakeSymmetricalObjectToolsModeContentView::PathObjectMakeSymmetricalObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView)
{
    m_adaptor = std::dynamic_pointer_cast<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>(objectForSingleObjectToolsMode());
}

PathObjectMakeSymmetricalObjectToolsModeContentView::~PathObjectMakeSymmetricalObjectToolsModeContentView()
{
    PathObjectMakeSymmetricalObjectToolsModeContentView::teardown();
}

void PathObjectMakeSymmetricalObjectToolsModeContentView::teardown()
{
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        m_adaptor.reset();
        if (m_runsList) {
            m_runsList->teardown();
            m_runsList->hide();
            m_runsList->deleteLater();
            m_runsList = nullptr;
        }
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

void PathObjectMakeSymmetricalObjectToolsModeContentView::apply()
{
    const auto adaptor = m_adaptor;
    const auto view = documentCanvasView();
    if (adaptor)
        adaptor->incorporateMirroredPathElements();
    if (view)
        view->exitSingleObjectToolMode();
}

std::string PathObjectMakeSymmetricalObjectToolsModeContentView::displayName() const
{
    return platform::Bundle::named("core")->localizedStringForKey("_PathObjectMakeSymmetricalToolsModeContentView_Title", "");
}

void PathObjectMakeSymmetricalObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    m_runsList = new PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList(QRect(0, 0, 100, 100), *this, viewForSubviews());
    m_runsList->show();
    frameDidChange();
}

void PathObjectMakeSymmetricalObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    if (m_runsList && !m_panelTornDown)
        m_runsList->setGeometry(rectForContentViews());
}

void PathObjectMakeSymmetricalObjectToolsModeContentView::objectsDidChangeInObjectsContainer(
    const MNBaseObjectList& objects, const std::shared_ptr<MNObjectsContainer>& container)
{
    BaseEditObjectToolsModeContainerContentView::objectsDidChangeInObjectsContainer(objects, container);
    if (m_runsList)
        m_runsList->update();
}

ButtonBarItemList PathObjectMakeSymmetricalObjectToolsModeContentView::topButtonBarItems() const
{
    ButtonBarItemList items = BaseEditObjectToolsModeContainerContentView::topButtonBarItems();
    const auto strings = platform::Bundle::named("core");
    for (const auto& item : items)
        if (item->identifier() == "DoneButton") {
            item->setTitle(strings->localizedStringForKey("_Common_Cancel", ""));
            item->setBorder(2);
        }
    auto apply = ButtonBarItem::initWithIdentifier("ApplyButton");
    apply->setAlignment(2);
    apply->setTitle(strings->localizedStringForKey("_Common_Apply", ""));
    apply->setBorder(1);
    QPointer<PathObjectMakeSymmetricalObjectToolsModeContentView> self(
        const_cast<PathObjectMakeSymmetricalObjectToolsModeContentView*>(this));
    apply->setMouseUpAction([self](ButtonBarItemView&) {
        if (self)
            self->apply();
    });
    items.insert(items.begin(), apply);
    return items;
}
