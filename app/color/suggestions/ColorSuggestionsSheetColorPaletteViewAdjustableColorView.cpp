/*
 * Draws one colour as a split tile and turns mouse clicks into edits of the shared adjustable
 * colour. Edits are written to the adjustable colour alone, and the tile repaints because it
 * observes that object, so changes made elsewhere show up the same way. A picker session uses two
 * channels through the Listener: the colour handle delivers the new value, which is copied into
 * the adjustable colour, while the picker's begin, change and end calls are passed to the
 * palette's listener. The tile must be initialised with its colour and palette after construction;
 * without a colour it paints black and ignores clicks.
 */
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteViewAdjustableColorView.h"

#include "app/color/ColorPickerDelegate.h"
#include "app/color/ColorPickerWidget.h"
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorHandleDelegate.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGeneratorAdjustableColor.h"
#include "platform/foundation/Bundle.h"

#include <QImage>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QString appText(const char* key)
{
    const auto bundle = platform::Bundle::named("app");
    // Without the bundle the key itself becomes the text, so the menu entries are not blank.
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string(key));
}

// The magic wand's mask: its opaque pixels are the wand. Loaded once.
const QImage& magicWandMask()
{
    // The static keeps the result of the first attempt, a failed one too: a null image is not
    // looked up again, and the tile then shows the pale rainbow without a wand.
    static const QImage mask = [] {
        const auto bundle = platform::Bundle::named("app");
        const std::string path = bundle ? bundle->pathForImageResource("ColorSuggestionsMagicWandMask", true) : std::string();
        QImage image(QString::fromStdString(path));
        return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    return mask;
}

// Red, yellow, green, blue and magenta across the rectangle at 135 degrees (in the tile's y-up
// sense: from the lower right to the upper left), each at the opacity.
QLinearGradient rainbow(const QRectF& rect, double opacity)
{
    QLinearGradient gradient(rect.bottomRight(), rect.topLeft());
    const QColor stops[] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 255)};
    for (int i = 0; i < 5; ++i) {
        QColor c = stops[i];
        c.setAlphaF(float(opacity));
        gradient.setColorAt(i / 4.0, c);
    }
    return gradient;
}

QColor opaque(const std::shared_ptr<MNColor>& color)
{
    return color ? MNQtColor::qColor(color->opaquePlatformColor()) : QColor(0, 0, 0);
}

} // namespace

// The tile's link to the colour handle and the picker, which hold their delegates weakly.
class ColorSuggestionsSheetColorPaletteViewAdjustableColorView::Listener : public MNColorHandleDelegate,
                                                                         public ColorPickerDelegate {
public:
    explicit Listener(ColorSuggestionsSheetColorPaletteViewAdjustableColorView* tile) : m_tile(tile) {}
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override
    {
        if (m_tile)
            m_tile->colorInColorHandleDidChange(handle);
    }
    void colorPickerWillBeginChangingColorHandle(ColorPickerView&) override
    {
        if (m_tile)
            m_tile->colorPickerWillBeginChangingColorHandle();
    }
    void colorPickerDidChangeColorHandle(ColorPickerView&) override
    {
        if (m_tile)
            m_tile->colorPickerDidChangeColorHandle();
    }
    void colorPickerDidEndChangingColorHandle(ColorPickerView&) override
    {
        if (m_tile)
            m_tile->colorPickerDidEndChangingColorHandle();
    }

private:
    QPointer<ColorSuggestionsSheetColorPaletteViewAdjustableColorView> m_tile;
};

ColorSuggestionsSheetColorPaletteViewAdjustableColorView::ColorSuggestionsSheetColorPaletteViewAdjustableColorView(QWidget* parent)
    : QWidget(parent), m_listener(std::make_shared<Listener>(this))
{
}

// The picker is held weakly, so this neither closes it nor keeps it alive; if it is still there,
// its handle stops reporting to this tile.
ColorSuggestionsSheetColorPaletteViewAdjustableColorView::~ColorSuggestionsSheetColorPaletteViewAdjustableColorView()
{
    // The observations and the picker's and handle's links end with the listener.
    if (auto picker = m_colorPickerWidget.lock())
        if (const auto& handle = picker->colorHandle())
            handle->setDelegate(nullptr);
    m_listener.reset();
}

