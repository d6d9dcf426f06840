/*
 * Lays out and runs the content of the start-up window's sections. A section view scrolls a column
 * of sub-section views, each of which places its tiles in a grid of 170 x 130 cells; a tile paints
 * its entry's thumbnail and handles hover, press, opening and the context menu. Layout runs from
 * the top down: the section settles the width, asks each sub-section for its height at that width
 * and then has it place its tiles. Thumbnails come back through the callback given to
 * startQueryingImages, after which the tiles fetch them from their entries. The typography section
 * instead hosts one main view and turns a chosen result into a new document.
 */
#include "app/shell/startup/StartupWindowControllerSectionViews.h"

#include "app/inspector/ApplicationDocuments.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

QColor qColor(const platform::Color& color, double alphaFactor = 1.0)
{
    if (color.space == platform::ColorSpace::Gray)
        return QColor::fromRgbF(float(color.components[0]), float(color.components[0]), float(color.components[0]),
                                float(color.alpha() * alphaFactor));
    return QColor::fromRgbF(float(color.components[0]), float(color.components[1]), float(color.components[2]),
                            float(color.alpha() * alphaFactor));
}

} // namespace

// --- Tile

StartupWindowControllerSectionDocumentView::StartupWindowControllerSectionDocumentView(StartupDocumentPointer document,
                                                                                     QWidget* parent)
    : QWidget(parent), m_document(std::move(document))
{
    // Without tracking, Qt sends move events only while a button is held, and the hover effect
    // would not start.
    setMouseTracking(true);
    updateLayersWithOrderInAnimation(false);
}

// Centres the thumbnail in the tile and shrinks it if needed, but does not enlarge it. A 170 x 130
// tile leaves 154 x 114 inside its margins, or 154 x 96 above a caption; a picture of 200 x 100
// points then becomes 154 x 77. The result also serves as the hit area for the mouse.
QRect StartupWindowControllerSectionDocumentView::rectForImage() const
{
    if (m_shown.isNull())
        return {};
    QRectF inset = QRectF(rect()).adjusted(8, 8, -8, -8);
    if (!m_document->caption().isEmpty())
        inset.setBottom(inset.bottom() - StartupWindowControllerSectionBaseDocument::kCaptionHeight);
    QSizeF size = m_shown.deviceIndependentSize();
    if (size.width() > inset.width() || size.height() > inset.height())
        size = size.scaled(inset.size(), Qt::KeepAspectRatio);
    const QRectF fitted(inset.center().x() - size.width() / 2, inset.center().y() - size.height() / 2, size.width(),
                        size.height());
    // Rounding outwards to whole pixels can add a pixel, so the result is cut to the tile. No
    // point with a negative coordinate is ever inside it, which leaveEvent relies on.
    return fitted.toAlignedRect().intersected(rect());
}

void StartupWindowControllerSectionDocumentView::updateLayersWithOrderInAnimation(bool animate)
{
    const QImage thumbnail = m_document->thumbnailImage();
    if (thumbnail.isNull()) {
        m_shown = {};
        // With no picture there is nothing to hover over; clearing the flag lets the next
        // thumbnail grow again when the mouse moves onto it.
        m_mouseIsInsideImageRect = false;
        update();
        return;
    }
    // Copies of one QImage share a cache key, so an unchanged thumbnail ends here.
    // thumbnailsChanged calls this on tiles whose picture is not new, and they must not replay the
    // entrance.
    if (thumbnail.cacheKey() == m_shown.cacheKey())
        return;
    m_shown = thumbnail;
    if (animate) {
        auto* scale = new QVariantAnimation(this);
        scale->setStartValue(0.85);
        scale->setEndValue(1.0);
        scale->setDuration(400);
        scale->setEasingCurve(QEasingCurve::OutCubic);
        connect(scale, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { m_scale = v.toDouble(); update(); });
        auto* opacity = new QVariantAnimation(this);
        opacity->setStartValue(0.0);
        opacity->setEndValue(1.0);
        opacity->setDuration(300);
        connect(opacity, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { m_opacity = v.toDouble(); update(); });
        // The scale animation is remembered so that a hover or press can stop it and take over;
        // the fade just runs to its end.
        m_scaleAnimation = scale;
        scale->start(QAbstractAnimation::DeleteWhenStopped);
        opacity->start(QAbstractAnimation::DeleteWhenStopped);
    }
    update();
}

