/*
 * Renders a preview image for one suggestion, paints it with its hover decorations and turns mouse
 * releases into delegate calls. The init method builds the compositor, a later render pass fills
 * m_cachedImage, and painting scales whatever image is there into the preview area. That image is
 * shared between the render job and the painting thread, so it is touched only under m_drawLock.
 * Layout is worked out in y-up coordinates and flipped just before painting, while mouse points
 * are flipped the other way before hit testing. Rendering does not request a repaint, so the
 * caller has to.
 */
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView.h"

#include "app/color/ColorIndicatorPainter.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewDelegate.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/canvas/qt/MNQtGeometry.h"
#include "core/compositor/MNCompositor.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestion.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>

namespace {

// Both the width measurement and the drawing of the button use this text, so they agree. Without
// the bundle the key itself is the text.
QString createDocumentButtonText()
{
    const auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(
        bundle ? bundle->localizedStringForKey("_ColorSuggestionsSheetSuggestionsCollectionView_CreateNewDocumentButton", "")
               : std::string("_ColorSuggestionsSheetSuggestionsCollectionView_CreateNewDocumentButton"));
}

// A pixel size keeps measured and drawn text alike. The fraction is cut off.
QFont systemFontOfSize(double size)
{
    QFont font;
    font.setPixelSize(int(size));
    return font;
}

// Black at 40 % opacity: 0.4 * 255 gives an alpha of 102.
const QColor kShade(0, 0, 0, int(std::lround(0.4 * 255)));

} // namespace

ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView(
    QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not keep the hover state current.
    setMouseTracking(true);
}

ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::~ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView()
{
    teardown();
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::initWithFrameAndSuggestionAndCollectionView(
    const QRect& frame, const std::shared_ptr<MNObjectsContainerColorDesignSuggestion>& suggestion,
    ColorSuggestionsSheetSuggestionsCollectionView* collectionView)
{
    setGeometry(frame);
    m_collectionView = collectionView;
    m_suggestion = suggestion;
    // Read here so that a render before the first show already has a scale.
    updateBackingScaleFactor();
    // Without a suggestion or canvas no compositor is made, and the render method returns early.
    if (m_suggestion && m_suggestion->objectsContainer()) {
        // Renders only when asked to: the grid decides when a pass runs.
        m_suggestionCompositor = MNCompositor::create(m_suggestion->objectsContainer(), nullptr, 0);
        m_suggestionCompositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
        m_suggestionCompositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    }
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::teardown()
{
    if (m_suggestionCompositor) {
        // m_drawLock guards the image, not the compositor, so no render job of this tile may be
        // running at this point.
        m_suggestionCompositor->teardown();
        m_suggestionCompositor.reset();
    }
    {
        std::lock_guard<std::mutex> lock(m_drawLock);
        m_cachedImage = QImage();
    }
    // With no grid, a late mouse release is ignored. The suggestion stays, so the height
    // calculation still works.
    m_collectionView = nullptr;
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::updateBackingScaleFactor()
{
    const double ratio = devicePixelRatioF();
    // A ratio of zero would make the render scale zero and the pass would be skipped, hence the
    // fallback to 1.
    m_backingScaleFactor = ratio > 0 ? float(ratio) : 1.0f;
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateBackingScaleFactor();
    // The tile may appear under a resting cursor, so the hover state is set here and not left to
    // the next mouse event.
    setMouseIsInside(rect().contains(mapFromGlobal(QCursor::pos())) && underMouse());
}

// --- Geometry -----------------------------------------------------------------------------------

platform::Rect ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::rectForPreviewImage() const
{
    // A tile narrower than both margins gets an empty preview, not a negative one: a width of 20
    // gives 20 - 24 = -4, clamped to 0.
    const double w = width(), h = height();
    return platform::Rect(kPreviewMargin, kPreviewMargin, std::max(0.0, w - 2 * kPreviewMargin),
                          std::max(0.0, h - 2 * kPreviewMargin));
}

platform::Rect ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::rectForCreateDocumentButton() const
{
    const platform::Rect p = rectForPreviewImage();
    const double t = QFontMetricsF(systemFontOfSize(kButtonFontSize)).horizontalAdvance(createDocumentButtonText());
    // In y-up coordinates this is measured from the preview's top edge: 28 down, less the button's
    // height of 20, leaves a gap of 8 above it.
    const double top = p.origin.y + p.size.height - 28;
    if (t + 12 > p.size.width - 12)
        return platform::Rect(p.origin.x + 6, top, p.size.width - 16, 20);
    // Right-aligned, 6 in from the preview's edge. In a tile 400 wide the preview spans 12 to 388,
    // so a text 120 wide gives a button 132 wide from 250 to 382.
    return platform::Rect(p.origin.x + p.size.width - 6 - (t + 12), top, t + 12, 20);
}

std::int64_t ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::requiredHeightForWidth(std::int64_t width) const
{
    const auto& canvas = m_suggestion ? m_suggestion->objectsContainer() : nullptr;
    const double cw = canvas ? canvas->width() : 0, ch = canvas ? canvas->height() : 0;
    // A canvas without a size has no aspect ratio to keep: the tile is square.
    if (!(cw > 0) || !(ch > 0))
        return std::max<std::int64_t>(0, width);
    // 24 is the margin on both sides; it comes off before scaling and goes back on afterwards, so
    // the preview itself keeps the ratio. For width 400 and a canvas of 800 x 600: inner 376,
    // preview height 282, tile height 306. Fractions are cut off.
    const float inner = float(width - 24);
    return std::max<std::int64_t>(0, std::int64_t(ch * double(inner) / cw + 24));
}

QRectF ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::widgetRectForRect(const platform::Rect& rect) const
{
    // The flip uses the current height, so convert a rectangle when it is needed and do not keep
    // the result across a resize.
    return MNQtGeometry::flipRect(rect, height());
}

platform::Point ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::pointForWidgetPoint(const QPointF& point) const
{
    return MNQtGeometry::flipPoint(point, height());
}

// Each colour takes a cell 32 wide. The result can be shorter than count, and entry i belongs to
// colour i. With a preview at x 0, 120 wide, the row runs from 4 to 116; five colours start at 4
// and stop after three swatches, at 6, 38 and 70, because a fourth cell would end at 132.
std::vector<platform::Rect> ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::colorSwatchRectsInPreviewRectForColorCount(
    const platform::Rect& preview, std::size_t count)
{
    std::vector<platform::Rect> swatches;
    if (count == 0)
        return swatches;
    const platform::Rect row(preview.origin.x + 4, preview.origin.y + 4, preview.size.width - 8, 32 - 8);
    // Centred when they all fit, from the row's start otherwise.
    double x = std::max(row.origin.x, std::trunc(row.origin.x + row.size.width / 2 - 16 * double(count)));
    for (std::size_t i = 0; i < count; ++i) {
        // The swatch is 28 wide with 2 free on either side of its cell.
        swatches.emplace_back(x + 2, row.origin.y, 28, row.size.height);
        // The first swatch is always drawn; then only those that fit.
        if (x + 64 > row.origin.x + row.size.width)
            break;
        x += 32;
    }
    return swatches;
}

// --- Rendering ----------------------------------------------------------------------------------

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::renderAndCacheImageWithResolutionFactorWithRectForPreviewImage(
    float factor, const platform::Rect& rect)
{
    if (!m_suggestionCompositor || !m_suggestion || !m_suggestion->objectsContainer())
        return;
    const auto& canvas = m_suggestion->objectsContainer();
    // Canvas units to device pixels, taken from the width alone. Factor 1, a preview 376 wide, a
    // backing scale of 2 and a canvas 800 wide give 0.94, so an image about 752 pixels wide. A
    // canvas of zero width gives infinity or NaN, which the next test rejects.
    const double scale = double(factor) * rect.size.width * double(m_backingScaleFactor) / canvas->width();
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    m_suggestionCompositor->setContentsScale(scale);
    // Automatic rebuilds are off, so the rebuild asked for here is what brings changed colours
    // into the preview.
    auto descriptor =
        m_suggestionCompositor
            ->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                std::nullopt, platform::Rect(0, 0, 0, 0), true, canvas->backgroundColor(), scale);
    // The image is taken before the descriptor is torn down. If compositing fails, a null image
    // replaces the old preview and painting leaves it out.
    QImage image = descriptor ? MNQtColor::qImage(descriptor->createCGImageRef()) : QImage();
    if (descriptor)
        descriptor->teardown();
    ++m_renderCount;
    // Locked only for the swap, so painting never waits for a whole render.
    std::lock_guard<std::mutex> lock(m_drawLock);
    m_cachedImage = std::move(image);
}

QImage ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::cachedImage() const
{
    std::lock_guard<std::mutex> lock(m_drawLock);
    // QImage shares its pixels implicitly, so the copy is cheap and stays valid when a later
    // render replaces the member.
    return m_cachedImage;
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::setPopInScale(double scale)
{
    // Affects painting only; the tile's geometry and click areas keep their full size.
    m_popInScale = scale;
    update();
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::setPopInOpacity(double opacity)
{
    m_popInOpacity = opacity;
    update();
}

// --- Drawing ------------------------------------------------------------------------------------

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_popInScale != 1.0) {
        // Grows from its centre.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(m_popInScale, m_popInScale);
        painter.translate(-width() / 2.0, -height() / 2.0);
    }
    painter.setOpacity(std::clamp(m_popInOpacity, 0.0, 1.0));

    // Starts as the whole preview area and shrinks to the image actually shown, so the frame, band
    // and swatches below follow the image.
    platform::Rect R = rectForPreviewImage();
    {
        std::lock_guard<std::mutex> lock(m_drawLock);
        if (!m_cachedImage.isNull()) {
            platform::Rect shown = HVGeometryHelper::scaledRectInBoundsSize(
                R, platform::Size(m_cachedImage.width(), m_cachedImage.height()));
            shown.origin.x = std::floor(shown.origin.x);
            shown.origin.y = std::floor(shown.origin.y);
            const double opacity = painter.opacity();
            // Dimmed tiles draw the image at a fifth of the current opacity: halfway through a
            // fade, 0.5 becomes 0.1.
            painter.setOpacity(opacity * (1.0 - 0.8 * (m_liveUpdatesDisabled ? 1.0 : 0.0)));
            painter.drawImage(widgetRectForRect(shown), m_cachedImage);
            // Restored so that the hover decorations are not dimmed with the image.
            painter.setOpacity(opacity);
            R = shown;
        }
    }
    if (!m_mouseIsInside)
        return;

    // The frame around the preview.
    painter.setPen(QPen(QColor(255, 255, 255, int(std::lround(0.6 * 255))), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widgetRectForRect(platform::Rect(R.origin.x - 2.5, R.origin.y - 2.5, R.size.width + 5, R.size.height + 5)));

    // The band along the bottom of the preview with the label and the colours.
    const bool hasLabel = m_suggestion && m_suggestion->label() && !m_suggestion->label()->empty();
    // 32 for the swatch row, plus 24 for the label above it when there is one.
    const double H = hasLabel ? 56 : 32;
    painter.fillRect(widgetRectForRect(platform::Rect(R.origin.x, R.origin.y, R.size.width, H)), kShade);
    if (hasLabel) {
        // With a band of 56 the label covers 36 to 52 above the preview's bottom, clear of the
        // swatches at 4 to 28.
        const platform::Rect labelRect(R.origin.x + 10, R.origin.y + H - 24 + 4, std::max(0.0, R.size.width - 20), 16);
        const QFont font = systemFontOfSize(kLabelFontSize);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QRectF box = widgetRectForRect(labelRect);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(QString::fromStdString(*m_suggestion->label()), Qt::ElideMiddle,
                                                        box.width()));
    }
    if (m_suggestion && !m_suggestion->adjustableColors().empty()) {
        const auto& colors = m_suggestion->adjustableColors();
        // Loop over the swatches, not the colours: colours that do not fit have no rectangle.
        const auto swatches = colorSwatchRectsInPreviewRectForColorCount(R, colors.size());
        for (std::size_t i = 0; i < swatches.size(); ++i)
            ColorIndicatorPainter::draw(painter, widgetRectForRect(swatches[i]), colors[i] ? colors[i]->adjustedColor() : nullptr,
                                        true, false);
    }
    // The create-document button.
    const platform::Rect button = rectForCreateDocumentButton();
    // Placed by the same method that mouseReleaseEvent tests against, so the drawn button and its
    // click area match.
    QPainterPath path;
    path.addRoundedRect(widgetRectForRect(button), 6, 6);
    painter.fillPath(path, kShade);
    const QFont font = systemFontOfSize(kButtonFontSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF textBox = widgetRectForRect(platform::Rect(button.origin.x, button.origin.y + 3, button.size.width,
                                                            std::max(0.0, button.size.height - 6)));
    painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(createDocumentButtonText(), Qt::ElideMiddle, textBox.width()));
}

// --- Events -------------------------------------------------------------------------------------

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::mousePressEvent(QMouseEvent* event)
{
    // Taken so that the release comes here.
    event->accept();
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons do nothing, nor does a tile that has been torn down.
    if (event->button() != Qt::LeftButton || !m_collectionView)
        return;
    const platform::Point p = pointForWidgetPoint(event->position());
    auto* delegate = m_collectionView->delegate();
    if (!delegate)
        return;
    const platform::Rect button = rectForCreateDocumentButton();
    const auto inside = [](const platform::Rect& r, platform::Point q) {
        return q.x >= r.origin.x && q.x <= r.origin.x + r.size.width && q.y >= r.origin.y && q.y <= r.origin.y + r.size.height;
    };
    // The grid may rebuild (and drop this tile) from inside the delegate: nothing of the tile is
    // used after the call.
    auto* grid = m_collectionView;
    // The button lies within the tile, so it has to be tested first. A release outside the tile
    // matches neither case and cancels the click.
    if (inside(button, p))
        delegate->suggestionsCollectionViewWantsNewDocumentForSuggestionView(*grid, *this);
    else if (inside(platform::Rect(0, 0, width(), height()), p))
        delegate->suggestionsCollectionViewDidClickOnSuggestionView(*grid, *this);
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, Qt keeps sending moves here even from outside the tile, so the
    // position is tested and not assumed to be inside.
    setMouseIsInside(rect().contains(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::enterEvent(QEnterEvent* event)
{
    setMouseIsInside(true);
    QWidget::enterEvent(event);
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::leaveEvent(QEvent* event)
{
    setMouseIsInside(false);
    QWidget::leaveEvent(event);
}

void ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView::setMouseIsInside(bool inside)
{
    // Moves arrive constantly; only a real change should cost a repaint.
    if (inside == m_mouseIsInside)
        return;
    m_mouseIsInside = inside;
    update();
}
