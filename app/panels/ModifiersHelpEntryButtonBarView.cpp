#include "app/panels/ModifiersHelpEntryButtonBarView.h"

#include "app/color/PanelAppearance.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

std::atomic<std::uint64_t> gNextSerial{1};

double textWidth(const QFont& font, const std::string& text)
{
    return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text));
}

} // namespace

ModifiersHelpEntry::ModifiersHelpEntry(std::uint32_t modifierMask, std::string label)
    : m_modifierMask(modifierMask), m_label(std::move(label)), m_serial(gNextSerial.fetch_add(1))
{
}

std::optional<std::string> ModifiersHelpEntry::stringForModifierMask(std::uint32_t mask)
{
    std::string text;
    for (const auto& [bit, name] : {std::pair{1u, "Ctrl"}, {4u, "Meta"}, {2u, "Alt"}, {8u, "Shift"}}) {
        if (!(mask & bit))
            continue;
        if (!text.empty())
            text += "+";
        text += name;
    }
    if (text.empty())
        return std::nullopt;
    return text;
}

ModifiersHelpEntryButtonBarView::ModifiersHelpEntryButtonBarView(std::shared_ptr<const ModifiersHelpEntry> entry, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry))
{
    setGeometry(0, 0, 100, 100);
}

QFont ModifiersHelpEntryButtonBarView::modifiersFont()
{
    QFont font;
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    return font;
}

QFont ModifiersHelpEntryButtonBarView::labelFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

int ModifiersHelpEntryButtonBarView::requiredWidth() const
{
    const auto keys = ModifiersHelpEntry::stringForModifierMask(m_entry->modifierMask());
    return int(std::trunc((keys ? textWidth(modifiersFont(), *keys) : 0) + 4 + textWidth(labelFont(), m_entry->label())));
}

void ModifiersHelpEntryButtonBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(PanelAppearance::vibrantLabelColor());
    const auto keys = ModifiersHelpEntry::stringForModifierMask(m_entry->modifierMask());
    double keysWidth = 0;
    if (keys) {
        keysWidth = textWidth(modifiersFont(), *keys);
        const double h = QFontMetricsF(modifiersFont()).height();
        painter.setFont(modifiersFont());
        painter.drawText(QRectF(0, (height() - h) * 0.5, keysWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(*keys));
    }
    const double h = QFontMetricsF(labelFont()).height();
    painter.setFont(labelFont());
    painter.drawText(QRectF(keysWidth + 4, (height() - h) * 0.5, textWidth(labelFont(), m_entry->label()) + 1, h),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(m_entry->label()));
}
