#include "app/color/ObjectsContainerColorsAdjustView.h"

#include "app/color/ColorPickerDelegate.h"
#include "app/color/ColorPickerWidget.h"
#include "app/color/ObjectsContainerColorsAdjustViewDelegate.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNColorsContainerDelegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Hears every change of a palette colour and repaints the view.
class ColorsListener : public MNColorsContainerDelegate {
public:
    explicit ColorsListener(QWidget* view) : m_view(view) {}
    void colorsContainerDidChangeColors(const std::shared_ptr<MNColorsContainer>&,
                                        const std::vector<std::shared_ptr<MNColor>>&) override
    {
        if (m_view)
            m_view->update();
    }

private:
    QPointer<QWidget> m_view;
};

constexpr int kSwatchSide = 32;

} // namespace

// Answers no to the canvas's colours: the swatch's picker shows its chooser only.
class ObjectsContainerColorsAdjustView::ChooserOnly : public ColorPickerDelegate {
public:
    std::optional<bool> colorPickerShowColorsFromCanvasIfPossible(ColorPickerView*) override { return false; }
};

ObjectsContainerColorsAdjustView::ObjectsContainerColorsAdjustView(QWidget* parent) : QWidget(parent) {}

ObjectsContainerColorsAdjustView::~ObjectsContainerColorsAdjustView()
{
    willBeRemoved();
}

bool ObjectsContainerColorsAdjustView::canShowObjectsContainerColorsAdjustViewInObjectsContainer(
    const std::shared_ptr<MNObjectsContainer>& container)
{
    return container && container->colorsContainer() && !container->colorsContainer()->colors().empty();
}

void ObjectsContainerColorsAdjustView::initWithFrameAndObjectsContainerAndDocumentCanvasView(
    const QRect& frame, const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNDocumentCanvasView>& view)
{
    setGeometry(frame);
    m_objectsContainer = container;
    m_documentCanvasView = view;
    rebuild();
}

void ObjectsContainerColorsAdjustView::setDrawsTopSeparator(bool draws)
{
    m_drawsTopSeparator = draws;
    update();
}

void ObjectsContainerColorsAdjustView::setTitle(const std::string& title)
{
    m_title = title;
    update();
}

void ObjectsContainerColorsAdjustView::willBecomeVisible()
{
    if (m_observation || !m_objectsContainer || !m_objectsContainer->colorsContainer())
        return;
    auto listener = std::make_shared<ColorsListener>(this);
    m_observation = std::shared_ptr<int>(new int(0), [listener](int* p) { delete p; });
    m_objectsContainer->colorsContainer()->addDelegate(listener);
    QPointer<ObjectsContainerColorsAdjustView> self(this);
    m_objectsContainer->colorsContainer()->addObserver(m_observation, "colors", platform::ObservingOptions::None,
                                                       [self](const platform::ObservedChange&) {
                                                           if (self)
                                                               self->rebuild();
                                                       });
}

void ObjectsContainerColorsAdjustView::willBeRemoved()
{
    if (m_colorPickerWidget) {
        m_colorPickerWidget->close();
        if (auto handle = m_colorPickerWidget->colorHandle())
            handle->setColor(nullptr);
        m_colorPickerWidget.reset();
    }
    if (m_observation && m_objectsContainer && m_objectsContainer->colorsContainer())
        m_objectsContainer->colorsContainer()->removeObserver(std::weak_ptr<void>(m_observation));
    // The listener goes with the observation owner; the palette holds it only weakly.
    m_observation.reset();
}

void ObjectsContainerColorsAdjustView::setOnlyShowColorsReferencingObjects(const std::optional<MNBaseObjectList>& objects)
{
    if (objects == m_onlyShowColorsReferencingObjects)
        return;
    m_onlyShowColorsReferencingObjects = objects;
    rebuild();
}

void ObjectsContainerColorsAdjustView::rebuild()
{
    ++m_rebuilds;
    m_shownColors.clear();
    if (m_objectsContainer && m_objectsContainer->colorsContainer()) {
        std::set<const MNBaseObject*> limit;
        if (m_onlyShowColorsReferencingObjects)
            for (const auto& object : *m_onlyShowColorsReferencingObjects)
                limit.insert(object.get());
        for (const auto& color : m_objectsContainer->colorsContainer()->colors()) {
            if (!color)
                continue;
            if (m_onlyShowColorsReferencingObjects) {
                const auto users = color->findReferencingBaseObjectsOfColor();
                if (std::none_of(users.begin(), users.end(), [&](const auto& user) { return limit.count(user.get()); }))
                    continue;
            }
            m_shownColors.push_back(color);
        }
    }
    update();
    if (m_delegate)
        m_delegate->objectsContainerColorsAdjustViewDidRebuild(*this);
}

