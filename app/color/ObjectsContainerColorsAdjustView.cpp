/*
 * Shows the colours of a container as a grid of swatches, each of which can open a picker for its
 * colour. rebuild() throws the swatches away and makes new ones for a new order or object filter,
 * and after a delay when the container's colours change; align() then places them. A picker edits
 * a copy of the colour, and the swatch's listener carries the result back to the palette colour.
 * Hovered swatches report to the list, which has the canvas view highlight the objects using that
 * colour.
 */
#include "app/color/ObjectsContainerColorsAdjustView.h"

#include "app/color/ColorIndicatorPainter.h"
#include "app/color/ColorPickerDelegate.h"
#include "app/color/ColorPickerWidget.h"
#include "app/color/ObjectsContainerColorsAdjustViewDelegate.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/canvas/qt/MNQtGeometry.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"
#include "core/paint/MNColorsContainer.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Names the delayed request, so that scheduleRebuild can cancel the one it queued before.
constexpr const char* kRebuildSelector = "rebuild";

QString appText(const char* key, const char* fallback)
{
    const auto bundle = platform::Bundle::named("app");
    const std::string text = bundle ? bundle->localizedStringForKey(key, "") : std::string();
    // A missing bundle, an empty text and a text equal to its own key all count as untranslated
    // and give the fallback.
    return QString::fromStdString(text.empty() || text == key ? std::string(fallback) : text);
}

} // namespace

// --- A swatch -----------------------------------------------------------------------------------

// The swatch's link to the handle of its picker and to the picker, which hold these weakly or,
// for the widget's delegate, keep it.
class ObjectsContainerColorsAdjustViewColorView::Listener : public MNColorHandleDelegate,
                                                           public ColorPickerDelegate,
                                                           public BaseFloatingWidgetDelegate {
public:
    Listener(ObjectsContainerColorsAdjustViewColorView* view, std::shared_ptr<MNColor> color)
        : m_view(view), m_color(std::move(color))
    {
    }
    // The palette colour itself takes the picked components: every object using it follows.
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override
    {
        if (!handle || !handle->color() || !m_color)
            return;
        const auto& picked = handle->color();
        // The picked colour is the copy made in openColorPicker. Just its components cross over,
        // so the palette colour stays the same object for those who share it.
        m_color->setRAndGAndBAndA(picked->r(), picked->g(), picked->b(), picked->a());
    }
    // Answers without touching the picker, which is null when the widget asks for its height
    // before there is one.
    std::optional<bool> colorPickerShowColorsFromCanvasIfPossible(ColorPickerView*) override { return false; }
    // While the picker is open the palette keeps colours no object uses any more.
    void widgetWillOpen(BaseFloatingWidget&) override
    {
        // The check on m_suspended keeps the calls paired: a second opening notice without a close
        // between them must not suspend again, because closing resumes once.
        if (m_color && !m_suspended)
            if ((m_suspended = m_color->colorsContainer()))
                m_suspended->suspendCleaningUpColors();
    }
    void widgetDidClose(BaseFloatingWidget&) override
    {
        // Resumes the container that was suspended at opening instead of asking the colour again,
        // as the colour may have left it since.
        if (m_suspended)
            m_suspended->resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(false);
        m_suspended.reset();
    }

private:
    QPointer<ObjectsContainerColorsAdjustViewColorView> m_view;
    std::shared_ptr<MNColor> m_color;
    // Set while this listener holds back a container's clean-up, null otherwise. It also keeps
    // that container alive until the matching resume.
    std::shared_ptr<MNColorsContainer> m_suspended;
};

ObjectsContainerColorsAdjustViewColorView::ObjectsContainerColorsAdjustViewColorView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

ObjectsContainerColorsAdjustViewColorView::~ObjectsContainerColorsAdjustViewColorView()
{
    // A detached swatch has neither flag nor list, so one that is deleted later than its list
    // makes no call here.
    if (m_hovered && m_objectsContainerColorsAdjustView)
        m_objectsContainerColorsAdjustView->removeCurrentlyHoveredColorView(this);
    m_observationOwner.reset();
}

void ObjectsContainerColorsAdjustViewColorView::initWithFrameAndColorAndObjectsContainerColorsAdjustView(
    const QRect& frame, const std::shared_ptr<MNColor>& color, ObjectsContainerColorsAdjustView* list)
{
    setGeometry(frame);
    m_objectsContainerColorsAdjustView = list;
    setColor(color);
}

