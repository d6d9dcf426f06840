/*
 * Fills the five assistant pages and moves the person's work from one to the next. The first two
 * pages edit components of the main view's shared input, the grid generates layouts from that
 * input, and a clicked result travels as page information through the letter substitutions to the
 * styled variants, where a click hands it to the main view. Generated results arrive in completion
 * handlers and become browser items that carry the result itself, from which previews and clicks
 * read it back. Pages call loadContent last in their constructors and clear their own objects
 * before the base's teardown.
 */
#include "app/sheets/TypographySuggestionsPages.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/sheets/SheetControls.h"
#include "app/sheets/TypographySuggestionsTextSubstitutionsWidget.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewPointOfInterestExternalCustomLayer.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/compositor/MNCompositor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNImageDescriptor.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Fetches a localized text for the parts that take std::string (placeholders and alert requests);
// the conversion from Qt yields UTF-8.
std::string coreString(const char* key)
{
    return SheetControls::coreText(key, "").toStdString();
}

// A scroll area whose content starts below an inset (the grids' 24 points at the top).
class InsetScrollArea : public QScrollArea {
public:
    // A subclass is needed because setViewportMargins is protected in QScrollArea. The inset lies
    // outside the viewport, so it stays in place while the grid scrolls beneath it.
    InsetScrollArea(QWidget* parent, int topInset) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setViewportMargins(0, topInset, 0, 0);
    }
};

// The browser is created without a parent; setWidget makes the scroll area its owner, so it is
// deleted along with the scroll area.
ImageBrowserView* makeBrowser(QScrollArea* scroll, const char* name)
{
    auto* browser = new ImageBrowserView;
    browser->setObjectName(name);
    scroll->setWidget(browser);
    return browser;
}

// Renders a result to fit inside one grid cell at the screen's scale, without its background
// colour. A missing result, a result without a container and a failed rendering all give an empty
// image.
platform::Image previewOfResult(const TypographySuggestionsResultPointer& result, const ImageBrowserView& view, double scale,
                                bool appearanceFallback)
{
    if (!result || !result->resultObjectsContainer())
        return {};
    const platform::Size cell = view.cellSize();
    const double padding = double(view.innerCellPadding());
    // The padding is taken off on both sides, so a 300 wide cell with a padding of 10 leaves 280.
    // The floor of 1 keeps the size positive when the padding eats up a small cell.
    const platform::Size maximum(std::max(1.0, cell.width - 2 * padding), std::max(1.0, cell.height - 2 * padding));
    const auto image =
        MNCompositor::imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            result->resultObjectsContainer(), maximum, scale, false, appearanceFallback, std::nullopt);
    return image ? image->createCGImageRef() : platform::Image();
}

// Reads back the result that rebuildImageBrowserItems stored as the item's represented object.
// Both grids use it for previews and for clicks; a null item gives null, which their callers treat
// as nothing to do.
TypographySuggestionsResultPointer resultOfItem(const std::shared_ptr<ImageBrowserItem>& item)
{
    return item ? item->representedObject().objectAs<MNObjectsContainerNameTypographySuggestionsGeneratorResult>() : nullptr;
}

// Where the controls of an input page sit: centred rows 60 high, at most 600 wide.
QRect controlRow(const QRect& content, int row, int rows)
{
    // With a content area of 700 by 400 and two rows, the width is 600 and the left edge 50; the
    // rows take 2 * 60 + 24 = 144, so they start at 128 and 212. The width never drops below 100,
    // even if the content is narrower than that.
    const int width = std::min(600, std::max(100, content.width() - 40));
    const int height = 60, gap = 24;
    const int total = rows * height + (rows - 1) * gap;
    const int top = (content.height() - total) / 2;
    return QRect((content.width() - width) / 2, top + row * (height + gap), width, height);
}

// The object the markers call: the page is a widget, the marker wants a platform object.
class MarkerTarget : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The function-local static makes the registration run once, on the first call; later
        // calls return the same class information.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<MarkerTarget>("TypographySuggestionsMarkerTarget", platform::Object::classInfo()).registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Becomes null when the page widget is deleted, so a marker that still holds this target then
    // finds no page and its click does nothing.
    QPointer<TypographySuggestionsTextSubstitutionsContentView> page;
};

} // namespace

// --- Name ------------------------------------------------------------------------------------------

