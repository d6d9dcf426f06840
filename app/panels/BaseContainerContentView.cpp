/*
 * Keeps a process-wide table of panel factories by class name and implements the behaviour panels
 * share. A container makes a panel through the table, didAddToContainerView() builds its content
 * once, and willAddAsFrontView() brings bar, shadow and layout up to date. Subclasses report a
 * changed hook result through didChangeValueForKey(), which refreshes the part concerned. The
 * panel reaches document, canvas and units through a plain pointer to its container, which
 * teardown() clears; from then on those accessors return nothing.
 */
#include "app/panels/BaseContainerContentView.h"

#include "app/panels/SubViewPlacementSettings.h"
#include "app/panels/ButtonBar.h"
#include "app/panels/ContainerView.h"
#include "app/panels/PlaceholderView.h"

#include "app/color/PanelAppearance.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"
#include "platform/foundation/Bundle.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPointer>

#include <cmath>
#include <map>

namespace {

struct Registration {
    BaseContainerContentView::Factory factory;
    bool shouldBeAdded = true;
};

// A function-local static is built on first use, so a class can be registered from another file's
// static initialiser whatever the initialisation order.
std::map<std::string, Registration>& registry()
{
    static std::map<std::string, Registration> classes;
    return classes;
}

} // namespace

void BaseContainerContentView::registerContentViewClass(const std::string& className, Factory factory, bool shouldBeAdded)
{
    // The whole entry is replaced, flag included: registering again without the third argument
    // turns shouldBeAdded back to true.
    registry()[className] = Registration{std::move(factory), shouldBeAdded};
}

void BaseContainerContentView::unregisterContentViewClass(const std::string& className)
{
    registry().erase(className);
}

bool BaseContainerContentView::isContentViewClassRegistered(const std::string& className)
{
    return registry().count(className) != 0;
}

// Also null when the registered factory is empty or itself returns null. The name is set after
// construction, so className(), and with it the default displayName(), is still empty inside a
// panel's constructor.
BaseContainerContentView* BaseContainerContentView::makeContentViewOfClass(const std::string& className,
                                                                           ContainerView& containerView)
{
    const auto found = registry().find(className);
    if (found == registry().end() || !found->second.factory)
        return nullptr;
    BaseContainerContentView* view = found->second.factory(containerView);
    if (view)
        view->setClassName(className);
    return view;
}

bool BaseContainerContentView::shouldBeAddedToContainerView(const std::string& className, ContainerView&)
{
    const auto found = registry().find(className);
    return found != registry().end() && found->second.shouldBeAdded;
}

// Asks the placement settings and not the registry, so the name need not be registered.
bool BaseContainerContentView::shouldBeOutsourcedAsFloatingWindowInContainerView(const std::string& className, ContainerView&)
{
    return SubViewPlacementSettings::subViewPlacementForSubViewClassName(className) == 5;
}

BaseContainerContentView::BaseContainerContentView(ContainerView& containerView)
    : QWidget(containerView.viewForSubViews()), m_containerView(&containerView), m_viewForSubviews(new QWidget(this))
{
    // A starting size until the container lays the panel out. The inner view is sized by hand
    // because Qt holds back resize events while a widget is hidden.
    setGeometry(0, 0, 500, 500);
    m_viewForSubviews->setGeometry(rect());
}

BaseContainerContentView::~BaseContainerContentView()
{
    // Virtual dispatch in a destructor stops at this class, so a subclass that overrides
    // teardown() must call its own version from its own destructor.
    teardown();
}

std::shared_ptr<MNDocument> BaseContainerContentView::document() const
{
    return m_containerView ? m_containerView->document() : nullptr;
}

std::shared_ptr<MNDocumentCanvasView> BaseContainerContentView::documentCanvasView() const
{
    return m_containerView ? m_containerView->documentCanvasView() : nullptr;
}

std::shared_ptr<MNMeasurementUnitManager> BaseContainerContentView::measurementUnitManager() const
{
    return m_containerView ? m_containerView->measurementUnitManager() : nullptr;
}

MNBaseObjectList BaseContainerContentView::selectedObjects() const
{
    const auto view = documentCanvasView();
    return view ? view->selectedObjects() : MNBaseObjectList();
}

void BaseContainerContentView::setSelectedObjects(const MNBaseObjectList& objects)
{
    if (const auto view = documentCanvasView())
        view->setSelectedObjects(objects);
}

std::shared_ptr<MNBaseObject> BaseContainerContentView::representativeSelectedObject() const
{
    const auto objects = selectedObjects();
    return objects.empty() ? nullptr : objects.front();
}

bool BaseContainerContentView::isOrWillBeVisible() const
{
    return m_containerView && m_containerView->currentFrontContentView() == this;
}

void BaseContainerContentView::didAddToContainerView()
{
    if (m_didCallCreateSubviews)
        return;
    // Set before the call, so that a nested call from within createSubviews() cannot build the
    // content twice.
    m_didCallCreateSubviews = true;
    createSubviews();
}

// The bar comes first because the layout in frameDidChange() leaves room for it only if it already
// exists.
void BaseContainerContentView::willAddAsFrontView()
{
    updateButtonBars();
    updateShadow();
    frameDidChange();
}