void ObjectsContainerColorsAdjustViewColorView::setColor(const std::shared_ptr<MNColor>& color)
{
    m_color = color;
    // A listener is bound to one colour, so a new colour needs a new one. A picker that is already
    // open retains the old listener and goes on writing to the old colour.
    m_listener = std::make_shared<Listener>(this, color);
    observeColor();
    update();
}

void ObjectsContainerColorsAdjustViewColorView::observeColor()
{
    // A new owner for each colour: the observers below are registered under it, and the owner used
    // for the previous colour is let go.
    m_observationOwner = std::make_shared<int>(0);
    if (!m_color)
        return;
    setToolTip(QString::fromStdString(m_color->userColorDescription()));
    QPointer<ObjectsContainerColorsAdjustViewColorView> self(this);
    m_color->addObserver(m_observationOwner, "colorHash", platform::ObservingOptions::None, [self](const platform::ObservedChange&) {
        if (self)
            self->update();
    });
    m_color->addObserver(m_observationOwner, "userColorDescription", platform::ObservingOptions::None,
                         [self](const platform::ObservedChange&) {
                             if (self && self->m_color)
                                 self->setToolTip(QString::fromStdString(self->m_color->userColorDescription()));
                         });
}

void ObjectsContainerColorsAdjustViewColorView::detachFromList()
{
    // Called before a deferred delete. Without this, a late leave event or the destructor would
    // report to a list that has dropped the swatch or is itself gone.
    m_objectsContainerColorsAdjustView = nullptr;
    m_hovered = false;
}

bool ObjectsContainerColorsAdjustViewColorView::acceptsFirstMouse() const
{
    // Qt::Tool is made of several bits, one of which (Qt::Window) is set for ordinary windows too.
    // Comparing with the whole value matters: a mere non-zero test would say yes for any window.
    return window() && (window()->windowFlags() & Qt::Tool) == Qt::Tool;
}

void ObjectsContainerColorsAdjustViewColorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ColorIndicatorPainter::draw(painter, QRectF(rect()), m_color, true, false);
}

void ObjectsContainerColorsAdjustViewColorView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    if (m_objectsContainerColorsAdjustView)
        m_objectsContainerColorsAdjustView->addCurrentlyHoveredColorView(this);
}

void ObjectsContainerColorsAdjustViewColorView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    if (m_objectsContainerColorsAdjustView)
        m_objectsContainerColorsAdjustView->removeCurrentlyHoveredColorView(this);
}

void ObjectsContainerColorsAdjustViewColorView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to QWidget, which ignores the press so that the parent can have it.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    event->accept();
    // A second click on the swatch whose picker is open only closes it.
    if (BaseFloatingWidget::closeCurrentlyOpenWidgetsAndCheckWhetherOpenerHadOne(this))
        return;
    openColorPicker();
}

void ObjectsContainerColorsAdjustViewColorView::openColorPicker()
{
    if (!m_color)
        return;
    // A free handle on a copy: the picker edits its own colour, which this swatch passes on to
    // the palette colour; undo goes to the colour's document.
    auto handle = MNColorHandle::create(nullptr, m_listener);
    handle->setColor(platform::copyAs<MNColor>(m_color));
    // The copy sits in a handle without an owner, so the undo manager has to be handed over
    // explicitly.
    handle->setLatestUndoManager(m_color->latestUndoManager());
    auto picker = std::make_shared<ColorPickerWidget>();
    picker->initWithColorHandleAndColorsContainerAndDelegate(handle, m_color->colorsContainer(), m_listener);
    picker->setDelegate(m_listener);
    // The listener is delegate to the handle, the picker and the widget at once. ColorPickerWidget
    // holds its picker delegate weakly, so this is what keeps the listener, and with it the link
    // to the palette colour, alive when a rebuild removes the swatch while the picker is open.
    picker->setRetainsDelegate(true);
    // The same pointer that mousePressEvent passes when it asks whether this opener had a picker
    // open.
    picker->setOpenerInformation(this);
    m_colorPickerWidget = picker;
    picker->showAttachedToViewWithSizeAndPreferredEdge(this, QSize(), BaseFloatingWidget::MinYEdge);
}