TypographySuggestionsNameContentView::TypographySuggestionsNameContentView(TypographySuggestionsMainView* mainView,
                                                                           const TypographySuggestionsPageInformation&)
    : TypographySuggestionsBaseContentView(mainView, PageKind::Name)
{
    setObjectName("TypographySuggestionsNameContentView");
    // Called here and not in the base constructor, because buildContent is virtual and reaches
    // this class's version only once the base part is complete.
    loadContent();
}

void TypographySuggestionsNameContentView::buildContent(QWidget* contentView)
{
    m_nameControl = new TypographySuggestionsInputComponentControl(contentView);
    m_nameControl->setObjectName("nameComponentControl");
    m_initialsControl = new TypographySuggestionsInputComponentControl(contentView);
    m_initialsControl->setObjectName("initialsComponentControl");
    m_nameControl->setPlaceholderStringIfNoCharactersArePresent(coreString("_TypographySuggestionsNameContentView_NameComponent_Placeholder"));
    m_initialsControl->setPlaceholderStringIfNoCharactersArePresent(
        coreString("_TypographySuggestionsNameContentView_InitialsComponent_Placeholder"));
    const auto& input = mainView()->input();
    // The controls work on the components of the main view's input itself, not on copies, so what
    // is typed here is what the later pages read. Without an input they get null.
    m_nameControl->setInputComponent(input ? input->nameComponent() : nullptr);
    m_initialsControl->setInputComponent(input ? input->initialsComponent() : nullptr);
    // The two controls are linked in both directions, so keyboard focus can move from the name to
    // the initials and back.
    m_nameControl->setNextViewToSetAsKeyView(m_initialsControl);
    m_initialsControl->setPreviousViewToSetAsKeyView(m_nameControl);
    m_nameControl->setDelegate(this);
    m_initialsControl->setDelegate(this);
    layoutControls();
}

// Places both rows from the current content area. It runs at the end of buildContent and again on
// every resize, so it must cope with being called early.
void TypographySuggestionsNameContentView::layoutControls()
{
    // A resize can arrive before the content exists. Testing the name control alone is enough, as
    // buildContent creates both controls before anything lays them out.
    if (!m_nameControl || !contentView())
        return;
    m_nameControl->setGeometry(controlRow(contentView()->rect(), 0, 2));
    m_initialsControl->setGeometry(controlRow(contentView()->rect(), 1, 2));
}

void TypographySuggestionsNameContentView::resizeEvent(QResizeEvent* event)
{
    // The base handles the resize first, so that the rows are measured against the content area as
    // it stands afterwards.
    TypographySuggestionsBaseContentView::resizeEvent(event);
    layoutControls();
}

// Puts the cursor in the name field once the page is on screen. There is no check for an earlier
// visit, so the field takes the focus each time this step runs.
void TypographySuggestionsNameContentView::didBecomeVisible()
{
    TypographySuggestionsBaseContentView::didBecomeVisible();
    if (m_nameControl)
        m_nameControl->setFocus(Qt::OtherFocusReason);
}

// Lets the person go on only if the name or the initials hold letters; one of the two is enough.
// Otherwise it shows an alert and returns false, and the page stays in front.
bool TypographySuggestionsNameContentView::goNext()
{
    // The conditional yields a temporary shared pointer, not a reference into the main view.
    // Binding it to a const reference keeps it, and so the input, alive to the end of the method.
    const auto& input = mainView() ? mainView()->input() : nullptr;
    if (!input)
        return false;
    // The check trims copies, because trimming changes the component and the person's text must
    // stay as typed. A name of three blanks with empty initials thus counts as empty, yet the
    // blanks remain in the field.
    auto name = platform::copyAs<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent>(input->nameComponent());
    auto initials = platform::copyAs<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent>(input->initialsComponent());
    name->trimWhitespaces();
    initials->trimWhitespaces();
    const bool empty = !name->hasAnyLetters() && !initials->hasAnyLetters();
    // The copies served the check alone and are torn down before either way out of the method.
    name->teardown();
    initials->teardown();
    if (empty) {
        AlertRequest request;
        request.messageText = coreString("_TypographySuggestionsNameContentView_NoNameOrInitialsEnteredMessage");
        request.informativeText = coreString("_TypographySuggestionsNameContentView_NoNameOrInitialsEnteredInformative");
        request.buttons = {coreString("_Common_OK")};
        request.window = window();
        ApplicationAlert::runAlert(request);
        return false;
    }
    return TypographySuggestionsBaseContentView::goNext();
}

