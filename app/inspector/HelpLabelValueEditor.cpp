/*
 * Shows a wrapped text across the row, with an optional image at its left. The text is fixed when
 * the description has a label string; otherwise it follows the target value through
 * valueInTargetDidChange, which buildContent also calls for the first fill. requiredHeightForWidth
 * measures the text, and layoutContent gives the label that same height.
 */
#include "app/inspector/HelpLabelValueEditor.h"

#include "app/inspector/LabelValueEditor.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/PropertyEditorImages.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace Keys = MNPropertyDescriptionKeys;

void HelpLabelValueEditor::buildContent()
{
    BaseValueEditor::buildContent();
    m_label = new QLabel(this);
    m_label->setObjectName("HelpLabel");
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_label->setFont(PropertyEditorAppearance::systemFontOfSize(9));
    QPalette colours = m_label->palette();
    colours.setColor(QPalette::WindowText, PropertyEditorAppearance::vibrantSecondaryLabelColor());
    m_label->setPalette(colours);
    // The label has to exist by now, because valueInTargetDidChange returns early without one.
    if (auto text = PropertyDescription::string(valueDescription(), Keys::kLabelString))
        m_label->setText(QString::fromStdString(*text));
    else
        valueInTargetDidChange();
    m_label->show();
    const platform::Value icon = PropertyDescription::value(valueDescription(), Keys::kIcon);
    if (!icon.isNull()) {
        // Made for any non-null icon value, even when no image comes of it, so the text keeps the
        // same indent and the row its minimum height.
        m_iconView = new QLabel(this);
        m_iconView->setObjectName("HelpIcon");
        m_iconView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const QImage image = PropertyEditorImages::imageForValue(icon);
        if (!image.isNull()) {
            // The image is fitted in points but scaled to twice that in pixels: a fitted size of
            // 50 x 25 becomes 100 x 50 pixels, shown at 50 x 25 through the ratio of 2.
            const QSizeF size = PropertyEditorImages::sizeFittingInto(PropertyEditorImages::pointSizeOfImage(image),
                                                                      QSizeF(50, 50));
            QImage scaled = image.scaled(QSize(int(size.width() * 2), int(size.height() * 2)), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(2.0);
            m_iconView->setPixmap(QPixmap::fromImage(scaled));
        }
        m_iconView->show();
    }
}

void HelpLabelValueEditor::valueInTargetDidChange()
{
    // A fixed label string wins over the target value, so value changes leave it alone.
    if (!m_label || valueTargetKey().empty() ||
        PropertyDescription::string(valueDescription(), Keys::kLabelString))
        return;
    m_label->setText(LabelValueEditor::textForValue(targetValue()));
}

std::int64_t HelpLabelValueEditor::requiredHeightForWidth(double width) const
{
    if (!m_label)
        return 0;
    const bool hasIcon = !PropertyDescription::value(valueDescription(), Keys::kIcon).isNull();
    // Must match the label's width in layoutContent: 3 points at either side plus kIconRoom with
    // an icon. A width of 200 is measured as 138 with icon and 194 without. The lower limit of 1
    // keeps the wrapping rectangle valid in very narrow rows.
    const int labelWidth = std::max(1, int(width - (hasIcon ? 62 : 6)));
    const QFontMetrics metrics(m_label->font());
    std::int64_t height =
        metrics.boundingRect(QRect(0, 0, labelWidth, kMaximumLabelHeight), Qt::TextWordWrap, m_label->text()).height();
    // The measured rectangle can grow beyond the one passed in, so the cap has to be applied
    // again.
    height = std::min<std::int64_t>(height, kMaximumLabelHeight);
    if (hasIcon)
        height = std::max<std::int64_t>(height, kMinimumHeightWithIcon);
    return height;
}

void HelpLabelValueEditor::layoutContent()
{
    BaseValueEditor::layoutContent();
    if (!m_label)
        return;
    const double w = width();
    const double iconRoom = m_iconView ? kIconRoom : 0;
    m_label->setGeometry(widgetRectForFrame(platform::Rect(3 + iconRoom, 1, w - 6 - iconRoom, double(requiredHeightForWidth(w)))));
    // The frame is one point less than the row, so a row of kMinimumHeightWithIcon leaves exactly
    // the 50 points of the largest image.
    if (m_iconView)
        m_iconView->setGeometry(widgetRectForFrame(platform::Rect(3, 0, 50, height() - 1)));
}

void HelpLabelValueEditor::teardown()
{
    // Both labels are children of this widget, which owns them; clearing the pointers makes later
    // value changes and height queries return early.
    m_label = nullptr;
    m_iconView = nullptr;
    BaseValueEditor::teardown();
}