// --- The list -----------------------------------------------------------------------------------

ObjectsContainerColorsAdjustView::ObjectsContainerColorsAdjustView(QWidget* parent) : QWidget(parent) {}

ObjectsContainerColorsAdjustView::~ObjectsContainerColorsAdjustView()
{
    // Has to come before removeColorViews(), since the open pickers are found through the
    // swatches.
    closeColorPickers();
    platform::RunLoop::main().cancelPerformRequestsWithTarget(this);
    m_observationOwner.reset();
    m_delegate = nullptr;
    removeColorViews();
}

bool ObjectsContainerColorsAdjustView::canShowObjectsContainerColorsAdjustViewInObjectsContainer(
    const std::shared_ptr<MNObjectsContainer>& container)
{
    // An empty palette counts as nothing to show, just like a missing container.
    return container && container->colorsContainer() && !container->colorsContainer()->colors().empty();
}

void ObjectsContainerColorsAdjustView::initWithFrameAndObjectsContainerAndDocumentCanvasView(
    const QRect& frame, const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNDocumentCanvasView>& view)
{
    setGeometry(frame);
    m_objectsContainer = container;
    // Taken once; the observer below and later rebuilds use this container. Without one the list
    // stays empty.
    m_colorsContainer = container ? container->colorsContainer() : nullptr;
    m_documentCanvasView = view;

    // y-up (W - 140, H - 21, 136, 16): at the top right, where it stays as the list resizes.
    m_sortingPopupButton = new QComboBox(this);
    m_sortingPopupButton->setObjectName("sortingPopupButton");
    QFont mini = m_sortingPopupButton->font();
    mini.setPixelSize(9);
    m_sortingPopupButton->setFont(mini);
    m_sortingPopupButton->setFrame(false);
    // Each item carries its sorting value as data, and lookups go through findData, so the order
    // of the items can change without touching saved preferences. The qint64 type has to match the
    // one used in those lookups.
    m_sortingPopupButton->addItem(appText("_ObjectsContainerColorsAdjustView_Sorting_ByUsage", "By Usage"), QVariant(qint64(ByUsage)));
    m_sortingPopupButton->addItem(appText("_ObjectsContainerColorsAdjustView_Sorting_ByHue", "By Hue"), QVariant(qint64(ByHue)));
    m_sortingPopupButton->addItem(appText("_ObjectsContainerColorsAdjustView_Sorting_BySaturation", "By Saturation"),
                                  QVariant(qint64(BySaturation)));
    m_sortingPopupButton->addItem(appText("_ObjectsContainerColorsAdjustView_Sorting_ByLightness", "By Lightness"),
                                  QVariant(qint64(ByLightness)));
    // A bottom edge of H - 21 and a height of 16 give, measured from the top, H - (H - 21) - 16 =
    // 5.
    m_sortingPopupButton->setGeometry(width() - 140, 5, 136, 16);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so setting
    // the order in code does not come back here and get saved.
    QObject::connect(m_sortingPopupButton, QOverload<int>::of(&QComboBox::activated), this, [this] { sortingPopupDidChange(); });

    m_observationOwner = std::make_shared<int>(0);
    if (m_colorsContainer) {
        QPointer<ObjectsContainerColorsAdjustView> self(this);
        m_colorsContainer->addObserver(m_observationOwner, "colors", platform::ObservingOptions::None,
                                       [self](const platform::ObservedChange&) {
                                           if (self)
                                               self->scheduleRebuild();
                                       });
    }
    const auto& defaults = MNPreferenceController::userDefaults();
    // Without a stored order the first item, by usage, stays chosen.
    if (!defaults.objectForKey(kSortingDefaultsKey).isNull())
        m_sortingPopupButton->setCurrentIndex(m_sortingPopupButton->findData(QVariant(qint64(defaults.integerForKey(kSortingDefaultsKey)))));
    // Comes last because it reads the order from the button.
    rebuild();
}

void ObjectsContainerColorsAdjustView::setTitle(const std::string& title)
{
    m_title = title;
    update();
}

void ObjectsContainerColorsAdjustView::setDrawsTopSeparator(bool draws)
{
    m_drawsTopSeparator = draws;
    update();
}

void ObjectsContainerColorsAdjustView::setDrawsBottomSeparator(bool draws)
{
    m_drawsBottomSeparator = draws;
    update();
}

