/*
 * Connects one filter of a style to its row in the styles panel. Model changes arrive through key
 * observations on the filter and delegate calls from its collection, and lead to new title
 * buttons, icon, warning or parameter editors. User actions go the other way: the title buttons
 * change the model alone, and the row follows by observation. The init method must run after
 * construction to start the observing, and teardown undoes it in a fixed order.
 */
#include "app/panels/StylesContentViewFilterSubView.h"

#include "app/inspector/PropertyEditorImages.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/PanelImages.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewBaseSubViewTitleButton.h"
#include "app/panels/StylesContentViewFilterSubViewActionTarget.h"
#include "app/panels/StylesContentViewModelObserver.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"

#include <QImage>

namespace {

QImage imageNamed(const char* name)
{
    return PropertyEditorImages::imageForValue(platform::Value(name));
}

} // namespace

// Only stores the filter and creates the helpers. Title buttons and observations wait for the init
// method, because virtual hooks called during base construction would not reach this class.
StylesContentViewFilterSubView::StylesContentViewFilterSubView(QWidget* parent, StylesContentView* stylesContentView,
                                                               const std::shared_ptr<MNBaseFilter>& filter)
    : StylesContentViewBaseSubView(parent, stylesContentView), m_filter(filter),
      m_modelObserver(StylesContentViewModelObserver::create())
{
    m_actionTarget = StylesContentViewFilterSubViewActionTarget::create(this);
}

// Inside a destructor the virtual call resolves to this class's version. A row that was already
// torn down returns from it at once.
StylesContentViewFilterSubView::~StylesContentViewFilterSubView()
{
    teardown();
}

void StylesContentViewFilterSubView::initWithFrameWithStylesContentViewAndFilter(const QRect& frame)
{
    // The filter is kept before the base asks for the title buttons.
    initWithFrameWithStylesContentView(frame);
    if (!m_filter)
        return;
    // The callbacks can outlive the row, so they hold a guarded pointer that turns null when the
    // row is destroyed.
    QPointer<StylesContentViewFilterSubView> self(this);
    const std::weak_ptr<void> observer = m_modelObserver;
    // The lambda captures the bare key pointer, which stays valid because the keys are string
    // literals. A key added here also needs a branch in filterKeyDidChange, which ignores unknown
    // ones.
    for (const char* key : {"propertyEditDictionaries", "enabled", "isValidForObject"})
        m_filterObservations.push_back(m_filter->addObserver(observer, key, platform::ObservingOptions::None,
                                                             [self, key](const platform::ObservedChange&) {
                                                                 if (self)
                                                                     self->filterKeyDidChange(key);
                                                             }));
    // The collection is remembered because the filter may have left it by the time of teardown;
    // asking the filter again could then give another collection or none, and the delegate would
    // stay registered.
    m_delegateFilterCollection = m_filter->filterCollection();
    // Both handlers are set before the observer is registered as a delegate, so the first
    // notification already finds them.
    m_modelObserver->usedObjectAdded = [self](MNFilterCollection&, MNBaseObject&) {
        if (self)
            self->filterCollectionHasAddedUsedObject();
    };
    m_modelObserver->usedObjectRemoved = [self](MNFilterCollection&, MNBaseObject&) {
        if (self)
            self->filterCollectionHasRemovedUsedObject();
    };
    if (m_delegateFilterCollection)
        m_delegateFilterCollection->addDelegate(m_modelObserver);
    updatePropertyView();
}

// Sends each key to the parts that depend on it. New descriptions rebuild the editors first and
// align the panel's rows afterwards, so the alignment works with the new content. Validity affects
// two things, since both icon() and invalidWarningString() ask for it.
void StylesContentViewFilterSubView::filterKeyDidChange(const std::string& key)
{
    if (isTornDown())
        return;
    if (key == "propertyEditDictionaries") {
        updatePropertyView();
        if (m_stylesContentView)
            m_stylesContentView->alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(true, true);
    } else if (key == "enabled") {
        titleButtonsDidChange();
    } else if (key == "isValidForObject") {
        iconOrTitleDidChange();
        invalidWarningStringDidChange();
    }
}

void StylesContentViewFilterSubView::filterCollectionHasAddedUsedObject()
{
    updatePropertyView();
    if (m_stylesContentView)
        m_stylesContentView->alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(true, true);
}

// Additions and removals need the same work, because the rebuild reads the current state and not
// the change itself.
void StylesContentViewFilterSubView::filterCollectionHasRemovedUsedObject()
{
    filterCollectionHasAddedUsedObject();
}

// The order matters. Handlers are cleared first so that no notification reaches a half-dismantled
// row, and observations are removed while the filter is still held. The base runs before the
// filter is released, so hooks it may call still find it.
void StylesContentViewFilterSubView::teardown()
{
    if (isTornDown())
        return;
    m_modelObserver->clearHandlers();
    if (m_delegateFilterCollection)
        m_delegateFilterCollection->removeDelegate(m_modelObserver);
    m_delegateFilterCollection.reset();
    if (m_filter)
        for (const auto& token : m_filterObservations)
            m_filter->removeObserver(token);
    m_filterObservations.clear();
    if (m_actionTarget)
        m_actionTarget->teardown();
    StylesContentViewBaseSubView::teardown();
    m_filter.reset();
    // The pointers are reset after deletion, since the getters still hand them out and
    // titleButtons() takes a non-null pointer as an existing button.
    delete m_deleteTitleButton;
    delete m_enableTitleButton;
    m_deleteTitleButton = nullptr;
    m_enableTitleButton = nullptr;
}