void TypographySuggestionsNameContentView::teardown()
{
    if (m_nameControl)
        m_nameControl->teardown();
    if (m_initialsControl)
        m_initialsControl->teardown();
    TypographySuggestionsBaseContentView::teardown();
}

// --- Tagline ---------------------------------------------------------------------------------------

TypographySuggestionsTaglineContentView::TypographySuggestionsTaglineContentView(TypographySuggestionsMainView* mainView,
                                                                                 const TypographySuggestionsPageInformation&)
    : TypographySuggestionsBaseContentView(mainView, PageKind::Tagline)
{
    setObjectName("TypographySuggestionsTaglineContentView");
    loadContent();
}

void TypographySuggestionsTaglineContentView::buildContent(QWidget* contentView)
{
    m_taglineControl = new TypographySuggestionsInputComponentControl(contentView);
    m_taglineControl->setObjectName("taglineComponentControl");
    m_taglineControl->setPlaceholderStringIfNoCharactersArePresent(
        coreString("_TypographySuggestionsTaglineContentView_TaglineComponent_Placeholder"));
    const auto& input = mainView()->input();
    m_taglineControl->setInputComponent(input ? input->taglineComponent() : nullptr);
    m_taglineControl->setDelegate(this);
    m_taglineControl->setGeometry(controlRow(contentView->rect(), 0, 1));
}

void TypographySuggestionsTaglineContentView::resizeEvent(QResizeEvent* event)
{
    TypographySuggestionsBaseContentView::resizeEvent(event);
    if (m_taglineControl && contentView())
        m_taglineControl->setGeometry(controlRow(contentView()->rect(), 0, 1));
}

// Takes the keyboard focus before the page is on screen, whereas the name page waits for
// didBecomeVisible.
void TypographySuggestionsTaglineContentView::willBecomeVisible()
{
    TypographySuggestionsBaseContentView::willBecomeVisible();
    if (m_taglineControl)
        m_taglineControl->setFocus(Qt::OtherFocusReason);
}

void TypographySuggestionsTaglineContentView::teardown()
{
    if (m_taglineControl)
        m_taglineControl->teardown();
    TypographySuggestionsBaseContentView::teardown();
}

// --- Suggestions grid ------------------------------------------------------------------------------

TypographySuggestionsSuggestionsContentView::TypographySuggestionsSuggestionsContentView(TypographySuggestionsMainView* mainView,
                                                                                         const TypographySuggestionsPageInformation&)
    : TypographySuggestionsBaseContentView(mainView, PageKind::Suggestions)
{
    setObjectName("TypographySuggestionsSuggestionsContentView");
    // Created before loadContent from the input the main view holds at this moment, so the main
    // view needs its input before this page is made.
    m_generator = MNObjectsContainerNameTypographySuggestionsGenerator::createWithInput(mainView->input());
    QPointer<TypographySuggestionsSuggestionsContentView> self(this);
    // The grid's previews are rendered with a fallback colour that follows the appearance, so a
    // change of tint makes them stale: the items are rebuilt and their images asked for again. The
    // handler holds a QPointer instead of the bare page, and teardown removes the registration.
    m_tintObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr, [self](const platform::Notification&) {
            if (self && !self->isTornDown()) {
                self->rebuildImageBrowserItems();
                if (self->m_browser)
                    self->m_browser->requeryAllImages();
            }
        });
    loadContent();
}

void TypographySuggestionsSuggestionsContentView::buildContent(QWidget* contentView)
{
    m_scrollView = new InsetScrollArea(contentView, kTopInset);
    m_scrollView->setObjectName("suggestionsImageBrowserViewScrollView");
    m_scrollView->setGeometry(contentView->rect());
    m_browser = makeBrowser(m_scrollView, "suggestionsImageBrowserView");
    m_browser->setDelegate(this);
    // These are only the starting dimensions; willBecomeVisible enlarges the cells once the page's
    // width is known.
    m_browser->setCellSize(platform::Size(kCellWidth, kCellHeight));
    m_browser->setCellSpacing(kCellSpacing);
    m_browser->setInnerCellPadding(0);
}

void TypographySuggestionsSuggestionsContentView::resizeEvent(QResizeEvent* event)
{
    TypographySuggestionsBaseContentView::resizeEvent(event);
    if (m_scrollView && contentView())
        m_scrollView->setGeometry(contentView()->rect());
}