std::int64_t ObjectsContainerColorsAdjustView::sorting() const
{
    // -1 stands for no choice. findData also gives -1 for a value that no item has, and setting
    // that index clears the choice, so an unknown order ends here too.
    if (!m_sortingPopupButton || m_sortingPopupButton->currentIndex() < 0)
        return -1;
    return m_sortingPopupButton->currentData().toLongLong();
}

void ObjectsContainerColorsAdjustView::setSorting(std::int64_t sorting)
{
    if (m_sortingPopupButton)
        m_sortingPopupButton->setCurrentIndex(m_sortingPopupButton->findData(QVariant(qint64(sorting))));
    rebuild();
}

void ObjectsContainerColorsAdjustView::sortingPopupDidChange()
{
    const std::int64_t tag = sorting();
    // The button already shows this value, so the call amounts to a rebuild. Saving is done here
    // and not in setSorting(), which leaves the stored preference alone when code sets the order.
    setSorting(tag);
    MNPreferenceController::userDefaults().setIntegerForKey(tag, kSortingDefaultsKey);
}

void ObjectsContainerColorsAdjustView::setOnlyShowColorsReferencingObjects(const std::optional<MNBaseObjectList>& objects)
{
    // Compares by identity, ignoring order and repeats: the lists A, B, A and B, A count as equal.
    // An unchanged filter then costs no rebuild and does not disturb the hover.
    auto asSet = [](const std::optional<MNBaseObjectList>& list) {
        std::set<const MNBaseObject*> set;
        if (list)
            for (const auto& object : *list)
                set.insert(object.get());
        return set;
    };
    // Presence is compared separately because asSet gives an empty set both for no filter and for
    // an empty list. These mean opposite things: no filter shows all colours, an empty list shows
    // none.
    if (objects.has_value() == m_onlyShowColorsReferencingObjects.has_value() && asSet(objects) == asSet(m_onlyShowColorsReferencingObjects))
        return;
    m_onlyShowColorsReferencingObjects = objects;
    rebuild();
}

void ObjectsContainerColorsAdjustView::willBeRemoved()
{
    // An open picker's listener holds back clean-up until it closes, so the pickers have to go
    // before cleanUp() is called.
    closeColorPickers();
    // Colours no object uses any more go now.
    if (m_colorsContainer)
        m_colorsContainer->cleanUp();
}

void ObjectsContainerColorsAdjustView::closeColorPickers()
{
    // A picker must not go on editing a colour of a list that is gone.
    for (ColorView* view : m_colorViews)
        if (auto picker = view->colorPickerWidget(); picker && picker->isOpen())
            picker->close();
}

void ObjectsContainerColorsAdjustView::scheduleRebuild()
{
    auto& loop = platform::RunLoop::main();
    // Dropping the waiting request first merges a burst of changes: each one restarts the delay,
    // and a single rebuild follows the last.
    loop.cancelPerformRequest(this, kRebuildSelector);
    QPointer<ObjectsContainerColorsAdjustView> self(this);
    loop.performAfterDelay(this, kRebuildSelector, kRebuildDelay, [self] {
        if (self)
            self->rebuild();
    });
}

void ObjectsContainerColorsAdjustView::removeColorViews()
{
    // The hover list holds plain pointers to the swatches, so it is emptied before they go.
    m_currentlyHoveredColorViews.clear();
    for (ColorView* view : m_colorViews) {
        view->detachFromList();
        view->hide();
        // Taken out of the list's children at once, while the deletion waits for the event loop,
        // so a swatch still handling an event stays valid until it returns.
        view->setParent(nullptr);
        view->deleteLater();
    }
    m_colorViews.clear();
}

