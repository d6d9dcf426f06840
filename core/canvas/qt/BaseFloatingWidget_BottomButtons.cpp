/*
 * Keeps the row of buttons along a floating widget's bottom: which buttons are in it, how much
 * room they need and where they go. Adding a button records its size at that moment as well, in
 * two lists that run in step by index. Measuring and placing both go through
 * fittedSizeOfBottomButton, so the row comes out as wide as it was measured. Entries that have
 * become null are passed over.
 */
#include "core/canvas/qt/BaseFloatingWidget.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Buttons and labels know their natural size; other views keep the size they were added with.
bool answersSizeToFit(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget);
}

} // namespace

void BaseFloatingWidget::addBottomButton(QWidget* button)
{
    if (!button || std::find(m_bottomButtons.begin(), m_bottomButtons.end(), button) != m_bottomButtons.end())
        return;
    m_bottomButtons.emplace_back(button);
    m_bottomButtonSizes.push_back(button->size());
}

void BaseFloatingWidget::removeBottomButton(QWidget* button)
{
    for (std::size_t i = 0; i < m_bottomButtons.size(); ++i)
        if (m_bottomButtons[i] == button) {
            m_bottomButtons.erase(m_bottomButtons.begin() + std::ptrdiff_t(i));
            m_bottomButtonSizes.erase(m_bottomButtonSizes.begin() + std::ptrdiff_t(i));
            return;
        }
}

QSize BaseFloatingWidget::fittedSizeOfBottomButton(QWidget* button) const
{
    if (answersSizeToFit(button))
        return button->sizeHint().expandedTo(button->minimumSize()).boundedTo(button->maximumSize());
    for (std::size_t i = 0; i < m_bottomButtons.size(); ++i)
        if (m_bottomButtons[i] == button)
            return m_bottomButtonSizes[i];
    return button->size();
}

QSize BaseFloatingWidget::sizeRequiredForBottomButtons() const
{
    int width = 0;
    int height = 0;
    bool any = false;
    for (const auto& button : m_bottomButtons) {
        if (!button)
            continue;
        any = true;
        const QSize size = fittedSizeOfBottomButton(button);
        // The 16 is the 8 before each button plus the 8 its frame is widened by in
        // alignBottomButtonsInRectInView; they must change together. Buttons of 60 by 20 and 80 by
        // 24 need 76 + 96 = 172 by 24 + 8 = 32.
        width += size.width() + 16;
        height = std::max(height, size.height());
    }
    return any ? QSize(width, height + 8) : QSize(0, 0);
}

void BaseFloatingWidget::realignBottomButtonsInContainerRect()
{
    if (!m_containerView)
        return;
    const int s = int(contentViewSpacing());
    const QSize required = sizeRequiredForBottomButtons();
    // Along the container's bottom edge.
    alignBottomButtonsInRectInView(QRect(s, m_containerView->height() - required.height(),
                                         m_containerView->width() - 2 * s, required.height()),
                                   m_containerView);
}

void BaseFloatingWidget::alignBottomButtonsInRectInView(const QRect& rect, QWidget* view)
{
    if (!view)
        return;
    const double required = sizeRequiredForBottomButtons().width();
    // With those two buttons in a rectangle at x 10, 300 wide, the row starts at 10 + (300 - 172)
    // / 2 = 74; the buttons stand at 82 and 158, and the row ends at 246.
    double x = rect.x() + (rect.width() - required) / 2;
    for (const auto& button : m_bottomButtons) {
        if (!button)
            continue;
        const QSize size = fittedSizeOfBottomButton(button);
        x = std::trunc(x) + 8;
        if (button->parentWidget() != view) {
            // setParent hides a widget, so a button that changes parent is shown again.
            button->setParent(view);
            button->show();
        }
        // The row is laid out in bottom-up terms; in Qt the rectangle's top is its upper edge,
        // and centring it vertically reads the same either way.
        button->setGeometry(int(x), int(rect.y() + (rect.height() - size.height()) / 2), size.width() + 8, size.height());
        x += size.width() + 8;
    }
}