void TypographySuggestionsSuggestionsContentView::willBecomeVisible()
{
    TypographySuggestionsBaseContentView::willBecomeVisible();
    // Only the first showing prepares the grid. When the person comes back, the results are
    // already in place and didBecomeVisible starts no new run, so nothing would follow to replace
    // a progress indicator.
    if (!hadBeenVisibleInThePast() && m_browser) {
        m_browser->enlargeCellSizeForCurrentWidthToFillWidth();
        m_browser->showProgressIndicatorUntilRebuild(false);
    }
}

namespace {
// One seed for the whole process, shared by every suggestions page. It is empty by default, which
// means that runs choose no fixed seed.
std::optional<std::uint32_t>& fixedRunSeed()
{
    static std::optional<std::uint32_t> seed;
    return seed;
}
} // namespace

// Applies to runs started after the call and stays in force for later pages until it is called
// again with an empty optional.
void TypographySuggestionsSuggestionsContentView::setRunSeedForTesting(std::optional<std::uint32_t> seed)
{
    fixedRunSeed() = seed;
}

// Starts the one generation run of this page, after the page has come on screen, and lets the
// handler fill the grid.
void TypographySuggestionsSuggestionsContentView::didBecomeVisible()
{
    TypographySuggestionsBaseContentView::didBecomeVisible();
    // The visit flag is set only when the page leaves the screen, so the run counter is what stops
    // a second run if this step comes twice during the first visit. The generator is null after
    // teardown.
    if (hadBeenVisibleInThePast() || m_runs > 0 || !m_generator)
        return;
    ++m_runs;
    // The handler needs both of its checks: the QPointer turns null only when the widget is
    // deleted, while isTornDown covers the time between teardown and deletion, when the browser
    // and generator are already finished.
    QPointer<TypographySuggestionsSuggestionsContentView> self(this);
    auto delivered = [self](const auto& results) {
        // The page may have gone (back pressed, sheet closed) while the run was under way.
        if (!self || self->isTornDown())
            return;
        self->m_generatorResults = results;
        self->rebuildImageBrowserItems();
    };
    if (fixedRunSeed())
        m_generator->generateWithRunSeedAndCompletionHandler(*fixedRunSeed(), delivered);
    else
        m_generator->generateWithCompletionHandler(delivered);
}

// Turns the stored results into one flat list in which each category's heading is followed by its
// results. It replaces the whole list, so it can run again at any time, as it does after a tint
// change; with no results the grid ends up empty.
void TypographySuggestionsSuggestionsContentView::rebuildImageBrowserItems()
{
    if (!m_browser)
        return;
    ImageBrowserView::ItemList items;
    // Counts on across the categories, so that each result's identifier is unique in the grid.
    // With three results in the first category and two in the second, the second starts at "result
    // 3"; restarting per category would give duplicates.
    int n = 0;
    for (const auto& group : MNObjectsContainerNameTypographySuggestionsGenerator::orderedResultDictionaryByCategoryName(m_generatorResults)) {
        auto heading = ImageBrowserGroupItem::create(group.categoryName);
        heading->setDrawsBackground(false);
        heading->setUseBoldFont(true);
        heading->setUseLargeFont(true);
        heading->setTextAlignment(ImageBrowserGroupItem::kAlignmentCenter);
        items.push_back(heading);
        for (const auto& result : group.results) {
            auto item = ImageBrowserItem::create(std::nullopt, "result " + std::to_string(n++));
            // The value holds a plain platform object, hence the cast up; resultOfItem asks for
            // the concrete type again.
            item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(result)));
            items.push_back(item);
        }
    }
    m_browser->setItems(std::move(items));
}

void TypographySuggestionsSuggestionsContentView::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&,
                                                                                        const std::shared_ptr<ImageBrowserItem>& item,
                                                                                        ImageBrowserItemView&)
{
    // A click during a slide is dropped, otherwise a double click could push a second page while
    // the first is still moving in.
    if (mainView() && mainView()->isAnimating())
        return;
    if (auto result = resultOfItem(item)) {
        // Must be stored before goNext, since the following page is chosen and created from the
        // information this page hands over. Items without a result do nothing.
        m_selectedResult = result;
        goNext();
    }
}