void ObjectsContainerColorsAdjustView::rebuild()
{
    ++m_rebuilds;
    // Has to be read now, as removeColorViews() empties the hover list.
    const bool hadHover = !m_currentlyHoveredColorViews.empty();
    removeColorViews();
    std::vector<std::shared_ptr<MNColor>> colors;
    if (m_colorsContainer) {
        switch (sorting()) {
        case ByUsage: colors = m_colorsContainer->colorsSortedByUsage(); break;
        case ByHue: colors = m_colorsContainer->colorsSortedByHue(); break;
        case BySaturation: colors = m_colorsContainer->colorsSortedBySaturation(); break;
        case ByLightness: colors = m_colorsContainer->colorsSortedByLightness(); break;
        // With no valid order there are no colours, and so no swatches.
        default: break;
        }
    }
    std::set<const MNBaseObject*> limit;
    if (m_onlyShowColorsReferencingObjects)
        for (const auto& object : *m_onlyShowColorsReferencingObjects)
            limit.insert(object.get());
    for (const auto& color : colors) {
        if (!color)
            continue;
        if (m_onlyShowColorsReferencingObjects) {
            const auto users = color->findReferencingBaseObjectsOfColor();
            // One user within the limit is enough: with users A and B and a limit of B and C, the
            // colour stays because of B. A colour without users is left out, since none_of is true
            // for an empty range.
            if (std::none_of(users.begin(), users.end(), [&](const auto& user) { return user && limit.count(user.get()); }))
                continue;
        }
        auto* view = new ColorView(this);
        view->setObjectName("colorView");
        // The frame is provisional; align() gives the swatch its place.
        view->initWithFrameAndColorAndObjectsContainerColorsAdjustView(QRect(0, 0, 32, 32), color, this);
        view->show();
        m_colorViews.push_back(view);
    }
    align();
    // The canvas still highlights the objects of a swatch that has been removed. Working it out
    // again from the renewed hover list clears that.
    if (hadHover)
        updateHighlightedObjects();
    update();
    // Told last, when the swatches are in place and counted, so the delegate can ask for the
    // required height straight away.
    if (m_delegate)
        m_delegate->objectsContainerColorsAdjustViewDidRebuild(*this);
}

std::int64_t ObjectsContainerColorsAdjustView::columnsForWidth(double width)
{
    // Under 44 points no 40-point column fits: one column of the usable width.
    return std::max<std::int64_t>(1, std::int64_t(std::floor(float(0.025f * float(width - 4)))));
}

void ObjectsContainerColorsAdjustView::align()
{
    const float W = float(width()), H = float(height());
    const float u = W - 4;
    const float k = float(columnsForWidth(width()));
    // The columns share the usable width evenly: at a width of 300, 296 / 7 is about 42.3 points
    // each.
    const float c = std::max(0.0f, u / k);
    // Works in y-up coordinates, with y as the bottom of a 40-point row. Starting at H - 64 leaves
    // the top 24 points to the title and the sorting button.
    float x = 2, y = H - 64;
    // Below a height of 64 not even the first row fits. At exactly 64 it is still shown with y at
    // 0, whereas later rows need y above 0.
    bool exhausted = y <= 0 && H < 64;
    for (ColorView* view : m_colorViews) {
        if (exhausted) {
            // Hidden swatches stay in m_colorViews, so they still count towards the required
            // height and come back when the list grows.
            view->hide();
            continue;
        }
        // Leaves 2 points free around the swatch inside its cell, on whole points. At a width of
        // 300 the first swatch spans 4 to 42 and the second starts at 46.
        const platform::Rect frame(std::floor(x) + 2, std::floor(y) + 2, std::max(0.0f, std::floor(c) - 4), 36);
        view->setGeometry(MNQtGeometry::flipRect(frame, height()).toRect());
        view->show();
        x += c;
        // A full row ends near W - 2. Testing against W - 4 leaves room for rounding in the summed
        // widths, which could otherwise let one swatch too many into the row.
        if (x > W - 4) {
            x = 2;
            y -= 40;
            if (y <= 0)
                exhausted = true;
        }
    }
    // A resize can bring us here before the list is initialised, when there is no button yet.
    if (m_sortingPopupButton)
        m_sortingPopupButton->setGeometry(width() - 140, 5, 136, 16);
}

std::int64_t ObjectsContainerColorsAdjustView::requiredHeightForColorCountAndWidthWithMaximumHeight(std::size_t count,
                                                                                                    std::int64_t width,
                                                                                                    std::int64_t maximumHeight)
{
    const std::int64_t columns = columnsForWidth(double(width));
    // Rounds the rows up: 15 colours in 7 columns give (15 + 6) / 7 = 3 rows. The extra 28 points
    // cover the header and a small margin, and are all that is left for no colours.
    std::int64_t height = (std::int64_t(count) + columns - 1) / columns * kRowHeight + 28;
    // Takes away whole rows, so the result never cuts through one. With 40-point rows, 148 under a
    // maximum of 120 becomes 108. If the 28 points alone are too much, the height drops below zero
    // and 0 is returned; the second condition ends the loop for a negative maximum.
    while (height > maximumHeight && height > 0)
        height -= kRowHeight;
    return std::max<std::int64_t>(0, height);
}

