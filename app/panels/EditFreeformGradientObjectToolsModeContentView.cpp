/*
 * Keeps the geometry list in step with the adaptor's selected handles and with changes to the
 * document's objects. Both sources merely start a timer; when it fires, flushPendingListUpdate()
 * refreshes the list and lays the panel out again. The list exists from createSubviews() until
 * teardown(), and the code between copes with its absence.
 */
#include "app/panels/EditFreeformGradientObjectToolsModeContentView.h"

#include "app/panels/EditFreeformGradientObjectToolsModeContentViewGeometryList.h"
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/Bundle.h"

#include <QTimer>

EditFreeformGradientObjectToolsModeContentView::EditFreeformGradientObjectToolsModeContentView(ContainerView& containerView)
    : BaseEditObjectToolsModeContainerContentView(containerView), m_handlesOwner(std::make_shared<int>(0))
{
    // Set up before the observer below, whose callback starts it. With a zero interval and a
    // single shot, three handle changes in one event handler restart the same timer and give one
    // refresh once control returns to the event loop.
    m_listTimer = new QTimer(this);
    m_listTimer->setSingleShot(true);
    m_listTimer->setInterval(0);
    QObject::connect(m_listTimer, &QTimer::timeout, this, [this] { flushPendingListUpdate(); });
    m_adaptor = std::dynamic_pointer_cast<MNFreeformGradientSingleObjectToolsModeAdaptor>(objectForSingleObjectToolsMode());
    if (m_adaptor)
        m_handlesObservation = m_adaptor->addObserver(m_handlesOwner, "selectedHandles", platform::ObservingOptions::None,
                                                      [this](const platform::ObservedChange&) { scheduleListUpdate(); });
}

EditFreeformGradientObjectToolsModeContentView::~EditFreeformGradientObjectToolsModeContentView()
{
    EditFreeformGradientObjectToolsModeContentView::teardown();
}

void EditFreeformGradientObjectToolsModeContentView::teardown()
{
    // Pending work and the observation end before the adaptor and the list are let go. The list is
    // hidden at once but deleted later, so teardown() may be called from one of the list's own
    // event handlers. Clearing the pointer makes later layout calls pass it by.
    if (!m_panelTornDown) {
        m_panelTornDown = true;
        m_listTimer->stop();
        if (m_adaptor)
            m_adaptor->removeObserver(m_handlesObservation);
        m_handlesOwner.reset();
        m_adaptor.reset();
        if (m_geometryList) {
            m_geometryList->teardown();
            m_geometryList->hide();
            m_geometryList->deleteLater();
            m_geometryList = nullptr;
        }
    }
    BaseEditObjectToolsModeContainerContentView::teardown();
}

void EditFreeformGradientObjectToolsModeContentView::scheduleListUpdate()
{
    // Object changes can still arrive after teardown() and mustn't start the timer again.
    if (!m_panelTornDown)
        m_listTimer->start();
}

void EditFreeformGradientObjectToolsModeContentView::flushPendingListUpdate()
{
    // A direct call does the work now, so the pending timeout is cancelled to avoid a second
    // refresh.
    m_listTimer->stop();
    if (m_panelTornDown || !m_geometryList)
        return;
    m_geometryList->selectedHandlesDidChange();
    frameDidChange();
}

void EditFreeformGradientObjectToolsModeContentView::objectsDidChangeInObjectsContainer(
    const MNBaseObjectList& objects, const std::shared_ptr<MNObjectsContainer>& container)
{
    BaseEditObjectToolsModeContainerContentView::objectsDidChangeInObjectsContainer(objects, container);
    scheduleListUpdate();
}

std::string EditFreeformGradientObjectToolsModeContentView::displayName() const
{
    return platform::Bundle::named("core")->localizedStringForKey("_EditFreeformGradientObjectToolsModeContentView_Title", "");
}

void EditFreeformGradientObjectToolsModeContentView::createSubviews()
{
    BaseEditObjectToolsModeContainerContentView::createSubviews();
    // The 100 by 100 rectangle is temporary; frameDidChange() below sets the real one.
    m_geometryList = new EditFreeformGradientObjectToolsModeContentViewGeometryList(QRect(0, 0, 100, 100), *this, viewForSubviews());
    m_geometryList->show();
    frameDidChange();
}

void EditFreeformGradientObjectToolsModeContentView::frameDidChange()
{
    BaseEditObjectToolsModeContainerContentView::frameDidChange();
    // Before createSubviews() and after teardown() there is no list, and only the base's layout
    // runs.
    if (m_geometryList && !m_panelTornDown)
        m_geometryList->setGeometry(rectForContentViews());
}

std::int64_t EditFreeformGradientObjectToolsModeContentView::minimumHeightOfPropertyViewForTotalHeightWhenUsingOwnCustomSpace(
    std::int64_t freeHeight) const
{
    // Up to 300 points the editors are promised no height. From 301 they get 40 percent, rounded
    // down: 301 gives 120 and 601 gives 240.
    if (freeHeight < 301)
        return 0;
    return std::int64_t(0.4 * double(freeHeight));
}
