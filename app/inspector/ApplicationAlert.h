#pragma once

// Questions and error reports as window-modal message boxes (a plain application-modal box
// when there is no window). The first button answers 1000, the second 1001, the third 1002;
// the answer arrives through the completion after the box has closed.
//
// Tests install an answerer, which replies at once in place of a person.

#include "platform/foundation/Error.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

struct AlertRequest {
    // The sign beside the text: a warning for questions and refusals, the information sign for
    // a report that something went as asked.
    enum class Style { Warning, Information };

    std::string messageText;
    std::string informativeText;
    std::vector<std::string> buttons; // first is the default
    QWidget* window = nullptr;
    // An image of our bundles shown in place of the sign; empty for the sign of the style.
    std::string iconName;
    Style style = Style::Warning;
};

class ApplicationAlert {
public:
    static constexpr int kFirstButtonReturn = 1000;
    static constexpr int kSecondButtonReturn = 1001;
    static constexpr int kThirdButtonReturn = 1002;

    using Completion = std::function<void(int returnCode)>;
    using Answerer = std::function<int(const AlertRequest&)>;
    using SuppressionCompletion = std::function<void(int returnCode, bool suppressed)>;

    static void runAlert(AlertRequest request, Completion completion = {});
    // The same with a check box of the title under the text, through which the user turns the
    // alert off (empty: none); the completion hears whether it was ticked. An answering test
    // leaves it unticked.
    static void runAlertWithSuppression(AlertRequest request, const std::string& suppressionButtonTitle,
                                        SuppressionCompletion completion);
    // The error's description as the message, its recovery suggestion as the details, one OK.
    static void runErrorAlert(const platform::Error& error, QWidget* window, Completion completion = {});

    static void setAnswererForTesting(Answerer answerer);
    // Every alert shown since the last reset, in order.
    static const std::vector<AlertRequest>& shownAlerts();
    static void resetShownAlerts();
};