platform::Image TypographySuggestionsSuggestionsContentView::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    // Asks for the fallback colour that follows the appearance; this is why the constructor
    // observes tint changes.
    return previewOfResult(resultOfItem(item), view, backingScaleFactor, true);
}

// The cell fill is translucent and gets denser under the pointer: white from 0.7 to 1.0 in light
// appearance, dark grey from 0.4 to 0.8 in dark. The last flag is ignored.
std::optional<QColor> TypographySuggestionsSuggestionsContentView::backgroundColorOfItemForImageBrowserView(const ImageBrowserItem&,
                                                                                                           const ImageBrowserView&,
                                                                                                           bool isHovered, bool)
{
    const bool light = !MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance();
    QColor color = light ? QColor(255, 255, 255) : QColor(40, 40, 40);
    color.setAlphaF(light ? (isHovered ? 1.0f : 0.7f) : (isHovered ? 0.8f : 0.4f));
    return color;
}

void TypographySuggestionsSuggestionsContentView::teardown()
{
    // Goes first, so that no tint change can ask for a rebuild while the browser and generator are
    // being taken apart.
    m_tintObserver.remove();
    if (m_browser) {
        m_browser->teardown();
        // The delegate is this page, so the browser must not keep the pointer after the page is
        // finished.
        m_browser->setDelegate(nullptr);
    }
    if (m_generator)
        m_generator->teardown();
    m_generator.reset();
    m_generatorResults.clear();
    m_selectedResult.reset();
    TypographySuggestionsBaseContentView::teardown();
}

// --- Letter substitutions --------------------------------------------------------------------------

bool TypographySuggestionsTextSubstitutionsContentView::canShowForMainViewAndInformation(TypographySuggestionsMainView&,
                                                                                        const TypographySuggestionsPageInformation& information)
{
    // Static because the question is asked before a page exists. If the result allows no
    // substitution, the page order skips on to the next page that can show.
    return Manager::canUseTextSubstitutionInResult(information.result);
}

TypographySuggestionsTextSubstitutionsContentView::TypographySuggestionsTextSubstitutionsContentView(
    TypographySuggestionsMainView* mainView, const TypographySuggestionsPageInformation& information)
    : TypographySuggestionsBaseContentView(mainView, PageKind::TextSubstitutions)
{
    setObjectName("TypographySuggestionsTextSubstitutionsContentView");
    m_manager = Manager::createWithResult(information.result);
    std::weak_ptr<bool> alive = m_alive;
    // The page does not redraw itself after a letter is replaced; it relies on the manager
    // announcing a new result, which leads to rebuild. Without this observation the preview would
    // keep showing the old letter.
    m_resultObservation = m_manager->addObserver({}, "result", platform::ObservingOptions::None, [this, alive](const platform::ObservedChange&) {
        if (!alive.expired())
            rebuild();
    });
    // The target is ready before any marker is made, since rebuild passes it to each of them.
    auto target = std::make_shared<MarkerTarget>();
    target->page = this;
    m_markerTarget = target;
    loadContent();
}

// Calls teardown for a page that is deleted without having been torn down; if it already was, the
// check at the start of teardown returns at once.
TypographySuggestionsTextSubstitutionsContentView::~TypographySuggestionsTextSubstitutionsContentView()
{
    teardown();
}

void TypographySuggestionsTextSubstitutionsContentView::buildContent(QWidget* contentView)
{
    m_canvasViewContainerView = new QWidget(contentView);
    m_canvasViewContainerView->setObjectName("canvasViewContainerView");
    m_canvasViewContainerView->setGeometry(contentView->rect());
    // The content area may still be empty at this point, so both sides are held to at least 1. The
    // real size comes with the resize.
    m_canvasView = MNDocumentCanvasView::create(platform::Size(std::max(1, contentView->width()), std::max(1, contentView->height())));
    // The canvas is a preview: neither editing nor zooming by the person is allowed, and the
    // layout is refitted when the view changes size. Changes come only through the markers.
    m_canvasView->setIsUserEditable(false);
    m_canvasView->setIsUserZoomable(false);
    m_canvasView->setAutoAdjustZoomSizeToFitIfViewIsResized(true);
    m_canvasViewWidget = new MNDocumentCanvasViewWidget(m_canvasView, m_canvasViewContainerView);
    m_canvasViewWidget->setObjectName("substitutionsCanvasView");
    m_canvasViewWidget->setGeometry(m_canvasViewContainerView->rect());
    m_canvasViewWidget->show();
}

