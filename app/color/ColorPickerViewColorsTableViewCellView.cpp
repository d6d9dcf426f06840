/*
 * Paints and runs one row for a colour: the swatch and name are drawn by hand, while the delete
 * button and rename field are child widgets laid over them. The row keeps no copy of the name;
 * painting asks the colour each time, and the observers only schedule a repaint. Since renaming
 * writes to the colour as the user types, ending an edit just removes the field and lets the
 * painted name return.
 */
#include "app/color/ColorPickerViewColorsTableViewCellView.h"

#include "app/color/ColorIndicatorPainter.h"
#include "app/color/ColorPickerImages.h"
#include "app/color/PanelGeometry.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "core/render/MNAppearanceHelper.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {

// displayedName measures the name and paintEvent draws it through this helper with the same size;
// with two different sizes, the shortened text would no longer match its rectangle.
QFont fontOfSize(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

ColorPickerViewColorsTableViewCellView::ColorPickerViewColorsTableViewCellView(QWidget* parent,
                                                                             const std::shared_ptr<MNColor>& color,
                                                                             std::function<bool()> isEmphasized)
    : QWidget(parent), m_color(color), m_isEmphasized(std::move(isEmphasized)), m_observationOwner(std::make_shared<int>(0))
{
    setObjectName("ColorPickerViewColorsTableViewCellView");
    resize(300, 28);
    if (m_color) {
        // The callback holds a bare this, so the destructor has to remove both observations by
        // their tokens.
        const auto redraw = [this](const platform::ObservedChange&) { QWidget::update(); };
        m_colorHashObservation = m_color->addObserver(m_observationOwner, "colorHash", platform::ObservingOptions::None, redraw);
        m_colorHandlesObservation =
            m_color->addObserver(m_observationOwner, "colorHandles", platform::ObservingOptions::None, redraw);
    }
    // Decided once, at construction. For other colours m_deleteButton stays null, so
    // layoutSubviews checks it.
    if (m_color && m_color->isUserCreated()) {
        m_deleteButton = new QToolButton(this);
        m_deleteButton->setObjectName("DeleteButton");
        m_deleteButton->setAutoRaise(true);
        // A click on the button leaves the keyboard focus where it is, so it does not by itself
        // end an open rename.
        m_deleteButton->setFocusPolicy(Qt::NoFocus);
        m_deleteButton->setIcon(ColorPickerImages::templateIcon("ColorPickerRemoveColorButton"));
        m_deleteButton->setIconSize(QSize(15, 15));
        m_deleteButton->setStyleSheet("QToolButton { border: none; padding: 0px; background: transparent; }");
        connect(m_deleteButton, &QToolButton::clicked, this, [this] { deleteColor(); });
    }
    // The resize above came before the button existed, so the button is placed explicitly here.
    layoutSubviews();
}

ColorPickerViewColorsTableViewCellView::~ColorPickerViewColorsTableViewCellView()
{
    if (m_color) {
        m_color->removeObserver(m_colorHashObservation);
        m_color->removeObserver(m_colorHandlesObservation);
    }
}

platform::Rect ColorPickerViewColorsTableViewCellView::rectForName() const
{
    // At 300 by 28 this is x 40 to 270 and y 6 to 22, which ends 4 points before the delete button
    // at x 274.
    return platform::Rect(40, 6, width() - 70, height() - 12);
}

void ColorPickerViewColorsTableViewCellView::resizeEvent(QResizeEvent*)
{
    layoutSubviews();
}

void ColorPickerViewColorsTableViewCellView::layoutSubviews()
{
    if (m_deleteButton)
        m_deleteButton->setGeometry(flipRect(platform::Rect(width() - 26, height() / 2.0 - 7, 20, 15), height()));
    if (m_colorUserDescriptionNameTextField) {
        const platform::Rect name = rectForName();
        m_colorUserDescriptionNameTextField->setGeometry(flipRect(
            platform::Rect(name.origin.x - 2, name.origin.y - 3, name.size.width, name.size.height + 6), height()));
    }
}

void ColorPickerViewColorsTableViewCellView::beginEditingColorUserDescriptionName()
{
    if (m_colorUserDescriptionNameTextField || !m_color)
        return;
    auto* field = new QLineEdit(this);
    field->setObjectName("ColorUserDescriptionNameTextField");
    field->setFont(fontOfSize(11));
    field->setText(QString::fromStdString(m_color->userColorDescription()));
    // textEdited fires for the user's typing but not for setText, so filling the field above does
    // not write the name back.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_color)
            m_color->setUserColorDescription(text.toStdString());
    });
    connect(field, &QLineEdit::editingFinished, this, [this] { forceEndEditingColorUserDescriptionName(); });
    // Stored before layoutSubviews, which finds the field through this member.
    m_colorUserDescriptionNameTextField = field;
    layoutSubviews();
    field->show();
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QWidget::update();
}

void ColorPickerViewColorsTableViewCellView::forceEndEditingColorUserDescriptionName()
{
    if (!m_colorUserDescriptionNameTextField)
        return;
    QLineEdit* field = m_colorUserDescriptionNameTextField;
    // Cleared and disconnected before hiding, because losing the focus can emit editingFinished
    // and call this method again. Deletion is deferred since the call may come from one of the
    // field's own signals.
    m_colorUserDescriptionNameTextField = nullptr;
    field->disconnect(this);
    field->hide();
    field->deleteLater();
    QWidget::update();
}

void ColorPickerViewColorsTableViewCellView::backgroundStyleDidChange()
{
    forceEndEditingColorUserDescriptionName();
    // Needed even when no field was open, as the call above then returns early and the text colour
    // still has to change.
    QWidget::update();
}

void ColorPickerViewColorsTableViewCellView::deleteColor()
{
    if (!m_color)
        return;
    // This share keeps the colour alive through the calls below, even if they lead to the row
    // being destroyed.
    const std::shared_ptr<MNColor> color = m_color;
    if (color->numberOfColorHandles() > 0) {
        color->setIsUserCreated(false);
    } else if (const auto container = color->colorsContainer()) {
        container->removeColor(color);
    }
}

QString ColorPickerViewColorsTableViewCellView::displayedName() const
{
    if (!m_color)
        return {};
    const std::string generated = m_color->generatedColorDescription();
    const std::string& user = m_color->userColorDescription();
    // With the user name "Sky" and the generated text "Blue" this gives "Sky (Blue)"; with no user
    // name, just "Blue".
    QString text = QString::fromStdString(user.empty() ? generated : user + " (" + generated + ")");
    // A name of any length and with any line breaks stays on one line.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A row narrower than 70 points has a negative name width, which is raised to 0.
    return QFontMetrics(fontOfSize(11)).elidedText(text, Qt::ElideMiddle, std::max(0, int(rectForName().size.width)));
}

void ColorPickerViewColorsTableViewCellView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ColorIndicatorPainter::draw(painter, flipRect(platform::Rect(4, 2, 30, height() - 4), height()), m_color, true, false);
    // The open field takes the place of the name, so only the swatch is painted.
    if (m_colorUserDescriptionNameTextField)
        return;
    QColor text;
    // The function may be empty, and calling an empty std::function throws.
    if (m_isEmphasized && m_isEmphasized())
        text = Qt::white;
    else if (MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintLight)
        text = QColor(64, 64, 64);
    else
        text = QColor(200, 200, 200);
    painter.setPen(text);
    painter.setFont(fontOfSize(11));
    painter.drawText(flipRect(rectForName(), height()), Qt::AlignLeft | Qt::AlignVCenter, displayedName());
}