QRect StartupWindowControllerSectionDocumentView::captionRect() const
{
    if (m_document->caption().isEmpty())
        return {};
    const int h = StartupWindowControllerSectionBaseDocument::kCaptionHeight;
    // In a tile 130 high this is a strip from y 106 to 122, right below the area that rectForImage
    // leaves for the picture.
    return QRect(4, height() - 8 - h + 2, width() - 8, h - 2);
}

QString StartupWindowControllerSectionDocumentView::shownCaption() const
{
    // Cutting in the middle keeps both ends of a long name, where similar file names often differ.
    return QFontMetrics(captionFont()).elidedText(m_document->caption(), Qt::ElideMiddle, captionRect().width());
}

QFont StartupWindowControllerSectionDocumentView::captionFont() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    return font;
}

void StartupWindowControllerSectionDocumentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const QRect caption = captionRect(); !caption.isEmpty()) {
        // Also for a file that gives no picture: the name says which file it is.
        painter.setFont(captionFont());
        painter.setPen(qColor(MNAppearanceHelper::sharedAppearanceHelper()->opaqueLabelColor()));
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignBottom, shownCaption());
    }
    const QRect image = rectForImage();
    if (image.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set after the caption is drawn, so the name stays still and fully opaque while the picture
    // fades and scales.
    painter.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre and back makes the scale grow around the tile's middle. With
    // the centre at x 85 and a scale of 1.1, a left edge at 8 moves to 0.3 and still lies within
    // the tile.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(image), 6, 6);
    if (m_document->thumbnailImageShouldHaveShadow()) {
        // Imitates a soft shadow with six faint outlines laid over each other, from 6 points
        // larger down to 1, all shifted 2 points down. Close to the picture all six add up to
        // about 21 percent black, and at the rim just one is left.
        for (int i = 6; i >= 1; --i) {
            QPainterPath blur;
            blur.addRoundedRect(QRectF(image).adjusted(-i, -i + 2, i, i + 2), 6 + i, 6 + i);
            painter.fillPath(blur, QColor(0, 0, 0, 10));
        }
    }
    // The saved state confines the rounded clip to the picture. The scale was set before it and
    // stays in force, so the progress mark moves with the picture.
    painter.save();
    painter.setClipPath(rounded);
    painter.drawImage(QRectF(image), m_shown);
    painter.restore();
    if (m_progressShown) {
        const QRectF spinner(QRectF(image).center() - QPointF(12, 12), QSizeF(24, 24));
        painter.setPen(QPen(qColor(MNAppearanceHelper::sharedAppearanceHelper()->accentColor()), 3));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the arc
        // starts at twelve and runs 270 degrees, leaving the upper right quarter open.
        painter.drawArc(spinner.adjusted(2, 2, -2, -2), 90 * 16, 270 * 16);
    }
}

// Starts from the present scale, not from a fixed value, so a change of direction halfway does not
// jump. The running animation is stopped first, or two would write m_scale in turn.
void StartupWindowControllerSectionDocumentView::animateScale(double to, int milliseconds)
{
    if (m_scaleAnimation)
        m_scaleAnimation->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_scale);
    animation->setEndValue(to);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { m_scale = v.toDouble(); update(); });
    m_scaleAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void StartupWindowControllerSectionDocumentView::checkMouseInsideImageRect(QPoint position)
{
    // The visible region leaves out what is scrolled out of sight, so a picture that is partly
    // hidden reacts only where it can be seen.
    const QRect area = visibleRegion().boundingRect().intersected(rectForImage());
    const bool inside = !area.isEmpty() && area.contains(position);
    // While the button is down the hover state is still tracked but starts no animation, so the
    // pressed look lasts until the release.
    if (inside && !m_mouseIsInsideImageRect && !m_mouseDownInside)
        animateScale(1.1, 1000);
    else if (!inside && m_mouseIsInsideImageRect && !m_mouseDownInside)
        animateScale(1.0, 250);
    m_mouseIsInsideImageRect = inside;
}

void StartupWindowControllerSectionDocumentView::mouseMoveEvent(QMouseEvent* event)
{
    checkMouseInsideImageRect(event->position().toPoint());
}

void StartupWindowControllerSectionDocumentView::leaveEvent(QEvent*)
{
    // This point lies outside any image rectangle, so leaving the tile takes the same path as
    // moving off the picture.
    checkMouseInsideImageRect(QPoint(-1, -1));
}

void StartupWindowControllerSectionDocumentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rectForImage().contains(event->position().toPoint()))
        return;
    m_mouseDownInside = true;
    animateScale(0.95, 175);
}

void StartupWindowControllerSectionDocumentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_mouseDownInside)
        return;
    m_mouseDownInside = false;
    // Letting go outside the picture cancels the click: the tile returns to full size and nothing
    // opens.
    if (!rectForImage().contains(event->position().toPoint())) {
        animateScale(1.0, 300);
        return;
    }
    m_progressShown = true;
    update();
    // Opening can finish after a rebuild has deleted this tile, so the completion holds a guarded
    // pointer and does nothing once the tile is gone.
    QPointer<StartupWindowControllerSectionDocumentView> self(this);
    m_document->openWithCompletionHandler([self] {
        if (!self)
            return;
        self->m_progressShown = false;
        // The repaints of this animation also take the progress mark off the screen.
        self->animateScale(1.0, 300);
    });
}

void StartupWindowControllerSectionDocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for by keyboard is ignored, since it does not point at a place on the tile.
    if (event->reason() != QContextMenuEvent::Mouse)
        return;
    if (QMenu* menu = m_document->contextualMenu(this)) {
        // popup() returns at once, so the menu has to delete itself on closing; otherwise each
        // click would leave one more menu on the tile until the tile dies.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
}

// --- Sub-section

StartupWindowControllerSubSectionView::StartupWindowControllerSubSectionView(
    std::shared_ptr<StartupWindowControllerSubSection> subSection, QWidget* parent)
    : QWidget(parent), m_subSection(std::move(subSection))
{
}

int StartupWindowControllerSubSectionView::columnsForWidth(int width)
{
    // At least one column: a view narrower than one tile and its margins still shows its
    // tiles, one per row, instead of dividing by zero.
    const float available = float(width) - 64.0f;
    // A width of 800 leaves 736, which holds 4 columns. A width of 50 gives a negative number, and
    // the lower bound turns it into 1.
    return std::max(1, int(std::floor(available / 170.0f)));
}

int StartupWindowControllerSubSectionView::leftMarginForWidth(int width)
{
    // Centres the grid: 4 columns in 800 leave 60 on each side. Whenever the columns fit, the 64
    // points held back above keep this at 32 or more, clear of the title that ends at x 30. In a
    // view narrower than one tile the margin is negative.
    return int((width - columnsForWidth(width) * 170) * 0.5);
}

int StartupWindowControllerSubSectionView::requiredHeightForWidth(int width, std::size_t tileCount)
{
    if (tileCount == 0)
        return 0;
    const std::size_t columns = std::size_t(columnsForWidth(width));
    // Rounds up to whole rows: 9 tiles in 4 columns make (9 + 3) / 4 = 3 rows, 390 points high.
    return int(130 * ((tileCount + columns - 1) / columns));
}

// Matches tiles to the entries now listed, in their order. A tile whose entry remains is reused
// and keeps its picture and hover state. New tiles have no place yet, so alignSubviews has to
// follow, as the section's rebuild does.
void StartupWindowControllerSubSectionView::buildSubviews()
{
    std::vector<StartupWindowControllerSectionDocumentView*> ordered;
    for (const auto& document : m_subSection->documents()) {
        auto it = std::find_if(m_documentViews.begin(), m_documentViews.end(),
                               [&](auto* view) { return view->document() == document; });
        if (it != m_documentViews.end()) {
            ordered.push_back(*it);
            // Taking the match out of the old list leaves just the unused tiles there for
            // deletion, and an entry listed twice gets a second tile.
            m_documentViews.erase(it);
        } else {
            auto* view = new StartupWindowControllerSectionDocumentView(document, this);
            view->show();
            ordered.push_back(view);
        }
    }
    // What is left belongs to entries that have gone.
    for (auto* view : m_documentViews)
        delete view;
    m_documentViews = std::move(ordered);
}

void StartupWindowControllerSubSectionView::alignSubviews()
{
    const int columns = columnsForWidth(width());
    const int margin = leftMarginForWidth(width());
    for (std::size_t i = 0; i < m_documentViews.size(); ++i) {
        // Fills row by row: in 4 columns, index 5 is column 1 of row 1, which at a width of 800
        // puts it at x 230, y 130.
        const int column = int(i % std::size_t(columns));
        const int row = int(i / std::size_t(columns));
        m_documentViews[i]->setGeometry(margin + column * 170, row * 130, 170, 130);
    }
    update();
}