std::int64_t ObjectsContainerColorsAdjustView::requiredHeightForWidthWithMaximumHeight(std::int64_t width,
                                                                                      std::int64_t maximumHeight) const
{
    // Counts the swatches made by the last rebuild, so colours left out by the object filter take
    // no room.
    return requiredHeightForColorCountAndWidthWithMaximumHeight(m_colorViews.size(), width, maximumHeight);
}

void ObjectsContainerColorsAdjustView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    align();
}

bool ObjectsContainerColorsAdjustView::event(QEvent* event)
{
    // The background follows whether the window is the main one.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}

std::vector<std::shared_ptr<MNColor>> ObjectsContainerColorsAdjustView::shownColors() const
{
    std::vector<std::shared_ptr<MNColor>> colors;
    for (const ColorView* view : m_colorViews)
        colors.push_back(view->color());
    return colors;
}

QRect ObjectsContainerColorsAdjustView::swatchRectAtIndex(std::size_t index) const
{
    // An index past the end gives an empty rectangle. A swatch hidden by align() reports the frame
    // it had before, not an empty one.
    return index < m_colorViews.size() ? m_colorViews[index]->geometry() : QRect();
}

// --- Hover --------------------------------------------------------------------------------------

void ObjectsContainerColorsAdjustView::addCurrentlyHoveredColorView(ColorView* view)
{
    // Entered once even if the enter event repeats, because updateHighlightedObjects relies on the
    // number of entries.
    if (std::find(m_currentlyHoveredColorViews.begin(), m_currentlyHoveredColorViews.end(), view) ==
        m_currentlyHoveredColorViews.end())
        m_currentlyHoveredColorViews.push_back(view);
    updateHighlightedObjects();
}

void ObjectsContainerColorsAdjustView::removeCurrentlyHoveredColorView(ColorView* view)
{
    // Compares pointers without using the swatch, which matters as its destructor calls this too.
    // An absent swatch changes nothing.
    m_currentlyHoveredColorViews.erase(std::remove(m_currentlyHoveredColorViews.begin(), m_currentlyHoveredColorViews.end(), view),
                                       m_currentlyHoveredColorViews.end());
    updateHighlightedObjects();
}

void ObjectsContainerColorsAdjustView::updateHighlightedObjects()
{
    const auto view = m_documentCanvasView.lock();
    if (!view)
        return;
    // Highlights for exactly one hovered swatch. Should an enter arrive before the neighbour's
    // leave, two are listed and nothing is highlighted until the leave brings the count back to
    // one.
    if (m_currentlyHoveredColorViews.size() == 1 && m_currentlyHoveredColorViews.front()->color())
        view->setObjectsToHighlightIfNoneIsUnderMouse(m_currentlyHoveredColorViews.front()->color()->findReferencingBaseObjectsOfColor());
    else
        view->setObjectsToHighlightIfNoneIsUnderMouse({});
}

// --- Drawing ------------------------------------------------------------------------------------

void ObjectsContainerColorsAdjustView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    const bool main = isActiveWindow();
    painter.fillRect(rect(), MNQtColor::qColor(appearance->emphasizedOpaqueBackgroundColor(main)));
    const QColor separator = MNQtColor::qColor(appearance->listViewsSeparatorColor());
    if (m_drawsTopSeparator)
        painter.fillRect(QRectF(0, 0, width(), 1), separator);
    if (m_drawsBottomSeparator)
        painter.fillRect(QRectF(0, height() - 1, width(), 1), separator);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(MNQtColor::qColor(appearance->vibrantSecondaryLabelColor()));
    // y-up (x + 4, maxY - 20, width - 128, 16).
    const QRectF titleRect = MNQtGeometry::flipRect(platform::Rect(4, height() - 20, std::max(0, width() - 128), 16), height());
    // Measured with the font set on the painter, so the shortened title fits the rectangle it is
    // drawn in.
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(QString::fromStdString(m_title), Qt::ElideMiddle, titleRect.width()));
}
