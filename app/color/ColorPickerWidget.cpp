#include "app/color/ColorPickerWidget.h"

#include "core/paint/MNColorHandle.h"

#include <QColor>
#include <QLabel>

void ColorPickerWidget::initWithColorHandleAndColorsContainer(const std::shared_ptr<MNColorHandle>& colorHandle,
                                                              const std::shared_ptr<MNColorsContainer>& colorsContainer)
{
    m_colorHandle = colorHandle;
    m_colorsContainer = colorsContainer;
}

QWidget* ColorPickerWidget::createContentView(QWidget* parent)
{
    auto* swatch = new QLabel(parent);
    swatch->setObjectName("ColorPickerSwatch");
    swatch->setFixedSize(64, 32);
    QColor color(Qt::transparent);
    if (m_colorHandle) {
        const platform::Color c = m_colorHandle->platformColor();
        color = QColor::fromRgbF(float(c.red()), float(c.green()), float(c.blue()), float(c.alpha()));
    }
    swatch->setStyleSheet(QString("background-color: %1;").arg(color.name(QColor::HexArgb)));
    return swatch;
}
