/*
 * Shows message boxes and passes the chosen button to a completion function. The other run methods
 * end in runAlertWithSuppression, which records the request and then either asks an installed
 * answerer, completing before it returns, or opens a QMessageBox that completes when it finishes.
 * Callers therefore must not rely on either timing. Answers count up from kFirstButtonReturn in
 * button order. The answerer and the record are unlocked statics.
 */
#include "app/inspector/ApplicationAlert.h"

#include "app/inspector/PropertyEditorImages.h"
#include "platform/foundation/Bundle.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <memory>

namespace {

ApplicationAlert::Answerer& answerer()
{
    static ApplicationAlert::Answerer instance;
    return instance;
}

// Grows with every alert until resetShownAlerts is called.
std::vector<AlertRequest>& shown()
{
    static std::vector<AlertRequest> list;
    return list;
}

} // namespace

void ApplicationAlert::runAlert(AlertRequest request, Completion completion)
{
    // The empty title means no checkbox, so the dropped flag carries nothing.
    runAlertWithSuppression(std::move(request), {}, [completion](int answer, bool) {
        if (completion)
            completion(answer);
    });
}

void ApplicationAlert::runAlertWithSuppression(AlertRequest request, const std::string& suppressionButtonTitle,
                                               SuppressionCompletion completion)
{
    // At least one button is needed: front() and back() are called on the list below.
    if (request.buttons.empty())
        request.buttons.push_back(platform::Bundle::named("core")->localizedStringForKey("_Common_OK"));
    // Recorded after the default button is added, so the record shows the buttons as offered.
    shown().push_back(request);
    if (answerer()) {
        const int answer = answerer()(request);
        if (completion)
            completion(answer, false);
        return;
    }
    auto* box = new QMessageBox(request.window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // With a window only that window is blocked, otherwise the whole application.
    box->setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    // An empty name or one that yields no image falls back to the standard icon for the style.
    const QImage icon = request.iconName.empty() ? QImage() : PropertyEditorImages::imageForValue(platform::Value(request.iconName));
    if (icon.isNull())
        box->setIcon(request.style == AlertRequest::Style::Information ? QMessageBox::Information : QMessageBox::Warning);
    else
        box->setIconPixmap(QPixmap::fromImage(icon));
    box->setText(QString::fromStdString(request.messageText));
    box->setInformativeText(QString::fromStdString(request.informativeText));
    if (!suppressionButtonTitle.empty())
        box->setCheckBox(new QCheckBox(QString::fromStdString(suppressionButtonTitle), box));
    // Shared with the finished handler, which runs after this function has returned.
    auto buttons = std::make_shared<std::vector<QAbstractButton*>>();
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        buttons->push_back(box->addButton(QString::fromStdString(request.buttons[i]), i == 0 ? role : QMessageBox::ActionRole));
    }
    box->setDefaultButton(static_cast<QPushButton*>(buttons->front()));
    // Escape counts as the last button, which with a single button is also the default.
    box->setEscapeButton(buttons->back());
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, completion](int) {
        // With three buttons this starts as kFirstButtonReturn + 2; a click on the second changes
        // it to kFirstButtonReturn + 1.
        int answer = kFirstButtonReturn + static_cast<int>(buttons->size()) - 1; // closed: the last button
        for (std::size_t i = 0; i < buttons->size(); ++i)
            if (box->clickedButton() == (*buttons)[i])
                answer = kFirstButtonReturn + static_cast<int>(i);
        // Reported whichever button closed the box.
        const bool suppressed = box->checkBox() && box->checkBox()->isChecked();
        if (completion)
            completion(answer, suppressed);
    });
    // Returns at once; the answer arrives through the handler above.
    box->open();
}

void ApplicationAlert::runErrorAlert(const platform::Error& error, QWidget* window, Completion completion)
{
    AlertRequest request;
    // Falls back to the general description so that the box has a message.
    request.messageText = error.localizedDescription.empty() ? error.description() : error.localizedDescription;
    request.informativeText = error.recoverySuggestion;
    request.window = window;
    runAlert(std::move(request), std::move(completion));
}

void ApplicationAlert::setAnswererForTesting(Answerer answerer_)
{
    // An empty function brings the real message boxes back.
    answerer() = std::move(answerer_);
}

const std::vector<AlertRequest>& ApplicationAlert::shownAlerts()
{
    // A reference to the live list: later alerts and a reset show through it, so copy it to keep a
    // snapshot.
    return shown();
}

void ApplicationAlert::resetShownAlerts()
{
    shown().clear();
}