ButtonBarItemList BaseContainerContentView::topButtonBarItems() const
{
    ButtonBarItemList items;
    if (!m_isPresentedAsRolloverContentView)
        return items;
    const std::string name = displayName();
    if (!name.empty()) {
        auto title = ButtonBarItem::initWithIdentifier("DisplayName");
        title->setTitle(name);
        title->setAlignment(1);
        QFont font;
        font.setPixelSize(13);
        // Rounded up so that a fractional width does not clip the text: 61.2 becomes 62. Equal
        // minimum and maximum keep the title from stretching or shrinking.
        const double width = std::ceil(QFontMetricsF(font).horizontalAdvance(QString::fromStdString(name)));
        title->setMinWidth(width);
        title->setMaxWidth(width);
        items.push_back(title);
    }
    if (shouldShowDoneButtonWhenPresentedAsRolloverContentView()) {
        auto done = ButtonBarItem::initWithIdentifier("DoneButton");
        done->setTitle(platform::Bundle::named("app")->localizedStringForKey("_BaseContainerContentView_DoneButton", ""));
        done->setAlignment(2);
        done->setBorder(1);
        // The panel may be gone by the time a late click arrives.
        QPointer<BaseContainerContentView> self(const_cast<BaseContainerContentView*>(this));
        done->setMouseUpAction([self](ButtonBarItemView&) {
            if (self)
                self->rolloverDoneButtonClicked();
        });
        items.push_back(done);
    }
    return items;
}

// Changes the background at once, but the bar and shadow follow in willAddAsFrontView(), so set
// the flag before the panel goes to the front.
void BaseContainerContentView::setIsPresentedAsRolloverContentView(bool presented)
{
    if (presented == m_isPresentedAsRolloverContentView)
        return;
    m_isPresentedAsRolloverContentView = presented;
    updateBackgroundColor();
}

void BaseContainerContentView::updateShadow()
{
    if (!m_isPresentedAsRolloverContentView) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 0);
    shadow->setColor(PanelAppearance::isDark() ? QColor(0, 0, 0) : QColor(0, 0, 0, 102));
    // The widget owns its effect and deletes the former one here, so repeated calls do not pile up
    // shadows.
    setGraphicsEffect(shadow);
}

void BaseContainerContentView::updateBackgroundColor()
{
    if (!m_isPresentedAsRolloverContentView) {
        setAutoFillBackground(false);
        return;
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PanelAppearance::opaqueBackgroundColor());
    setPalette(palette);
    setAutoFillBackground(true);
}

void BaseContainerContentView::frameDidChange()
{
    updateFrameOfPlaceholder();
    layoutViewForSubViewsAndBorderViewsAnimated(false);
}

void BaseContainerContentView::resizeEvent(QResizeEvent*)
{
    frameDidChange();
}

void BaseContainerContentView::didChangeValueForKey(const std::string& key)
{
    if (key == "placeholderString") {
        updatePlaceholder();
    } else if (key == "requiredSizeForCompleteContentForWidth" || key == "requiredSizeForCompleteContentForWidthAnimated") {
        // One branch serves both keys; the suffix alone decides whether the container animates the
        // change.
        if (m_containerView)
            m_containerView->updateForChangedMinimumMaximumCompleteContentSizes(key.ends_with("Animated"));
    } else if (key == "topButtonBarItems") {
        updateButtonBars();
        layoutViewForSubViewsAndBorderViewsAnimated(true);
    }
}

// With a bar, a panel 500 high leaves 468 for the content. One only 20 high leaves 0, since the
// height is clamped before it can go negative.
void BaseContainerContentView::layoutViewForSubViewsAndBorderViewsAnimated(bool)
{
    // Panels are top-down: the bar sits at the top, the content below it.
    const QRect bounds = rect();
    if (m_topButtonBar) {
        m_topButtonBar->setGeometry(bounds.x(), bounds.y(), bounds.width(), 32);
        m_viewForSubviews->setGeometry(bounds.x(), bounds.y() + 32, bounds.width(), std::max(0, bounds.height() - 32));
    } else {
        m_viewForSubviews->setGeometry(bounds);
    }
}

// Keeps the bar in existence exactly while there are items. It does not lay anything out, so a
// caller must run the layout afterwards, as willAddAsFrontView() and didChangeValueForKey() do.
void BaseContainerContentView::updateButtonBars()
{
    const ButtonBarItemList items = topButtonBarItems();
    if (!items.empty() && !m_topButtonBar) {
        m_topButtonBar = new ButtonBar(this);
        m_topButtonBar->setBackgroundMode(2);
        m_topButtonBar->setDrawsBottomSeparator(true);
        m_topButtonBar->show();
    } else if (items.empty() && m_topButtonBar) {
        m_topButtonBar->teardown();
        delete m_topButtonBar;
        m_topButtonBar = nullptr;
    }
    if (m_topButtonBar)
        m_topButtonBar->setItems(items);
}

// Creates, rewords or removes the placeholder to match the hook. The test is whether a string is
// present, so an empty string still counts as a message. Vibrancy is read from the container on
// creation and not refreshed when the text changes.
void BaseContainerContentView::updatePlaceholder()
{
    const auto message = placeholderString();
    if (message && !m_placeholderView) {
        m_placeholderView = PlaceholderView::displayPlaceholderInViewSuperviewWithMessage(this, *message);
        m_placeholderView->setShouldConsiderVibrancy(m_containerView && m_containerView->vibrancyEnabled());
    } else if (message) {
        m_placeholderView->setMessage(*message);
    } else if (m_placeholderView) {
        delete m_placeholderView;
        m_placeholderView = nullptr;
    }
    updateFrameOfPlaceholder();
}

void BaseContainerContentView::updateFrameOfPlaceholder()
{
    if (m_placeholderView)
        m_placeholderView->centerInBounds(rectForPlaceholderString());
}

// May run more than once, since each pointer is cleared after its delete. An override should
// release its own parts before calling this, while the container can still be reached. The inner
// view is left to Qt's parent ownership.
void BaseContainerContentView::teardown()
{
    delete m_placeholderView;
    m_placeholderView = nullptr;
    if (m_topButtonBar) {
        m_topButtonBar->teardown();
        delete m_topButtonBar;
        m_topButtonBar = nullptr;
    }
    m_containerView = nullptr;
}
