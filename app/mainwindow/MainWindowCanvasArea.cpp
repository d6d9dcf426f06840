#include "app/mainwindow/MainWindowCanvasArea.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

constexpr double kMargin = 24;

platform::Rect pageRect(const MNObjectsContainer& container)
{
    const auto origin = container.originOnCanvas();
    return platform::Rect(origin.x, origin.y, container.width(), container.height());
}

} // namespace

MainWindowCanvasArea::MainWindowCanvasArea(ApplicationResponder& window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
    setMinimumSize(200, 150);
}

void MainWindowCanvasArea::setDocument(std::shared_ptr<MNDocument> document)
{
    m_document = std::move(document);
    update();
}

void MainWindowCanvasArea::setZoomFactor(double factor)
{
    if (!(factor >= minimumZoomFactor()))
        factor = minimumZoomFactor();
    factor = std::min(factor, maximumZoomFactor());
    if (factor == m_zoomFactor)
        return;
    m_zoomFactor = factor;
    if (m_changeHandler)
        m_changeHandler();
}

std::shared_ptr<MNObjectsContainer> MainWindowCanvasArea::activeObjectsContainer() const
{
    return m_document ? m_document->primaryObjectsContainer() : nullptr;
}

void MainWindowCanvasArea::setTopmostModifiersHelpToDisplay(std::optional<ModifiersHelpEntryList> help)
{
    m_modifiersHelp = std::move(help);
    if (m_changeHandler)
        m_changeHandler();
}

void MainWindowCanvasArea::setRenderingMode(std::int64_t mode)
{
    // Only the three modes exist; anything else would reach the compositors unchecked.
    if (mode < 0 || mode > 2 || mode == m_renderingMode)
        return;
    m_renderingMode = mode;
    update();
    if (m_changeHandler)
        m_changeHandler();
}

std::optional<bool> MainWindowCanvasArea::validateMenuAction(const std::string&, QAction&)
{
    return std::nullopt; // the canvas commands come with the canvas view
}

bool MainWindowCanvasArea::performMenuAction(const std::string&)
{
    return false;
}

void MainWindowCanvasArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x3a, 0x3d, 0x42));
    if (m_document) {
        // The union of the pages, in document space (y up), fitted and centred.
        platform::Rect all = platform::Rect::null();
        for (const auto& container : m_document->objectsContainers())
            all = all.isNull() ? pageRect(*container) : platform::rectUnion(all, pageRect(*container));
        if (!all.isNull() && all.size.width > 0 && all.size.height > 0) {
            const double scale = std::min((width() - 2 * kMargin) / all.size.width, (height() - 2 * kMargin) / all.size.height);
            const double offsetX = (width() - all.size.width * scale) / 2 - all.origin.x * scale;
            const double offsetY = (height() - all.size.height * scale) / 2;
            const double top = all.origin.y + all.size.height;
            auto toWidget = [&](const platform::Rect& r) {
                return QRectF(offsetX + r.origin.x * scale, offsetY + (top - (r.origin.y + r.size.height)) * scale,
                              r.size.width * scale, r.size.height * scale);
            };
            painter.setRenderHint(QPainter::Antialiasing, true);
            for (const auto& container : m_document->objectsContainers()) {
                const auto page = pageRect(*container);
                const QRectF pageOnScreen = toWidget(page);
                painter.fillRect(pageOnScreen.translated(2, 3), QColor(0, 0, 0, 70));
                painter.fillRect(pageOnScreen, Qt::white);
                painter.setPen(QPen(QColor(0x8a, 0x8f, 0x99), 1));
                painter.drawRect(pageOnScreen);
                painter.setPen(QPen(QColor(0x2f, 0x6f, 0xd6), 1));
                for (const auto& object : container->objects()) {
                    const auto bounds = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
                    if (bounds.isNull())
                        continue;
                    painter.drawRect(toWidget(platform::Rect(page.origin.x + bounds.origin.x, page.origin.y + bounds.origin.y,
                                                             bounds.size.width, bounds.size.height)));
                }
            }
        }
    }
    ++m_paintCount;
    if (m_paintCount == 1 && m_firstFrameHandler) {
        auto handler = std::move(m_firstFrameHandler);
        m_firstFrameHandler = nullptr;
        handler();
    }
}
