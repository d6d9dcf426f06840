#pragma once

// The newsletter sign-up sheet over the start-up window: a two-line header above the animated
// envelope, a description, the e-mail field and the two name fields (pre-filled from the
// account's full name), a disclaimer, the privacy-policy sentence with its link, the social-page
// button when there is one, and Subscribe and Cancel. The outcome is told in window-modal alerts
// on the sheet.

#include "core/canvas/qt/BaseSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class HeaderAnimationView;
class QLabel;
class QLineEdit;
class QHBoxLayout;

class QuillonNewsletterViewController_macOS : public BaseSheet {
public:
    // A button that runs its handler when pressed.
    class ActionButton : public QPushButton {
    public:
        explicit ActionButton(QWidget* parent = nullptr);
        std::function<void()> actionHandler;
    };

    static constexpr double kAnimationStartDelay = 0.5;
    using URLOpener = std::function<void(const std::string& url)>;
    // Given and family name of the person using the computer, when known.
    using NameSource = std::function<std::pair<std::string, std::string>()>;

    QuillonNewsletterViewController_macOS();
    ~QuillonNewsletterViewController_macOS() override;

    // Makes the newsletter open this sheet over a window; the application calls it at launch.
    static void installAsNewsletterPresenter();
    // Opens a new sign-up sheet over the window.
    static std::shared_ptr<QuillonNewsletterViewController_macOS> presentOver(QWidget* window);
    // The open sheet, if any (tests reach the window through it).
    static QuillonNewsletterViewController_macOS* visibleSheet();

    // The account's given and family name from the passwd full-name field.
    static std::pair<std::string, std::string> namesFromFullNameField(const std::string& gecos);
    static void setNameSourceForTesting(NameSource source);
    // The web browser by default; only https addresses reach it.
    static void setURLOpenerForTesting(URLOpener opener);
    // A format text with its one argument put in ("%d", "%ld", "%i" or "%@", positional or not).
    static std::string fillFormat(const std::string& format, const std::string& argument);

    void subscribeAction();
    void cancelAction();
    void cancelOperation() override;

    // --- The outlets
    QLabel* headerLabel = nullptr;
    QLabel* headerHighlightedLabel = nullptr;
    HeaderAnimationView* headerAnimationView = nullptr;
    QLabel* subHeaderLabel = nullptr;
    QWidget* socialMediaButtonContainer = nullptr;
    QLabel* emailLabel = nullptr;
    QLineEdit* emailTextField = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* firstNameTextField = nullptr;
    QLineEdit* lastNameTextField = nullptr;
    QLabel* disclaimerLabel = nullptr;
    QLabel* privacyPolicyLabel = nullptr;
    QPushButton* subscribeButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // The alert on the sheet, while one shows.
    QMessageBox* currentAlert() const { return m_alert; }
    bool hasStartedHeaderAnimation() const { return m_startedHeaderAnimation; }

protected:
    bool shouldShowLargeHeaderWithTitle() const override { return false; }
    QSize minSheetSize() const override { return QSize(520, 500); }
    QSize initialSize() const override { return QSize(520, 530); }
    QWidget* createContentView() override;
    std::string nibName() const override { return "QuillonNewsletter_macOS"; }
    void nibDidLoad() override;
    void sheetDidAppear() override;
    void sheetWillDisappear() override;

private:
    void viewDidLoad();
    void prefillFromAccount();
    void showAlert(bool warning, const std::string& message, const std::string& detail, std::function<void()> ended);
    void openURL(const std::string& url);

    QPointer<QMessageBox> m_alert;
    bool m_startedHeaderAnimation = false;
};