void StartupWindowControllerSubSectionView::paintEvent(QPaintEvent*)
{
    // A group without tiles has height 0 and therefore shows no title.
    if (m_subSection->title().isEmpty() || height() <= 20)
        return;
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(qColor(MNAppearanceHelper::sharedAppearanceHelper()->vibrantLabelColor(), 0.3));
    // One title per group, reading upwards in the 20-point column at x 10 and centred on the
    // group's rows, so a group of many rows still reads as one group.
    const int band = std::max(130, height());
    const QString text = QFontMetrics(font).elidedText(m_subSection->title(), Qt::ElideMiddle, band);
    // With the origin at the lower end and a turn of -90 degrees, the text's x axis points up, so
    // the rectangle drawn below covers x 10 to 30 over the whole band.
    painter.translate(10, band);
    painter.rotate(-90);
    painter.drawText(QRectF(0, 0, band, 20), Qt::AlignCenter, text);
}

// --- Section

namespace {

// The scrolled content, which holds the sub-section views and writes the placeholder text when the
// section has no entries.
class SectionDocumentView : public QWidget {
public:
    SectionDocumentView(StartupWindowControllerSectionContainerView* section, QWidget* parent)
        : QWidget(parent), m_section(section) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_section->showsPlaceholder())
            return;
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(qColor(MNAppearanceHelper::sharedAppearanceHelper()->opaqueLabelColor(), 0.5));
        // Measured on the section, not on this widget, whose size follows the content, so the text
        // is centred in the section's full area.
        const int H = m_section->height();
        const int W = m_section->width();
        painter.drawText(QRectF(64, H * 0.5 - 32, W - 128, 64), Qt::AlignCenter | Qt::TextWordWrap,
                         m_section->section()->noDocumentsPlaceholderString());
    }

private:
    StartupWindowControllerSectionContainerView* m_section;
};

} // namespace

StartupWindowControllerSectionContainerView::StartupWindowControllerSectionContainerView(
    std::shared_ptr<StartupWindowControllerSection> section, QWidget* parent)
    : StartupWindowControllerBaseSectionContainerView(parent), m_section(std::move(section))
{
}

bool StartupWindowControllerSectionContainerView::showsPlaceholder() const
{
    return !m_section->noDocumentsPlaceholderString().isEmpty() && !m_section->hasDocuments();
}

void StartupWindowControllerSectionContainerView::buildViews()
{
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName("sectionScrollView");
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // alignSubviews sizes the content itself; a resizable scroll area would override that.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_documentView = new SectionDocumentView(this, nullptr);
    m_documentView->setAutoFillBackground(false);
    // The content view was made without a parent; the scroll area takes ownership of it here.
    m_scrollView->setWidget(m_documentView);
    m_scrollView->setGeometry(0, 0, width(), std::max(0, height() - kBottomInset));
    rebuildSubviews();
    m_scrollView->verticalScrollBar()->setValue(0);
}

void StartupWindowControllerSectionContainerView::rebuildSubviews()
{
    std::vector<StartupWindowControllerSubSectionView*> views;
    for (const auto& subSection : m_section->subSections()) {
        auto it = std::find_if(m_subSectionViews.begin(), m_subSectionViews.end(),
                               [&](auto* view) { return view->subSection() == subSection; });
        StartupWindowControllerSubSectionView* view = nullptr;
        // A sub-section that is still listed keeps its view and so its tiles, which spares them a
        // fresh entrance.
        if (it != m_subSectionViews.end()) {
            view = *it;
        } else {
            view = new StartupWindowControllerSubSectionView(subSection, m_documentView);
            view->show();
        }
        view->buildSubviews();
        views.push_back(view);
    }
    m_subSectionViews = std::move(views);
    alignSubviews();
    // The placeholder may have to appear or go while the size stays the same, so a repaint is
    // asked for explicitly.
    m_documentView->update();
}