// To be called once per tile: each call with a colour adds another set of observers, and none is
// removed here. The frame is a starting size which the palette's layout replaces.
void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::initWithFrameAndAdjustableColorAndColorSuggestionsSheetColorPaletteView(
    const QRect& frame, const std::shared_ptr<AdjustableColor>& color, ColorSuggestionsSheetColorPaletteView* paletteView)
{
    setGeometry(frame);
    m_paletteView = paletteView;
    m_adjustableColor = color;
    if (!m_adjustableColor)
        return;
    QPointer<ColorSuggestionsSheetColorPaletteViewAdjustableColorView> self(this);
    // Several key paths can fire for one edit; each raises the counter, while Qt merges the
    // update() calls into fewer paints.
    auto redraw = [self](const platform::ObservedChange&) {
        if (self) {
            ++self->m_changeRedraws;
            self->update();
        }
    };
    for (const char* keyPath : {"originalColor.colorHash", "adjustedColor.colorHash", "shouldRandomizeAdjustedColor"})
        m_adjustableColor->addObserver(m_listener, keyPath, platform::ObservingOptions::None, redraw);
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::setFadeInOpacity(double opacity)
{
    m_fadeInOpacity = opacity;
    update();
}

// --- Drawing ------------------------------------------------------------------------------------

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before save(), so the restore() below leaves it in place and the rim fades along with
    // the halves.
    painter.setOpacity(std::clamp(m_fadeInOpacity, 0.0, 1.0));
    const QRectF B = QRectF(rect());
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(B, 5, 5);
    painter.setClipPath(clip);
    const QRectF left(B.x(), B.y(), B.width() / 2, B.height());
    const QRectF right(B.x() + B.width() / 2, B.y(), B.width() / 2, B.height());
    const auto& color = m_adjustableColor;
    painter.fillRect(left, opaque(color ? color->originalColor() : nullptr));
    if (color && color->shouldRandomizeAdjustedColor()) {
        painter.fillRect(right, rainbow(right, 0.25));
        const QImage& mask = magicWandMask();
        if (!mask.isNull()) {
            // The wand fitted into the right half, inset by 4, on whole points.
            const platform::Rect inset(right.x() + 4, right.y() + 4, std::max(0.0, right.width() - 8),
                                       std::max(0.0, right.height() - 8));
            platform::Rect fitted = HVGeometryHelper::fittedRectInBoundsSize(inset, platform::Size(mask.width(), mask.height()));
            const QRect wand = QRectF(fitted.origin.x, fitted.origin.y, fitted.size.width, fitted.size.height).toAlignedRect();
            if (!wand.isEmpty()) {
                const double ratio = devicePixelRatioF();
                // The wand is composed in an image of its own, because the masking below would
                // also erase what the tile has already painted. A 42 by 42 wand at ratio 2 gets 84
                // by 84 pixels, and setDevicePixelRatio() lets the drawing stay in points.
                QImage painted(wand.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                painted.setDevicePixelRatio(ratio);
                painted.fill(Qt::transparent);
                QPainter wandPainter(&painted);
                wandPainter.setRenderHint(QPainter::SmoothPixmapTransform);
                // The gradient spans the whole right half, shifted into the image's coordinates,
                // so the wand's colours line up with the pale rainbow behind it. With the half
                // starting at x = 50 and the wand at x = 54, it starts at x = -4.
                wandPainter.fillRect(QRectF(QPointF(0, 0), QSizeF(wand.size())),
                                     rainbow(right.translated(-wand.topLeft()), 1.0));
                // Keeps the rainbow just where the mask has opacity, scaled by the mask's alpha.
                // It has to follow the fill, since it works on what is already there.
                wandPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                wandPainter.drawImage(QRectF(QPointF(0, 0), QSizeF(wand.size())), mask);
                wandPainter.end();
                painter.drawImage(QRectF(wand), painted);
            }
        }
    } else {
        // Falls back from the adjusted colour to the original, then to black, so an unadjusted
        // colour shows two equal halves.
        painter.fillRect(right, opaque(color ? (color->adjustedColor() ? color->adjustedColor() : color->originalColor()) : nullptr));
    }
    painter.restore();
    QPainterPath rim;
    // Half a point inwards, so that the 1 wide pen stays within the tile.
    rim.addRoundedRect(B.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setPen(QPen(QColor(255, 255, 255, int(std::lround(0.3 * 255))), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rim);
}

// --- Events -------------------------------------------------------------------------------------

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        randomizeColor();
        event->accept();
        return;
    }
    // Taken so that the release comes here.
    event->accept();
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the tile cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !m_adjustableColor)
        return;
    // originalRandomizedColor() serves as the sign that the colour was randomised before; without
    // it the menu's first entry would merely put the design's colour back.
    if (m_adjustableColor->shouldRandomizeAdjustedColor() || !m_adjustableColor->originalRandomizedColor()) {
        showColorPicker();
        return;
    }
    // A menu left from an earlier click goes first. The pointer is null if that menu was already
    // deleted on close, and deleting null does nothing.
    delete m_contextMenu.data();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* randomize =
        menu->addAction(appText("_ColorSuggestionsSheetColorPaletteViewAdjustableColorView_RandomizeColorMenuItem"));
    randomize->setObjectName("randomizeColor:");
    menu->addSeparator();
    QAction* choose =
        menu->addAction(appText("_ColorSuggestionsSheetColorPaletteViewAdjustableColorView_ChooseDifferentColorMenuItem"));
    choose->setObjectName("chooseDifferentColor:");
    QPointer<ColorSuggestionsSheetColorPaletteViewAdjustableColorView> self(this);
    QObject::connect(randomize, &QAction::triggered, this, [self] {
        if (self)
            self->randomizeColor();
    });
    QObject::connect(choose, &QAction::triggered, this, [self] {
        if (self)
            self->chooseDifferentColor();
    });
    m_contextMenu = menu;
    menu->popup(event->globalPosition().toPoint());
}

