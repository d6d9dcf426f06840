/*
 * Fills a floating grid with one cell per candidate filter, renders cell previews on request and
 * applies the clicked candidate to the targets. Init copies its inputs, builds the views and has
 * rebuildImageBrowserItems store a filter copy in each cell's user info, where both the preview
 * request and the click find it again. A click goes through doneAndApplyFilterToObjectsToApplyTo,
 * which may ask a question first, to the method that changes the targets and closes the grid.
 * Several methods use m_imageBrowserView unchecked, so init has to run before them. The question
 * presenter is shared by all instances.
 */
#include "app/panels/FilterSelectWidget.h"

#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/compositor/MNCompositor.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

std::string coreText(const char* key)
{
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

} // namespace

// The number replaces the first "%ld", whose length is the 3 passed to replace: "Idea %ld" with 2
// gives "Idea 2". A text without the placeholder gets the number after a space, so the titles
// still differ.
std::string FilterSelectWidget::suggestionTitle(std::int64_t number)
{
    std::string format = coreText("_FilterSelectWidget_FilterSuggestionNumber");
    const auto at = format.find("%ld");
    if (at == std::string::npos)
        return format + " " + std::to_string(number);
    return format.replace(at, 3, std::to_string(number));
}

namespace {

// An object yields the collection that holds its filters; a style already is one. The result is
// null for a target of neither kind, so callers check it.
std::shared_ptr<MNFilterCollection> styleOfTarget(const std::shared_ptr<platform::Object>& target)
{
    if (auto object = std::dynamic_pointer_cast<MNBaseObject>(target))
        return object->filterCollection();
    return std::dynamic_pointer_cast<MNFilterCollection>(target);
}

FilterSelectWidget::QuestionPresenter& questionPresenter()
{
    static FilterSelectWidget::QuestionPresenter presenter;
    return presenter;
}

// Returns without waiting for the answer, which arrives later through the completion. The buttons
// are collected in the order of question.buttons because their position forms the answer.
void askWithMessageBox(const FilterSelectWidget::Question& question, std::function<void(int)> completion)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(question.messageText),
                                QString::fromStdString(question.messageText), QMessageBox::NoButton, question.window);
    box->setInformativeText(QString::fromStdString(question.informativeText));
    // Window modality needs a window to block; without one the box blocks the whole application.
    box->setWindowModality(question.window ? Qt::WindowModal : Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    std::vector<QAbstractButton*> buttons;
    for (const auto& title : question.buttons)
        buttons.push_back(box->addButton(QString::fromStdString(title), QMessageBox::AcceptRole));
    // The lambda holds its own copies of the buttons and the completion, since this function has
    // returned by the time the box finishes.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, completion](int) {
        const auto found = std::find(buttons.begin(), buttons.end(), box->clickedButton());
        // Closing the box without a button counts as the last (cancel) button.
        const int index = found == buttons.end() ? int(buttons.size()) - 1 : int(found - buttons.begin());
        // With three buttons, a click on the second gives 1001 and no clicked button gives 1002.
        completion(1000 + index);
    });
    box->open();
}

} // namespace

// Applies to every later question; an empty function brings the message box back.
void FilterSelectWidget::setQuestionPresenter(QuestionPresenter presenter)
{
    questionPresenter() = std::move(presenter);
}

void FilterSelectWidget::askQuestion(const Question& question, std::function<void(int)> completion)
{
    if (questionPresenter())
        questionPresenter()(question, std::move(completion));
    else
        askWithMessageBox(question, std::move(completion));
}

FilterSelectWidget::FilterSelectWidget() = default;

FilterSelectWidget::~FilterSelectWidget()
{
    // Waits for running previews, so none reaches a widget that is going away.
    if (m_imageBrowserView)
        m_imageBrowserView->setDelegate(nullptr);
}

