/*
 * Builds a push button from the property description and, on a click, sends the described action
 * to the described target. Title, target and action are read from the description when needed
 * instead of being cached. Layout first computes a frame that includes the bezel room, then
 * removes that room for the real widget and shortens the title to fit. Teardown cuts the button's
 * links to the editor before dropping the pointer.
 */
#include "app/inspector/ButtonValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewButtonSender.h"
#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Object.h"

#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>

namespace Keys = MNPropertyDescriptionKeys;

namespace {

// The size the button takes with its whole title (the shown title may be elided).
QSize fittingSizeOfButton(const QPushButton& button, const QString& title)
{
    // Measures the full title passed in, because layoutContent may have put a shortened one on the
    // button. Measuring the shown text would make a long title seem to fit.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = title;
    option.features = QStyleOptionButton::None;
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, title);
    return button.style()->sizeFromContents(QStyle::CT_PushButton, &option, text, &button);
}

} // namespace

void ButtonValueEditor::buildContent()
{
    BaseValueEditor::buildContent();
    m_button = new PropertyEditorViewButton(this);
    m_button->setObjectName("Button");
    m_button->setAssociatedValueEditor(this);
    const bool emphasized = PropertyDescription::boolean(valueDescription(), Keys::kEmphasized);
    m_button->setFont(PropertyEditorAppearance::systemFontOfSize(12, emphasized ? QFont::Bold : QFont::Normal));
    m_button->setText(QString::fromStdString(PropertyDescription::stringOrEmpty(valueDescription(), Keys::kTitle)));
    QObject::connect(m_button, &QPushButton::clicked, this, [this] { buttonClicked(); });
    m_button->show();
}

platform::Rect ButtonValueEditor::buttonFrame() const
{
    if (!m_button)
        return platform::Rect();
    const double w = width();
    double x = -kBezelOutset;
    double buttonWidth = w;
    if (!PropertyDescription::boolean(valueDescription(), Keys::kIsFullSizeButton)) {
        const QString title = QString::fromStdString(PropertyDescription::stringOrEmpty(valueDescription(), Keys::kTitle));
        const double fitting = fittingSizeOfButton(*m_button, title).width() + 2.0 * kBezelOutset;
        // The label column comes from the property view when there is one, and from this editor
        // otherwise.
        const double t = propertyEditorView() ? double(propertyEditorView()->textDescriptionWidthForWidth(
                                                    static_cast<std::int64_t>(w)))
                                              : double(textDescriptionWidthForWidth(w));
        // With a width of 300 and a label column of 100, the room is 300 + 12 - 100 = 212, bezels
        // included. A title needing at most that gives x = 94 and a frame width of 212; a longer
        // one keeps x = -6 and a width of 312.
        if (w + 12 - t >= fitting) {
            x = t - kBezelOutset;
            buttonWidth = w - t;
        }
    }
    const double buttonHeight = m_button->sizeHint().height();
    // Centred on the height, as a bezelled button of the fitting height sits.
    return platform::Rect(x, (height() - buttonHeight) / 2, buttonWidth + 2.0 * kBezelOutset, buttonHeight);
}

void ButtonValueEditor::layoutContent()
{
    BaseValueEditor::layoutContent();
    if (!m_button)
        return;
    // Taking the bezel room off again turns x = 94 and width 212 into 100 and 200. The lower bound
    // keeps a very narrow editor from giving a negative width.
    const platform::Rect frame = buttonFrame();
    // The bezel room lies outside the visible control.
    const platform::Rect control(frame.origin.x + kBezelOutset, frame.origin.y,
                                 std::max(0.0, frame.size.width - 2.0 * kBezelOutset), frame.size.height);
    m_button->setGeometry(widgetRectForFrame(control));
    // This has to follow setGeometry, since the room is taken from the button's new width less 16.
    // Starting from the description's title brings the full text back when the editor widens.
    m_button->setText(m_button->fontMetrics().elidedText(
        QString::fromStdString(PropertyDescription::stringOrEmpty(valueDescription(), Keys::kTitle)), Qt::ElideMiddle,
        std::max(0, m_button->width() - 16)));
}

// A missing action or target makes the click do nothing. An action the target does not answer to
// is logged and not performed.
void ButtonValueEditor::buttonClicked()
{
    if (!m_button)
        return;
    const std::optional<std::string> action = PropertyDescription::string(valueDescription(), Keys::kAction);
    const std::shared_ptr<platform::Object> target = PropertyDescription::value(valueDescription(), Keys::kTarget).asObject();
    if (!action || !target)
        return;
    if (!target->respondsToAction(*action)) {
        HelperLog::systemLog("Button: " + target->description() + " has no action \"" + *action + "\"");
        return;
    }
    target->performAction(*action, platform::Value(PropertyEditorViewButtonSender::create(m_button)));
}

void ButtonValueEditor::setEnable(bool enabled)
{
    if (m_button)
        m_button->setEnabled(enabled);
    BaseValueEditor::setEnable(enabled);
}

void ButtonValueEditor::teardown()
{
    // The button object is not deleted here, so its signal and its way back to this editor must be
    // cut while the pointer is still known.
    if (m_button) {
        QObject::disconnect(m_button, nullptr, this, nullptr);
        m_button->setAssociatedValueEditor(nullptr);
    }
    m_button = nullptr;
    BaseValueEditor::teardown();
}
