/*
 * Builds a bar with one button per category of filter that can be added to what the styles panel
 * currently works on, and opens a picker when a button is clicked. A rebuild asks the panel for
 * its entries, groups the filter classes that fit into a map by category, and makes a button for
 * each named category with the category number as its tag. A click goes back through that tag to
 * the map, so buttons and map are always replaced together. Selection and tint changes rebuild the
 * buttons, while a resize only places them again and a window activation change only repaints.
 */
#include "app/panels/StylesContentViewAddFiltersView.h"

#include "app/panels/FilterSelectWidget.h"
#include "app/color/PanelAppearance.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/filters/blurs/MNDistortMotionBlurFilter.h"
#include "core/filters/blurs/MNDistortZoomBlurFilter.h"
#include "core/filters/blurs/MNFlamesFilter.h"
#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/blurs/MNGlassBlurBackgroundFilter.h"
#include "core/filters/blurs/MNMotionBlurFilter.h"
#include "core/filters/blurs/MNZoomBlurOverlayFilter.h"
#include "core/filters/colors/MNColorControlFilter.h"
#include "core/filters/colors/MNDotScreenFilter.h"
#include "core/filters/colors/MNHalftoneFilter.h"
#include "core/filters/colors/MNHexagonalPixellateFilter.h"
#include "core/filters/colors/MNHueAdjustFilter.h"
#include "core/filters/colors/MNInvertFilter.h"
#include "core/filters/colors/MNPageCurlFilter.h"
#include "core/filters/colors/MNPixellateFilter.h"
#include "core/filters/colors/MNPosterizeFilter.h"
#include "core/filters/colors/MNReplaceColorFilter.h"
#include "core/filters/colors/MNRubberStampMaskFilter.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNEmbeddedDocumentBorderFilter.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithPatternFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/fills/MNGradientBorderFilter.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/fills/MNOuterBevelFilter.h"
#include "core/filters/fills/MNShadedBorderFilter.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNBottomShadowFilter.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientShadowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/filters/shadows/MNInvertedPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNReflectionFilter.h"
#include "core/filters/shadows/MNSeeThroughBottomShadowFilter.h"
#include "core/filters/shadows/MNSeeThroughShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
// Gradient shadows and glows, colour-replace gradients, extrusions, pattern border.
#include "core/filters/fills/MNColorExtrudeFilter.h"
#include "core/filters/fills/MNColorReplaceGradientFilter.h"
#include "core/filters/fills/MNGradientExtrudeFilter.h"
#include "core/filters/fills/MNGradientGlowFilter.h"
#include "core/filters/fills/MNGradientShadowFilter.h"
#include "core/filters/fills/MNPatternBorderFilter.h"
#include "core/filters/fills/MNRadialColorReplaceGradientFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/NotificationCenter.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Gives a null image when the category has no icon or the icon can't be converted, and the button
// is then made without a picture. The pixel ratio comes from the width: an image 64 pixels wide
// gets ratio 2 and covers 32 points, while one narrower than 32 pixels keeps ratio 1 and covers
// just its own width.
QImage categoryIcon(std::int32_t category)
{
    const PlatformImage icon = MNBaseFilter::principalCategoryIconForPrincipalCategoryTintedToAppearance(category, true);
    if (icon.isNull())
        return {};
    QImage image = MNQtColor::qImage(icon.primaryImage());
    if (image.isNull())
        return {};
    // Shown at 32 x 32 points whatever the file's pixel size.
    image.setDevicePixelRatio(std::max(1.0, image.width() / 32.0));
    return image;
}

} // namespace

