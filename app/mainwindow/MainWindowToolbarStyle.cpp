#include "app/mainwindow/MainWindowToolbarStyle.h"

#include "app/color/PanelBandedPainting.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

class BandedToolbarStyle : public QProxyStyle {
public:
    explicit BandedToolbarStyle(QStyle* base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_ToolBar || !option || !painter) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // Along a horizontal toolbar the lines run across the columns; a vertical one's down the rows.
        const Qt::Orientation lines = (option->state & State_Horizontal) ? Qt::Horizontal : Qt::Vertical;
        PanelBandedPainting::drawClippedToBands(*painter, option->rect, lines,
                                                [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }
};

} // namespace

QStyle* mainWindowToolbarStyle()
{
    // Kept by the application object, and made again for a later one.
    static QPointer<QStyle> style;
    if (!style) {
        // A proxy owns its base: a fresh instance of the application's style, not the
        // application's own object.
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        style = new BandedToolbarStyle(base);
        style->setParent(qApp);
    }
    return style;
}
