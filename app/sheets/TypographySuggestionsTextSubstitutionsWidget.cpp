/*
 * Fills a floating panel with the replacements for one letter and passes the clicked one to the
 * page. createContentView() builds the browser, nibDidLoad() makes this object its delegate, and
 * rebuild() turns the categories of the page's substitution manager into headings and cells. Each
 * letter travels as the represented object of its item, where the click and image callbacks find
 * it again. The page is held through a QPointer, so these callbacks do nothing once it is gone.
 */
#include "app/sheets/TypographySuggestionsTextSubstitutionsWidget.h"

#include "app/sheets/TypographySuggestionsPages.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation.h"

#include <QScrollArea>
#include <QVBoxLayout>

TypographySuggestionsTextSubstitutionsWidget::TypographySuggestionsTextSubstitutionsWidget(
    TypographySuggestionsTextSubstitutionsContentView* page, std::shared_ptr<Information> information)
    : m_page(page), m_information(std::move(information))
{
    setPopOverClosingBehaviour(SemiTransient);
}

TypographySuggestionsTextSubstitutionsWidget::~TypographySuggestionsTextSubstitutionsWidget()
{
    // Covers a list that is destroyed without having been closed. The browser's delegate is this
    // object, so it has to be detached before the object goes. After widgetDidClose() the same
    // steps may run a second time.
    if (m_browser) {
        m_browser->teardown();
        m_browser->setDelegate(nullptr);
    }
}

QWidget* TypographySuggestionsTextSubstitutionsWidget::createContentView(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName("TypographySuggestionsTextSubstitutionsWidgetContent");
    content->resize(340, 360);
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName("substitutionImageBrowserViewScrollView");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the size of the browser alone, so the browser's height is not forced
    // to that of the viewport and long lists can scroll.
    scroll->setWidgetResizable(false);
    m_browser = new ImageBrowserView;
    m_browser->setObjectName("substitutionImageBrowserView");
    // The scroll area takes ownership here. Qt deletes the browser along with the content, and
    // m_browser then turns null.
    scroll->setWidget(m_browser);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return content;
}

void TypographySuggestionsTextSubstitutionsWidget::nibDidLoad()
{
    m_browser->setDelegate(this);
    // Must precede rebuild(), whose last step enlarges the cells from this size.
    m_browser->setCellSize(platform::Size(kCellSize, kCellSize));
    m_browser->setInnerCellPadding(kInnerCellPadding);
    rebuild();
}

void TypographySuggestionsTextSubstitutionsWidget::widgetDidClose()
{
    if (m_browser) {
        m_browser->teardown();
        m_browser->setDelegate(nullptr);
    }
}

void TypographySuggestionsTextSubstitutionsWidget::rebuild()
{
    if (!m_browser || !m_page || !m_page->textSubstitutionManager() || !m_information)
        return;
    std::vector<std::string> keys;
    // The call also fills keys, which sets the order of the headings; byCategory is only searched
    // by key.
    const auto byCategory = m_page->textSubstitutionManager()->allSubstitutionLettersByCategoryForLetterSortedKeys(m_information->letter(), &keys);
    m_categoryTitles = keys;
    ImageBrowserView::ItemList items;
    int n = 0;
    for (const auto& key : keys) {
        items.push_back(ImageBrowserGroupItem::create(key));
        const auto found = byCategory.find(key);
        // The heading has already been added, so a category without an entry shows as a heading
        // with no cells.
        if (found == byCategory.end())
            continue;
        for (const auto& letter : found->second) {
            // The counter runs on across categories so that no identifier repeats: two letters in
            // the first and three in the second give 0 and 1, then 2, 3 and 4.
            auto item = ImageBrowserItem::create(std::nullopt, "substitute " + std::to_string(n++));
            item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(letter)));
            items.push_back(item);
        }
    }
    m_browser->setItems(std::move(items));
    // Four cells of 72 use 288 of the initial width of 340 and a fifth would need 360, so there is
    // width left over to share out.
    m_browser->enlargeCellSizeForCurrentWidthToFillWidth();
}

void TypographySuggestionsTextSubstitutionsWidget::imageBrowserViewDidClickOnItemWithView(ImageBrowserView&,
                                                                                         const std::shared_ptr<ImageBrowserItem>& item,
                                                                                         ImageBrowserItemView&)
{
    using Letter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
    const auto letter = item ? item->representedObject().objectAs<Letter>() : nullptr;
    // Only items that were given a letter in rebuild() lead to a swap; a click on anything else is
    // ignored.
    if (letter && m_page)
        m_page->typographySuggestionsTextSubstitutionsWidgetDidSelectLetterForReplacement(letter);
}

platform::Image TypographySuggestionsTextSubstitutionsWidget::imageBrowserViewRequestsImageForItemWithBackingScaleFactor(
    const ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item, double backingScaleFactor)
{
    using Letter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
    const auto letter = item ? item->representedObject().objectAs<Letter>() : nullptr;
    const auto page = m_page;
    if (!letter || !page || !page->textSubstitutionManager() || !page->textSubstitutionManager()->result())
        return {};
    // Fetched for each request and not stored, so the image follows the result the manager holds
    // at that time.
    const auto result = page->textSubstitutionManager()->result();
    // This describes the letter being replaced, not the candidate. The candidate needs it to
    // supply the object that would stand in that place.
    const auto information = result->additionalLetterInformationForInputComponentLetter(m_information->letter());
    const auto object = letter->objectToUseAsSubstitutionWithAdditionalLetterInformation(information);
    if (!object)
        return {};
    // Taken from the view and not from kCellSize, because the cells may have been enlarged since.
    const platform::Size cell = view.cellSize();
    const auto image =
        MNCompositor::imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            object, cell, backingScaleFactor, false, true, std::nullopt);
    return image ? image->createCGImageRef() : platform::Image();
}