// Calls classInfo() on each filter class and drops the result, so the calls count only for what
// they set off. Naming the classes here also makes this code refer to each of them directly.
void StylesContentViewAddFiltersView::registerAddableFilterClasses()
{
    MNFillWithColorFilter::classInfo();
    MNFillWithGradientFilter::classInfo();
    MNFillWithRadialGradientFilter::classInfo();
    MNFillWithPatternFilter::classInfo();
    MNFillWithGeneratedPatternFilter::classInfo();
    MNColorBorderFilter::classInfo();
    MNGradientBorderFilter::classInfo();
    MNGaussianBlurFilter::classInfo();
    MNMotionBlurFilter::classInfo();
    MNZoomBlurOverlayFilter::classInfo();
    MNDistortMotionBlurFilter::classInfo();
    MNDistortZoomBlurFilter::classInfo();
    MNShadowFilter::classInfo();
    MNSeeThroughShadowFilter::classInfo();
    MNGlowFilter::classInfo();
    MNBlurGlowFilter::classInfo();
    MNBottomShadowFilter::classInfo();
    MNSeeThroughBottomShadowFilter::classInfo();
    MNGaussianBlurBackgroundFilter::classInfo();
    MNGlassBlurBackgroundFilter::classInfo();
    MNFlamesFilter::classInfo();
    MNFlatShadowFilter::classInfo();
    MNPerspectiveShadowFilter::classInfo();
    MNInvertedPerspectiveShadowFilter::classInfo();
    MNReflectionFilter::classInfo();
    MNInnerShadowFilter::classInfo();
    MNInnerGlowFilter::classInfo();
    MNInnerGradientShadowFilter::classInfo();
    MNInnerGradientGlowFilter::classInfo();
    MNHDRGlowFilter::classInfo();
    MNColorControlFilter::classInfo();
    MNHueAdjustFilter::classInfo();
    MNInvertFilter::classInfo();
    MNReplaceColorFilter::classInfo();
    MNPosterizeFilter::classInfo();
    MNRubberStampMaskFilter::classInfo();
    MNPixellateFilter::classInfo();
    MNHexagonalPixellateFilter::classInfo();
    MNHalftoneFilter::classInfo();
    MNDotScreenFilter::classInfo();
    MNPageCurlFilter::classInfo();
    // Gradient shadows and glows, colour-replace gradients, extrusions, pattern border.
    MNGradientShadowFilter::classInfo();
    MNGradientGlowFilter::classInfo();
    MNColorReplaceGradientFilter::classInfo();
    MNRadialColorReplaceGradientFilter::classInfo();
    MNColorExtrudeFilter::classInfo();
    MNGradientExtrudeFilter::classInfo();
    MNPatternBorderFilter::classInfo();
    // Lit reliefs.
    MNInnerBevelFilter::classInfo();
    MNOuterBevelFilter::classInfo();
    MNShadedMaterialFilter::classInfo();
    MNShadedBorderFilter::classInfo();
    // Copies of a small design over a shape or along its outline.
    MNFillWithEmbeddedDocumentFilter::classInfo();
    MNEmbeddedDocumentBorderFilter::classInfo();
}

// Keeps a reference to the panel and asks it for its entries before returning, so the panel must
// already be able to answer objectsToUseForFilters() and must outlive this view.
StylesContentViewAddFiltersView::StylesContentViewAddFiltersView(QWidget* parent, StylesContentView& stylesContentView)
    : QWidget(parent), m_stylesContentView(stylesContentView)
{
    setObjectName("AddFiltersView");
    // The callback captures this and so must not run once the view is gone; the observer is held
    // in a member, which goes away with the view.
    m_tintObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr,
        [this](const platform::Notification&) { appearanceChanged(); });
    updateButtons();
}

StylesContentViewAddFiltersView::~StylesContentViewAddFiltersView() = default;

void StylesContentViewAddFiltersView::setHasSeparatorAtTop(bool flag)
{
    if (flag == m_hasSeparatorAtTop)
        return;
    m_hasSeparatorAtTop = flag;
    update();
}

// The icons are drawn into images when the buttons are made, so a new tint needs new buttons; a
// repaint alone would show the old pictures.
void StylesContentViewAddFiltersView::appearanceChanged()
{
    updateButtons();
    update();
}

void StylesContentViewAddFiltersView::selectedObjectsDidChange()
{
    updateButtons();
}

// Gives null for a category without a button, which includes one that is in the map but has no
// name.
StylesContentViewAddFiltersViewButton* StylesContentViewAddFiltersView::buttonForCategory(std::int32_t category) const
{
    for (auto* button : m_buttons)
        if (button->tag() == category)
            return button;
    return nullptr;
}