void TypographySuggestionsTextSubstitutionsContentView::resizeEvent(QResizeEvent* event)
{
    TypographySuggestionsBaseContentView::resizeEvent(event);
    if (m_canvasViewContainerView && contentView()) {
        m_canvasViewContainerView->setGeometry(contentView()->rect());
        if (m_canvasViewWidget)
            m_canvasViewWidget->setGeometry(m_canvasViewContainerView->rect());
        // Before the page is first shown the canvas has no document, and willBecomeVisible will
        // build it; only a preview that already exists is built anew for the new size.
        if (m_canvasView && m_canvasView->document())
            rebuild();
    }
}

// Builds the preview before the page comes on screen, so it is already filled while it slides in.
void TypographySuggestionsTextSubstitutionsContentView::willBecomeVisible()
{
    TypographySuggestionsBaseContentView::willBecomeVisible();
    rebuild();
}

// Shows the manager's current result and puts one marker on each letter or group the manager
// reports. Everything is made anew each time, so it serves the first showing, a resize and a
// replaced letter alike. It does nothing once teardown has dropped the canvas view or the manager.
void TypographySuggestionsTextSubstitutionsContentView::rebuild()
{
    if (!m_canvasView || !m_manager)
        return;
    const auto result = m_manager->result();
    // The old markers belong to the previous result and would otherwise pile up with each rebuild.
    // They go even if there is no new result, in which case the canvas is left empty.
    m_canvasView->removeAllCustomExternalLayers();
    m_canvasView->setDocument(result ? result->documentToUseForPreview() : nullptr);
    if (!result)
        return;
    m_canvasView->canvasZoomSizeToFit();
    for (const auto& information : m_manager->generateAllInputVisualizationInformations()) {
        const platform::Rect r = information->rectInCanvas();
        // The marker is a square of at most 24, shrunk to fit a smaller area: an area of 80 by 50
        // gets 24, one of 10 by 30 gets 10. It is centred on the area.
        const double d = std::min({24.0, r.size.width, r.size.height});
        auto marker = MNDocumentCanvasViewPointOfInterestExternalCustomLayer::create(
            platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2),
            std::static_pointer_cast<platform::Object>(information), platform::Size(d, d), m_canvasView);
        marker->setTarget(m_markerTarget);
        // The action captures nothing and finds the page through the target's QPointer, so a
        // marker does not keep the page alive. The information travels as the marker's user data
        // and comes back through a checked cast.
        marker->setAction([](platform::Object& target, const std::shared_ptr<platform::Object>& userData, const platform::Value&) {
            auto* markerTarget = dynamic_cast<MarkerTarget*>(&target);
            auto information = std::dynamic_pointer_cast<Information>(userData);
            if (markerTarget && markerTarget->page && information)
                markerTarget->page->pointOfInterestClickedWithUserInfo(information);
        });
        m_canvasView->addCustomExternalLayer(marker);
    }
    if (m_canvasViewWidget)
        m_canvasViewWidget->update();
}

// Gives the place of each marker in the coordinates of the canvas widget, paired with its
// information. Canvas layers of other kinds are left out.
std::vector<std::pair<QRect, std::shared_ptr<TypographySuggestionsTextSubstitutionsContentView::Information>>>
TypographySuggestionsTextSubstitutionsContentView::markerFramesInViewWidget() const
{
    std::vector<std::pair<QRect, std::shared_ptr<Information>>> frames;
    if (!m_canvasView)
        return frames;
    for (const auto& layer : m_canvasView->customExternalLayers()) {
        auto marker = std::dynamic_pointer_cast<MNDocumentCanvasViewPointOfInterestExternalCustomLayer>(layer);
        if (!marker)
            continue;
        const auto container = m_canvasView->activeObjectsContainer();
        // Only the centre goes through the canvas's conversion; the marker's size is taken as it
        // is, without the zoom.
        const platform::Point centre = m_canvasView->convertObjectContainerSpacePointToViewBounds(marker->positionInObjectsContainer(), container);
        const platform::Size size = marker->size();
        // The canvas view counts y upwards, the widget downwards.
        const double y = m_canvasViewWidget ? m_canvasViewWidget->height() - centre.y : centre.y;
        frames.emplace_back(QRect(int(std::round(centre.x - size.width / 2)), int(std::round(y - size.height / 2)),
                                  int(std::round(size.width)), int(std::round(size.height))),
                            std::dynamic_pointer_cast<Information>(marker->userData()));
    }
    return frames;
}