// --- Actions ------------------------------------------------------------------------------------

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::randomizeColor()
{
    const auto& color = m_adjustableColor;
    if (!color)
        return;
    // With a randomised colour on record, raising the flag is enough. Otherwise the original's
    // components are written as the adjusted colour, which undoes an earlier pick; the random flag
    // is not touched on that second path.
    if (color->originalRandomizedColor()) {
        color->setShouldRandomizeAdjustedColor(true);
        return;
    }
    if (const auto& original = color->originalColor())
        color->setAdjustedAndSimilarColorRAndGAndBAndA(float(original->r()), float(original->g()), float(original->b()),
                                                       float(original->a()));
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::chooseDifferentColor()
{
    // Opening the picker alone changes nothing: a random colour stays random until the picker
    // edits its handle.
    showColorPicker();
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::showColorPicker()
{
    if (!m_adjustableColor)
        return;
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    // A free handle: the picker edits a colour of its own, which this tile passes on.
    auto handle = MNColorHandle::create(nullptr, nullptr);
    const auto& shown = m_adjustableColor->adjustedColor() ? m_adjustableColor->adjustedColor() : m_adjustableColor->originalColor();
    // The picker gets a copy, so its edits do not reach the design's colour object directly. With
    // neither colour present it starts from a newly created one.
    handle->setColor(shown ? platform::copyAs<MNColor>(shown) : MNColor::create(nullptr));
    auto picker = std::make_shared<ColorPickerWidget>();
    picker->initWithColorHandleAndColorsContainerAndDelegate(handle, nullptr, m_listener);
    m_colorPickerWidget = picker;
    picker->showAttachedToViewWithSizeAndPreferredEdge(this, QSize(), BaseFloatingWidget::MinYEdge);
    // Set last: the starting colour given to the handle above is not an edit, and reporting it
    // would clear the random flag as soon as the picker opens.
    handle->setDelegate(m_listener);
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle)
{
    if (!m_adjustableColor || !handle || !handle->color())
        return;
    const auto& color = handle->color();
    // Cleared because paintEvent() would otherwise go on showing the rainbow instead of the colour
    // picked.
    m_adjustableColor->setShouldRandomizeAdjustedColor(false);
    m_adjustableColor->setAdjustedAndSimilarColorRAndGAndBAndA(float(color->r()), float(color->g()), float(color->b()),
                                                               float(color->a()));
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::colorPickerWillBeginChangingColorHandle()
{
    // The call is dropped when there is no palette or its sheet has been cleared; the same test
    // guards the two methods below.
    if (m_paletteView && m_paletteView->colorSuggestionsSheet())
        m_paletteView->colorSuggestionsSheet()->paletteViewWillBeginChangingColor(*m_paletteView);
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::colorPickerDidChangeColorHandle()
{
    if (m_paletteView && m_paletteView->colorSuggestionsSheet())
        m_paletteView->colorSuggestionsSheet()->paletteViewChangedColor(*m_paletteView);
}

void ColorSuggestionsSheetColorPaletteViewAdjustableColorView::colorPickerDidEndChangingColorHandle()
{
    if (m_paletteView && m_paletteView->colorSuggestionsSheet())
        m_paletteView->colorSuggestionsSheet()->paletteViewDidEndChangingColor(*m_paletteView);
}