void StartupWindowControllerSectionContainerView::alignSubviews()
{
    // A resize can arrive before buildViews has made the scroll area.
    if (!m_scrollView)
        return;
    // The scroll position counts from the top, so a shorter window keeps the top-most
    // visible tile where it was. The scrolled content ends above the window's bottom bar.
    m_scrollView->setGeometry(0, 0, width(), std::max(0, height() - kBottomInset));
    const int visible = m_scrollView->height();
    auto contentHeight = [&](int width) {
        // The 60 is 30 points above the first group, where y starts below, and 30 under the last.
        int total = 60;
        for (auto* view : m_subSectionViews)
            total += view->requiredHeightForWidth(width);
        return total;
    };
    // The vertical scroller takes its width from the content only when the content is taller.
    int W = width();
    int T = contentHeight(W);
    // Making room for the scroller can cost a column, so the height is worked out again. At a
    // width of 744 there are 4 columns and 12 tiles need 450 points; with 16 points gone there are
    // 3 columns and they need 580.
    if (T > visible) {
        W = std::max(0, width() - m_scrollView->verticalScrollBar()->sizeHint().width());
        T = contentHeight(W);
    }
    // Shorter content is stretched to the visible height, so its widget fills the scroll area.
    if (visible > T)
        T = visible;
    m_documentView->resize(W, T);
    int y = 30;
    for (auto* view : m_subSectionViews) {
        const int h = view->requiredHeightForWidth(W);
        view->setGeometry(0, y, W, h);
        view->alignSubviews();
        y += h;
    }
}

void StartupWindowControllerSectionContainerView::resizeEvent(QResizeEvent*)
{
    alignSubviews();
}

void StartupWindowControllerSectionContainerView::thumbnailsChanged()
{
    for (auto* subSectionView : m_subSectionViews)
        for (auto* tile : subSectionView->documentViews())
            // A dropped thumbnail (new appearance, changed file) stays on show until its
            // replacement arrives.
            if (tile->document()->hasThumbnailImage())
                tile->updateLayersWithOrderInAnimation(true);
}

void StartupWindowControllerSectionContainerView::startQueryingImages()
{
    // The callback can come after this view has been destroyed; the guarded pointer then makes it
    // do nothing.
    QPointer<StartupWindowControllerSectionContainerView> self(this);
    m_section->startQueryingImages([self] {
        if (self)
            self->thumbnailsChanged();
    });
}

// --- Typography

StartupWindowControllerTypographySuggestionsSectionContainerView::StartupWindowControllerTypographySuggestionsSectionContainerView(
    std::shared_ptr<StartupWindowControllerTypographySuggestionsSection> section, QWidget* parent)
    : StartupWindowControllerBaseSectionContainerView(parent), m_section(std::move(section))
{
}

// This view is the main view's delegate, so the main view is torn down while this object is still
// whole; as a child widget it is deleted later by Qt. It is null if buildViews never ran.
StartupWindowControllerTypographySuggestionsSectionContainerView::~StartupWindowControllerTypographySuggestionsSectionContainerView()
{
    if (m_mainView)
        m_mainView->teardown();
}

void StartupWindowControllerTypographySuggestionsSectionContainerView::buildViews()
{
    m_mainView = new TypographySuggestionsMainView(this);
    m_mainView->setGeometry(0, 0, 500, 500);
    m_mainView->setGeometry(rect());
    m_mainView->setDelegate(this);
    m_mainView->show();
    // Comes last, when the main view already has its size and its delegate.
    m_mainView->setInput(m_section ? m_section->input() : nullptr);
}

void StartupWindowControllerTypographySuggestionsSectionContainerView::resizeEvent(QResizeEvent* event)
{
    StartupWindowControllerBaseSectionContainerView::resizeEvent(event);
    if (m_mainView)
        m_mainView->setGeometry(rect());
}

void StartupWindowControllerTypographySuggestionsSectionContainerView::resultHasBeenSelectedForFurtherUseByTypographySuggestionsMainView(
    const TypographySuggestionsResultPointer& result, TypographySuggestionsMainView&)
{
    // The new document gets a copy, so editing it does not touch the suggestion on show. A missing
    // result, a result without a container or a failed copy opens nothing.
    auto copy = result && result->resultObjectsContainer() ? platform::copyAs<MNObjectsContainer>(result->resultObjectsContainer()) : nullptr;
    if (!copy)
        return;
    // The rulers and guides are switched on in the copy before it becomes a document, so the
    // result's own container keeps its settings.
    copy->setShowRulers(true);
    copy->setShowRulerGuides(true);
    ApplicationDocuments::shared().openNewDocumentWithDocument(MNDocument::configuredDocumentWithObjectsContainer(copy));
}