// Starts from nothing on each call instead of comparing old and new categories, so pointers to
// earlier buttons must not be kept across it.
void StylesContentViewAddFiltersView::updateButtons()
{
    for (auto* button : m_buttons) {
        // Deletion waits for the event loop, so a button that is still handling its own event is
        // not destroyed under its running code. Hiding it at once keeps the old button from
        // showing among the new ones until then.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_map.clear();
    const auto entries = m_stylesContentView.objectsToUseForFilters();
    MNBaseFilter::FilterClassList classes;
    // Exactly one entry is needed. Several selected objects that share one style arrive as that
    // single style and still get buttons; an empty selection, or objects with different styles,
    // leaves the class list empty and the bar hidden.
    if (entries.size() == 1)
        classes = MNBaseFilter::filterClassesForObjects(entries);
    m_map = MNBaseFilter::groupedFilterClassesByPrincipalCategory(classes);
    for (const auto& [category, categoryClasses] : m_map) {
        const auto name = MNBaseFilter::principalCategoryNameForPrincipalCategory(category);
        // A category without a name gets no button, though its classes stay in the map.
        if (!name || name->empty())
            continue;
        const QString title = QString::fromStdString(*name);
        auto* button = new StylesContentViewAddFiltersViewButton(
            this, [this](StylesContentViewAddFiltersViewButton& sender) { addFilterButtonClicked(sender); },
            categoryIcon(category), title);
        button->setObjectName(QString("AddFilterButton_%1").arg(category));
        button->setFiresActionOnDown(true);
        // The tag is the link back to the map: the click handler has nothing else to find the
        // classes by.
        button->setTag(category);
        // Qt keeps a child hidden when it is added to a parent that is already visible, so a
        // rebuild of a visible bar needs this call.
        button->show();
        m_buttons.push_back(button);
    }
    alignButtons();
    // Visibility follows the class list and not the number of buttons. The panel gives a hidden
    // bar no strip and no height.
    setVisible(!classes.empty());
}

// Needed after a rebuild, because new buttons have no place yet, and after each change of size.
void StylesContentViewAddFiltersView::alignButtons()
{
    if (m_buttons.empty())
        return;
    const auto frames = buttonFramesForCountInSize(m_buttons.size(), size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(frames[i]);
}

// Left edges are rounded from the exact position, so rounding errors don't add up, and widths are
// rounded down, so neighbours don't overlap. Three buttons in 200 by 58 start at 0, 67 and 133,
// each 66 wide and 46 high, with 6 free above and below. A count of zero skips the loop and with
// it the division.
std::vector<QRect> StylesContentViewAddFiltersView::buttonFramesForCountInSize(std::size_t count, QSize size)
{
    std::vector<QRect> frames;
    const double width = size.width();
    for (std::size_t i = 0; i < count; ++i)
        frames.emplace_back(int(std::round(double(i) * width / double(count))), 6, int(std::floor(width / double(count))),
                            std::max(0, size.height() - 12));
    return frames;
}

void StylesContentViewAddFiltersView::addFilterButtonClicked(StylesContentViewAddFiltersViewButton& sender)
{
    const auto found = m_map.find(std::int32_t(sender.tag()));
    if (found == m_map.end())
        return;
    openFilterDistorterWidgetForFilterClassesWithSender(found->second, sender);
}

std::shared_ptr<FilterSelectWidget> StylesContentViewAddFiltersView::openFilterDistorterWidgetForFilterClassesWithSender(
    const MNBaseFilter::FilterClassList& classes, StylesContentViewAddFiltersViewButton& sender)
{
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    std::shared_ptr<MNBaseObject> preview = m_stylesContentView.representativeObjectToUseForPropertyEditDictionaries();
    // Without an object, or with one too complex to preview, a round-edged rectangle scaled to 200
    // by 200 takes its place. It is created with no container, so it doesn't become part of the
    // document.
    if (!preview || preview->contentIsTooComplexToPreview()) {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        rect->setScale(platform::Size(200, 200));
        rect->setEdgeMode(MNRectObject::EdgeModeRound);
        preview = rect;
    }
    const auto representative = m_stylesContentView.representativeSelectedObject();
    auto widget = std::make_shared<FilterSelectWidget>();
    widget->initWithFilterClassesToChoseFromAndObjectToPreviewAndObjectsToApplyToInObjectsContainerAndGroupByCategoryName(
        classes, preview, m_stylesContentView.objectsToUseForFilters(),
        representative ? representative->objectsContainer() : nullptr,
        !MNBaseFilter::areAllFilterClassesOfSameCategory(classes));
    // A panel 301 wide asks for 526, the fraction of 526.75 being cut off.
    int width = int(std::trunc(1.75 * m_stylesContentView.width()));
    // Never wider than the screen: a wide column would otherwise ask for a picker that no place
    // keeps on it (the picker's frame adds a few pixels around its content).
    if (const QScreen* screen = sender.screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    const QWidget* window = m_stylesContentView.window();
    // Leaves 200 of the window's height free: in a window 900 high the picker gets at most 700. At
    // 200 or less the limit is zero or negative, and the lower bound of 1 in the call below keeps
    // the size valid.
    const int limit = (window ? window->frameGeometry().height() : 0) - 200;
    // Measured after the width has been capped, since the height needed depends on the final
    // width.
    const platform::Size size = widget->requiredSizeForEverythingVisibleForWidth(width);
    const int height = std::min(int(std::ceil(size.height)), limit);
    widget->showAttachedToViewWithSizeAndPreferredEdge(&sender, QSize(width + 2, std::max(1, height)),
                                                       BaseFloatingWidget::MaxYEdge);
    return widget;
}

void StylesContentViewAddFiltersView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignButtons();
}

void StylesContentViewAddFiltersView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours depend on whether the window is active, so both the bar and its buttons are
    // painted again; nothing is rebuilt.
    if (event->type() == QEvent::ActivationChange) {
        update();
        for (auto* button : m_buttons)
            button->update();
    }
}

void StylesContentViewAddFiltersView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    painter.fillRect(rect(), PanelAppearance::emphasizedOpaqueBackgroundColor(active));
    painter.setPen(QPen(PanelAppearance::secondLevelBackgroundSeparatorColor(active), 1));
    const double w = width();
    // A pen 1 wide is centred on its line, so the half offset makes it fill exactly one row: at
    // height 58 the line at 57.5 covers 57 to 58. The top separator at 0.5 covers the first row in
    // the same way.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(w, height() - 0.5));
    if (m_hasSeparatorAtTop)
        painter.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
}