std::int64_t ObjectsContainerColorsAdjustView::swatchesPerRowForWidth(std::int64_t width)
{
    // A width too small for one swatch still gets one per row.
    return std::max<std::int64_t>(1, std::int64_t(std::floor(double(width - 4) * 0.025)));
}

std::int64_t ObjectsContainerColorsAdjustView::requiredHeightForColorCountAndWidthWithMaximumHeight(
    std::size_t count, std::int64_t width, std::int64_t maximumHeight)
{
    const std::int64_t perRow = swatchesPerRowForWidth(width);
    const std::int64_t rows = (std::int64_t(count) + perRow - 1) / perRow;
    std::int64_t height = kTitleHeight + kRowHeight * rows;
    while (height > maximumHeight && height - kRowHeight >= kTitleHeight)
        height -= kRowHeight;
    return height;
}

std::int64_t ObjectsContainerColorsAdjustView::requiredHeightForWidthWithMaximumHeight(std::int64_t width,
                                                                                      std::int64_t maximumHeight) const
{
    return requiredHeightForColorCountAndWidthWithMaximumHeight(m_shownColors.size(), width, maximumHeight);
}

QRect ObjectsContainerColorsAdjustView::swatchRectAtIndex(std::size_t index) const
{
    const std::int64_t perRow = swatchesPerRowForWidth(width());
    const int column = int(std::int64_t(index) % perRow);
    const int row = int(std::int64_t(index) / perRow);
    const double cell = double(width() - 4) / double(perRow);
    const int x = 2 + int(std::floor(cell * column + (cell - kSwatchSide) / 2));
    const int y = kTitleHeight + row * kRowHeight + (kRowHeight - kSwatchSide) / 2;
    return QRect(x, y, kSwatchSide, kSwatchSide);
}

void ObjectsContainerColorsAdjustView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->isDarkAppearance();
    const QColor label = dark ? QColor(235, 235, 235) : QColor(30, 30, 30);
    if (m_drawsTopSeparator) {
        QColor separator = label;
        separator.setAlphaF(0.2);
        painter.fillRect(QRect(0, 0, width(), 1), separator);
    }
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(label);
    painter.drawText(QRect(8, 0, width() - 16, kTitleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(QString::fromStdString(m_title), Qt::ElideMiddle, width() - 16));
    // Rows that do not fit the height are cut off, never squeezed.
    for (std::size_t i = 0; i < m_shownColors.size(); ++i) {
        const QRect swatch = swatchRectAtIndex(i);
        if (swatch.bottom() > height())
            break;
        const platform::Color c = m_shownColors[i]->platformColor().toGenericRGB();
        QPainterPath path;
        path.addRoundedRect(QRectF(swatch), 6, 6);
        painter.fillPath(path, QColor::fromRgbF(float(c.components[0]), float(c.components[1]), float(c.components[2]),
                                                float(c.components[3])));
        QColor rim = label;
        rim.setAlphaF(0.25);
        painter.setPen(QPen(rim, 1));
        painter.drawPath(path);
    }
}

std::shared_ptr<ColorPickerWidget> ObjectsContainerColorsAdjustView::openColorPickerForColorAtIndex(std::size_t index)
{
    if (index >= m_shownColors.size() || !m_objectsContainer)
        return nullptr;
    if (m_colorPickerWidget) {
        m_colorPickerWidget->close();
        if (auto handle = m_colorPickerWidget->colorHandle())
            handle->setColor(nullptr);
    }
    // A handle of the picker's own on the palette colour; the colour changes in place.
    auto handle = MNColorHandle::create(nullptr, nullptr);
    handle->setColor(m_shownColors[index]);
    auto picker = std::make_shared<ColorPickerWidget>();
    // The chooser alone: the picker edits this palette colour, not which colour a property shows.
    if (!m_colorPickerDelegate)
        m_colorPickerDelegate = std::make_shared<ChooserOnly>();
    picker->initWithColorHandleAndColorsContainerAndDelegate(handle, m_objectsContainer->colorsContainer(),
                                                             m_colorPickerDelegate);
    picker->setChangesColorInPlace(true);
    picker->setWidgetWillCloseAction([handle](BaseFloatingWidget&) { handle->setColor(nullptr); });
    m_colorPickerWidget = picker;
    picker->showWithRectOfViewAndPreferredEdge(swatchRectAtIndex(index), this, BaseFloatingWidget::MaxYEdge);
    return picker;
}

void ObjectsContainerColorsAdjustView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (std::size_t i = 0; i < m_shownColors.size(); ++i)
        if (swatchRectAtIndex(i).contains(event->position().toPoint())) {
            openColorPickerForColorAtIndex(i);
            event->accept();
            return;
        }
    QWidget::mousePressEvent(event);
}