void FilterSelectWidget::
    initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        const FilterClassList& filterClasses, const std::shared_ptr<MNBaseObject>& objectToPreview,
        const TargetList& objectsToApplyTo, const std::shared_ptr<MNObjectsContainer>& objectsContainer,
        bool groupByCategoryName)
{
    m_filterClasses = filterClasses;
    // The copy keeps later edits of the canvas object out of the previews. The targets below stay
    // pointers to the real objects, since a click has to change those.
    m_objectToPreview = objectToPreview ? platform::copyAs<MNBaseObject>(*objectToPreview) : nullptr;
    m_objectsToApplyTo = objectsToApplyTo;
    m_objectsContainer = objectsContainer;
    m_groupByCategoryName = groupByCategoryName;
    // m_imageBrowserView is null until createContentView has run, so this comes before the
    // settings below. The items go in last, when the browser already has its delegate and cell
    // measures.
    loadNibAndCreateViewsNow();
    m_imageBrowserView->setDelegate(this);
    m_imageBrowserView->setCellSize(platform::Size(kCellSize, kCellSize));
    m_imageBrowserView->setCellSpacing(kCellSpacing);
    m_imageBrowserView->setInnerCellPadding(kInnerCellPadding);
    m_imageBrowserView->setItemBackgroundMode(0);
    rebuildImageBrowserItems();
}

// Qt's parent chain owns everything made here: setWidget hands the browser to the scroll area,
// which is a child of the content. The two member pointers only observe and must not be deleted.
QWidget* FilterSelectWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("FilterSelectWidget");
    m_scrollView = new QScrollArea(content);
    m_scrollView->setObjectName("FilterSelectWidgetScrollView");
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_imageBrowserView = new ImageBrowserView;
    m_imageBrowserView->setObjectName("FilterSelectImageBrowserView");
    m_scrollView->setWidget(m_imageBrowserView);
    content->resize(300, 300);
    // Set by hand because the resize above happens before the event filter is installed.
    m_scrollView->setGeometry(content->rect());
    // The scroll view follows the content's size.
    class Follower : public QObject {
    public:
        Follower(QWidget* content, QScrollArea* scroll) : QObject(content), m_scroll(scroll) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                m_scroll->setGeometry(static_cast<QWidget*>(watched)->rect());
            // False lets the content handle the event itself as well.
            return false;
        }

    private:
        QScrollArea* m_scroll;
    };
    content->installEventFilter(new Follower(content, m_scrollView));
    return content;
}

void FilterSelectWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    // Nothing to scroll: the bar stays away.
    if (m_imageBrowserView && m_scrollView && m_imageBrowserView->height() <= m_scrollView->viewport()->height())
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Scroll bars that take up room add 14 to the width: a browser asking for 306 is reported as 320.
// The height stays as the browser gives it.
platform::Size FilterSelectWidget::requiredSizeForEverythingVisibleForWidth(std::int64_t width) const
{
    platform::Size size = m_imageBrowserView->requiredSizeForEverythingVisibleForWidth(width);
    // Scroll bars that take room (rather than overlaying the content) need their width.
    if (m_scrollView && m_scrollView->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_scrollView) == 0)
        size.width += 14;
    return size;
}

// Builds the whole list first and hands it over in one setItems call. When grouping by category,
// each class gets one plain cell and no suggestions are requested. Otherwise the classes keep
// their given order, and a class with suggestions becomes a block of title, default cell and
// suggestions.
void FilterSelectWidget::rebuildImageBrowserItems()
{
    ImageBrowserView::ItemList items;
    if (m_groupByCategoryName) {
        for (const auto& group : MNBaseFilter::groupedFilterClassDictionariesWithCategoryNamesAndOrder(m_filterClasses)) {
            items.push_back(ImageBrowserGroupItem::create(group.nameKey));
            for (const auto& filterClass : group.classes)
                items.push_back(itemForFilterWithSuggestionIndex(filterClass.newFilter(), -1));
        }
    } else {
        // After the first titled block, later classes get a title even without suggestions; their
        // cells would otherwise sit under the previous class's title. If only B of A, B and C has
        // suggestions, A is a plain cell, B a full block and C a title with its default cell.
        bool groupOpened = false;
        for (const auto& filterClass : m_filterClasses) {
            const auto suggestions =
                filterClass->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(m_objectsContainer, kMaximumSuggestions);
            const std::size_t count = std::min<std::size_t>(suggestions.size(), std::size_t(kMaximumSuggestions));
            if (count > 0 || groupOpened) {
                items.push_back(ImageBrowserGroupItem::create(filterClass->displayName()));
                items.push_back(itemForFilterWithSuggestionIndex(filterClass.newFilter(), 0));
                // A null suggestion is skipped without renumbering: if the first of three is null,
                // the cells are numbered 2 and 3.
                for (std::size_t i = 0; i < count; ++i)
                    if (suggestions[i])
                        items.push_back(itemForFilterWithSuggestionIndex(suggestions[i], std::int64_t(i) + 1));
                groupOpened = true;
            } else {
                items.push_back(itemForFilterWithSuggestionIndex(filterClass.newFilter(), -1));
            }
        }
    }
    m_imageBrowserView->setItems(std::move(items));
}