// --- What the row shows ------------------------------------------------------------------------

std::shared_ptr<platform::Object> StylesContentViewFilterSubView::objectForCompare() const
{
    return m_filter;
}

std::string StylesContentViewFilterSubView::title() const
{
    return m_filter ? m_filter->displayName() : std::string();
}

std::shared_ptr<MNBaseObject> StylesContentViewFilterSubView::representativeObject() const
{
    return m_stylesContentView ? m_stylesContentView->representativeObjectToUseForPropertyEditDictionaries() : nullptr;
}

// The warning sign needs an object to judge against: with none to represent, the filter shows its
// category icon even if it might not suit some object.
QImage StylesContentViewFilterSubView::icon() const
{
    if (!m_filter)
        return QImage();
    const auto object = representativeObject();
    if (object && !m_filter->isValidForObject(*object))
        return imageNamed("InspectorWarningSign");
    return PanelImages::qImage(
        MNBaseFilter::principalCategoryIconForPrincipalCategoryTintedToAppearance(m_filter->principalCategory(), false));
}

// Gives text only when there is a filter, an object, a failed check and a non-empty reason. An
// invalid filter without a reason therefore shows the warning icon but no text.
std::optional<std::string> StylesContentViewFilterSubView::invalidWarningString() const
{
    const auto object = representativeObject();
    if (!m_filter || !object)
        return std::nullopt;
    std::string reason;
    if (m_filter->isValidForObjectReasonString(*object, &reason))
        return std::nullopt;
    if (reason.empty())
        return std::nullopt;
    return reason;
}

// Buttons are created on the first call and reused later, while the enable button's mask is chosen
// anew on each call; calling this again is how its icon catches up with the filter. After teardown
// the list is empty, so deleted buttons are not created again.
std::vector<StylesContentViewBaseSubViewTitleButton*> StylesContentViewFilterSubView::titleButtons()
{
    if (isTornDown())
        return {};
    if (!m_deleteTitleButton) {
        m_deleteTitleButton = new StylesContentViewBaseSubViewTitleButton(imageNamed("InspectorDeleteButton"), this);
        m_deleteTitleButton->setObjectName("deleteTitleButton");
        QObject::connect(m_deleteTitleButton, &QAbstractButton::clicked, this, [this] { deleteFilter(); });
    }
    if (!m_enableTitleButton) {
        // Starts without a mask because the right one is set below, for new and existing buttons
        // alike.
        m_enableTitleButton = new StylesContentViewBaseSubViewTitleButton(QImage(), this);
        m_enableTitleButton->setObjectName("enableTitleButton");
        // Acts as the mouse goes down.
        QObject::connect(m_enableTitleButton, &QAbstractButton::pressed, this, [this] { toggleEnabled(); });
    }
    const bool enabled = m_filter && m_filter->enabled();
    m_enableTitleButton->setIconMask(imageNamed(enabled ? "InspectorEnabledButton" : "InspectorDisabledButton"));
    return {m_deleteTitleButton, m_enableTitleButton};
}

// --- Model -------------------------------------------------------------------------------------

void StylesContentViewFilterSubView::deleteFilter()
{
    if (!m_filter)
        return;
    // The local pointer keeps the collection alive during the removal. A filter that belongs to no
    // collection is left as it is.
    if (auto style = m_filter->filterCollection())
        style->removeFilter(m_filter);
}

// The button's icon is not touched here; it follows through the observation of "enabled".
void StylesContentViewFilterSubView::toggleEnabled()
{
    if (m_filter)
        m_filter->setEnabled(!m_filter->enabled());
}

// The second pass works on the first one's result, and the filter-specific button is appended
// after both, so it ends up last and is not itself searched for placeholders.
platform::ValueArray StylesContentViewFilterSubView::finalPropertyEditDictionaries() const
{
    if (!m_filter)
        return {};
    platform::ValueArray descriptions =
        prepareSingleObjectToolsModeEditorsWithObjectSpecificValueEditorsInDictionariesForObject(
            m_filter->propertyEditDictionaries());
    descriptions = replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionariesForFilter(descriptions);
    // The entries belong to a temporary list that lives until the loop ends, so they can be moved
    // out instead of copied.
    for (auto& entry : filterSpecificPropertiesForFilter())
        descriptions.push_back(std::move(entry));
    return descriptions;
}

// Does nothing until the base has made the editor view. The filter is passed as the target the
// editors work on, and the layout runs after the rebuild because the set of editors may have
// changed.
void StylesContentViewFilterSubView::updatePropertyView()
{
    if (isTornDown() || !propertyEditorView())
        return;
    propertyEditorView()->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(finalPropertyEditDictionaries(), m_filter,
                                                                                     false);
    layoutSubviews();
}