// Opens the choice of letters for the clicked marker at the cursor. An open one is closed first,
// so that at most one is showing for this page.
void TypographySuggestionsTextSubstitutionsContentView::pointOfInterestClickedWithUserInfo(const std::shared_ptr<Information>& information)
{
    if (m_widget && m_widget->isOpen())
        m_widget->close();
    m_widget = std::make_shared<TypographySuggestionsTextSubstitutionsWidget>(this, information);
    m_widget->showAtCursorPositionInView(m_canvasViewWidget);
}

void TypographySuggestionsTextSubstitutionsContentView::typographySuggestionsTextSubstitutionsWidgetDidSelectLetterForReplacement(
    const LetterPointer& letter)
{
    // Passing the letter to the manager is all that is needed here; the observation set up in the
    // constructor redraws the preview.
    if (letter && m_manager)
        m_manager->substituteLetterWithSameIdentifierInInputWithLetter(letter);
}

// Hands on the manager's present result, with the replacements made so far, and not the one the
// page was created with. After teardown it is null.
TypographySuggestionsPageInformation TypographySuggestionsTextSubstitutionsContentView::informationForNextFrontView() const
{
    return {m_manager ? m_manager->result() : nullptr};
}

void TypographySuggestionsTextSubstitutionsContentView::teardown()
{
    // The destructor calls this method as well, so a second pass must stop before it touches
    // members that are already gone.
    if (isTornDown())
        return;
    *m_alive = false;
    if (m_widget) {
        if (m_widget->isOpen())
            m_widget->close();
        m_widget.reset();
    }
    if (m_manager) {
        // Removed before the manager is torn down, so that nothing the manager changes while
        // finishing can set off another rebuild.
        m_manager->removeObserver(m_resultObservation);
        m_manager->teardown();
        m_manager.reset();
    }
    if (m_canvasView) {
        m_canvasView->removeAllCustomExternalLayers();
        m_canvasView->setDocument(nullptr);
    }
    // The widget was built on the canvas view, so it is deleted before the page lets go of that
    // view.
    delete m_canvasViewWidget.data();
    m_canvasView.reset();
    m_markerTarget.reset();
    TypographySuggestionsBaseContentView::teardown();
}

// --- Styled variants -------------------------------------------------------------------------------

TypographySuggestionsFilterSuggestionsContentView::TypographySuggestionsFilterSuggestionsContentView(
    TypographySuggestionsMainView* mainView, const TypographySuggestionsPageInformation& information)
    : TypographySuggestionsBaseContentView(mainView, PageKind::FilterSuggestions)
{
    setObjectName("TypographySuggestionsFilterSuggestionsContentView");
    // Works from the result handed over by the page before, whichever that was: the substitutions
    // page, or the grid if substitutions were skipped.
    m_manager = Manager::createWithBaseResult(information.result);
    loadContent();
}

// Sets no cell size, unlike the suggestions grid: it depends on the proportions of the variants
// and is worked out in rebuildImageBrowserItems.
void TypographySuggestionsFilterSuggestionsContentView::buildContent(QWidget* contentView)
{
    m_scrollView = new InsetScrollArea(contentView, 0);
    m_scrollView->setObjectName("variantsImageBrowserViewScrollView");
    m_scrollView->setGeometry(contentView->rect());
    m_browser = makeBrowser(m_scrollView, "variantsImageBrowserView");
    m_browser->setDelegate(this);
    m_browser->setInnerCellPadding(0);
    m_browser->setCellSpacing(kCellSpacing);
}

void TypographySuggestionsFilterSuggestionsContentView::resizeEvent(QResizeEvent* event)
{
    TypographySuggestionsBaseContentView::resizeEvent(event);
    if (m_scrollView && contentView())
        m_scrollView->setGeometry(contentView()->rect());
}

void TypographySuggestionsFilterSuggestionsContentView::willBecomeVisible()
{
    TypographySuggestionsBaseContentView::willBecomeVisible();
    if (m_browser) {
        m_browser->setItems({});
        m_browser->showProgressIndicatorUntilRebuild(false);
    }
}