// The third suggestion of a class X gets the identifier "X#3". Plain and default cells both use
// the bare class name and differ only in their title.
std::shared_ptr<ImageBrowserItem> FilterSelectWidget::itemForFilterWithSuggestionIndex(
    const std::shared_ptr<MNBaseFilter>& filter, std::int64_t index) const
{
    std::string title;
    std::string identifier = MNFilterClass::ofFilter(*filter).name();
    if (index < 0)
        title = filter->displayName();
    else if (index == 0)
        title = coreText("_FilterSelectWidget_DefaultFilter");
    else {
        title = suggestionTitle(index);
        identifier += "#" + std::to_string(index);
    }
    auto item = ImageBrowserItem::create(title, identifier);
    // The cell owns a copy, so later changes to the passed filter alter neither the preview nor
    // what a click applies.
    item->setUserInfo(platform::Value(platform::copyAs<MNBaseFilter>(*filter)));
    return item;
}

std::vector<std::string> FilterSelectWidget::cellIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const auto& item : m_imageBrowserView->items())
        if (std::dynamic_pointer_cast<ImageBrowserItem>(item) && item->identifier())
            identifiers.push_back(*item->identifier());
    return identifiers;
}

QWidget* FilterSelectWidget::cellWithIdentifier(const std::string& identifier)
{
    const auto item = m_imageBrowserView->itemWithIdentifier(identifier);
    if (!item)
        return nullptr;
    // The order matters: scrolling changes the visible part, the update brings the item views in
    // line with it, and then the view is looked up. Looked up first, a cell out of view might have
    // none.
    m_imageBrowserView->scrollItemToVisible(item.get());
    m_imageBrowserView->updateItemViewSuperviewsForVisibleRectChange();
    return m_imageBrowserView->itemViewForItem(item.get());
}

std::shared_ptr<FilterSelectWidget> FilterSelectWidget::currentlyOpenFilterSelectWidget()
{
    for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
        if (auto picker = std::dynamic_pointer_cast<FilterSelectWidget>(widget))
            return picker;
    return nullptr;
}

// Gives an empty image when there is no preview object or the item carries no filter. It can run
// on a worker, so it only reads members.
platform::Image FilterSelectWidget::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    const auto filter = item->userInfo().objectAs<MNBaseFilter>();
    if (!m_objectToPreview || !filter)
        return {};
    return previewImageForFilter(m_objectToPreview, filter, view.cellSize(), backingScaleFactor);
}

platform::Image FilterSelectWidget::previewImageForFilter(const std::shared_ptr<MNBaseObject>& objectToPreview,
                                                          const std::shared_ptr<MNBaseFilter>& filter,
                                                          platform::Size maximumSize, double contentsScale,
                                                          const std::optional<std::string>& colorSpace,
                                                          bool alwaysScaleEffects)
{
    // Copies only: the preview object and the candidate are read by several requests at once.
    const auto filterCopy = platform::copyAs<MNBaseFilter>(*filter);
    // The container lives for this one rendering and is torn down before the return. An empty
    // image results when a copy fails or the compositor gives no descriptor.
    const auto container = MNObjectsContainer::create();
    const auto object = platform::copyAs<MNBaseObject>(*objectToPreview);
    if (!filterCopy || !object)
        return {};
    // A disabled or half transparent object would hide or fade the filter, so the copy is enabled
    // here and made opaque below. The original keeps its state.
    object->setEnabled(true);
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filterCopy, object);
    // Asked after the candidate was added, so the candidate counts as well as the filters the
    // object already had.
    if (object->hasFiltersDependingOnCompositorImages()) {
        // See-through filters show a pattern behind the object.
        const auto background = MNBackgroundObject::create(container);
        if (const auto pattern = MNFilterClass::named("MNFillWithPatternFilter"))
            background->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(
                pattern.newFilter(), background);
        container->addObject(background);
    }
    if (alwaysScaleEffects || object->shouldUseEffectsScalingForPreviews())
        object->setEffectsScaling(2.0f);
    if (object->opacity() < 1)
        object->setOpacity(1);
    container->addObject(object);
    // Has to wait until the container holds all its objects, as the fitted size depends on them.
    container->sizeToFit();
    platform::Image image;
    if (const auto descriptor = MNCompositor::
            imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                container, maximumSize, contentsScale, false, true, colorSpace)) {
        // The image is taken before the descriptor and the container it comes from are torn down.
        image = descriptor->createCGImageRef();
        descriptor->teardown();
    }
    container->teardown();
    return image;
}

void FilterSelectWidget::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>& item,
                                                                ImageBrowserItemView&)
{
    const auto filter = item ? item->userInfo().objectAs<MNBaseFilter>() : nullptr;
    if (!filter)
        return;
    doneAndApplyFilterToObjectsToApplyTo(filter);
}

// Only a filter of type 2 can lead to a question, and only if a target object already has mask
// replace filters; the first such object ends the search. Targets that are styles take no part in
// this test. Without a question the filter is added at once and nothing is removed.
void FilterSelectWidget::doneAndApplyFilterToObjectsToApplyTo(const std::shared_ptr<MNBaseFilter>& filter)
{
    // Captured by the completion, this keeps the widget alive until the answer comes. It requires
    // the widget to be owned by a shared_ptr.
    auto self = std::static_pointer_cast<FilterSelectWidget>(shared_from_this());
    bool ask = false;
    if (filter->filterType() == 2)
        for (const auto& target : m_objectsToApplyTo)
            if (const auto object = std::dynamic_pointer_cast<MNBaseObject>(target); object && object->hasMaskReplaceFilters()) {
                ask = true;
                break;
            }
    if (!ask) {
        finallyCloseAndAddFilterAndRemoveExistingFiltersOfMaskReplaceType(filter, false);
        return;
    }
    Question question;
    question.messageText = coreText("_FilterSelectWidget_ReplaceFillAlertMessage");
    question.informativeText = coreText("_FilterSelectWidget_ReplaceFillAlertInformative");
    question.buttons = {coreText("_FilterSelectWidget_ReplaceFillAlertReplaceFillButton"),
                        coreText("_FilterSelectWidget_ReplaceFillAlertAddFillButton"), coreText("_Common_Cancel")};
    QWidget* anchor = attachedToView();
    question.window = anchor ? anchor->window() : nullptr;
    auto completion = [self, filter](int answer) {
        // The numbers follow the button order above: 1000 replaces, 1001 adds, and anything else,
        // such as 1002 for cancel, changes nothing and leaves the grid open.
        if (answer != 1000 && answer != 1001)
            return;
        const bool replace = answer == 1000;
        // Queued instead of run inside the completion, so whoever asked the question can finish
        // closing it first.
        platform::Dispatch::mainQueue().async(
            [self, filter, replace] { self->finallyCloseAndAddFilterAndRemoveExistingFiltersOfMaskReplaceType(filter, replace); });
    };
    askQuestion(question, std::move(completion));
}

void FilterSelectWidget::finallyCloseAndAddFilterAndRemoveExistingFiltersOfMaskReplaceType(
    const std::shared_ptr<MNBaseFilter>& filter, bool removeExisting)
{
    // Closing may drop the last other reference; this one holds the widget until the method
    // returns.
    auto keep = shared_from_this();
    // Removal is finished for all targets before the first add. In a single loop, a second target
    // sharing the same style would remove the type 2 filter just added for the first.
    if (removeExisting)
        for (const auto& target : m_objectsToApplyTo)
            if (const auto style = styleOfTarget(target)) {
                // The loop runs over its own copy of the list, because removeFilter changes the
                // collection.
                const auto snapshot = style->filters();
                for (const auto& existing : snapshot)
                    if (existing && existing->filterType() == 2)
                        style->removeFilter(existing);
            }
    for (const auto& target : m_objectsToApplyTo) {
        // A filter belongs to one style: every target gets a copy of its own.
        const auto copy = platform::copyAs<MNBaseFilter>(*filter);
        if (const auto object = std::dynamic_pointer_cast<MNBaseObject>(target)) {
            // An object that doesn't support the class or has no collection is passed over, and
            // the remaining targets still get the filter.
            if (!object->supportsFilterClass(MNFilterClass::ofFilter(*filter).name()) || !object->filterCollection())
                continue;
            object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(copy, object);
        } else if (const auto style = std::dynamic_pointer_cast<MNFilterCollection>(target)) {
            style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(copy, nullptr);
        }
    }
    close();
}