void TypographySuggestionsFilterSuggestionsContentView::didBecomeVisible()
{
    TypographySuggestionsBaseContentView::didBecomeVisible();
    if (!m_manager || !m_generatedResults.empty())
        return;
    // As in the suggestions grid, the handler can outlive the page's use, so it checks for both a
    // deleted and a torn-down page before storing results.
    QPointer<TypographySuggestionsFilterSuggestionsContentView> self(this);
    m_manager->generateWithCompletionHandler([self](const auto& results) {
        if (!self || self->isTornDown())
            return;
        self->m_generatedResults = results;
        self->rebuildImageBrowserItems();
    });
}

// Works out a cell from r, the height divided by the width of a layout, and p, the padding added
// on all four sides. The picture starts 310 wide; flat layouts get a wider cell and tall ones are
// scaled down.
QSizeF TypographySuggestionsFilterSuggestionsContentView::cellSizeForRatioAndPadding(double r, double p)
{
    double width = 310;
    double h = 310 * r;
    // Applies below a ratio of about 0.48. For r = 0.4 the height would be 124, so the picture
    // becomes 465 wide and 186 high, with the ratio unchanged.
    if (h < 150) {
        h = 465 * r;
        width = 465;
    }
    double W = width + 2 * p, H = h + 2 * p;
    // The limit counts the padding too. For r = 2 and no padding, 310 by 620 becomes 175 by 350.
    // The width has to be scaled first, while H still holds the old height.
    if (H > 350) {
        W *= 350 / H;
        H = 350;
    }
    return QSizeF(W, H);
}

void TypographySuggestionsFilterSuggestionsContentView::rebuildImageBrowserItems()
{
    if (!m_browser)
        return;
    // All cells share one size, so the first variant sets the proportions for the whole grid.
    // Without a usable first result the cell size stays as it was.
    if (!m_generatedResults.empty() && m_generatedResults.front() && m_generatedResults.front()->resultObjectsContainer()) {
        const platform::Size size = m_generatedResults.front()->resultObjectsContainer()->size();
        // Guards the division below against a container without width.
        if (size.width > 0) {
            const QSizeF cell = cellSizeForRatioAndPadding(size.height / size.width, double(m_browser->innerCellPadding()));
            m_browser->setCellSize(platform::Size(cell.width(), cell.height()));
            // Must follow setCellSize, because it enlarges the size that is set at that moment.
            m_browser->enlargeCellSizeForCurrentWidthToFillWidth();
        }
    }
    ImageBrowserView::ItemList items;
    int n = 0;
    for (const auto& result : m_generatedResults) {
        auto item = ImageBrowserItem::create(std::nullopt, "variant " + std::to_string(n++));
        item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(result)));
        items.push_back(item);
    }
    m_browser->setItems(std::move(items));
}

void TypographySuggestionsFilterSuggestionsContentView::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&,
                                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                                              ImageBrowserItemView&)
{
    if (mainView() && mainView()->isAnimating())
        return;
    // This is the last page, so the result goes to the main view for the host instead of on to
    // another page.
    if (auto result = resultOfItem(item)) {
        m_selectedResult = result;
        if (mainView())
            mainView()->handleSelectedResultForFurtherUse(result);
    }
}

platform::Image TypographySuggestionsFilterSuggestionsContentView::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    // Unlike in the suggestions grid, no colour here follows the appearance, and this page
    // observes no tint changes.
    return previewOfResult(resultOfItem(item), view, backingScaleFactor, false);
}

// Draws the variant itself with corners rounded by 6 and returns true to report the image as
// drawn.
bool TypographySuggestionsFilterSuggestionsContentView::drawImageOfItemInContextInViewBoundsWithProposedImageRect(
    const QImage& image, const ImageBrowserItem&, QPainter& painter, const QRectF&, const QRectF& proposedImageRect, bool, bool)
{
    // Save and restore confine the clip to this picture; otherwise it would still cut off whatever
    // the same painter draws next.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(proposedImageRect, 6, 6);
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(proposedImageRect, image);
    painter.restore();
    return true;
}

// Ends the browser and the manager and drops the results before the base finishes. A run that
// completes later is ignored by the handler's check for a torn-down page.
void TypographySuggestionsFilterSuggestionsContentView::teardown()
{
    if (m_browser) {
        m_browser->teardown();
        m_browser->setDelegate(nullptr);
    }
    if (m_manager)
        m_manager->teardown();
    m_manager.reset();
    m_generatedResults.clear();
    m_selectedResult.reset();
    TypographySuggestionsBaseContentView::teardown();
}
