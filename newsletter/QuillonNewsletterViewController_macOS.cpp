/*
 * Builds and runs the newsletter sign-up sheet, from its widgets to the alert that reports the
 * outcome. createContentView makes the widgets, nibDidLoad has viewDidLoad fill them with texts,
 * links and colours, and sheetDidAppear registers the sheet as the visible one, schedules the
 * animation and prefills the names. subscribeAction hands the form to QuillonNewsletter and keeps
 * both buttons disabled until the reply. The delayed, alert and reply callbacks hold a weak
 * reference and do nothing once the sheet is gone. The visible sheet, the name source and the URL
 * opener are process-wide.
 */
#include "newsletter/QuillonNewsletterViewController_macOS.h"

#include "newsletter/HeaderAnimationView.h"
#include "newsletter/PrivacyPolicyText.h"
#include "newsletter/QuillonNewsletter.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace {

// A plain pointer that owns nothing: sheetDidAppear sets it, and sheetWillDisappear or the
// destructor clears it, so it must not be used to keep a sheet alive.
QuillonNewsletterViewController_macOS*& visible()
{
    static QuillonNewsletterViewController_macOS* sheet = nullptr;
    return sheet;
}

// While this is empty, prefillFromAccount reads the user's account record instead.
QuillonNewsletterViewController_macOS::NameSource& nameSource()
{
    static QuillonNewsletterViewController_macOS::NameSource source;
    return source;
}

// While this is empty, openURL hands addresses to QDesktopServices.
QuillonNewsletterViewController_macOS::URLOpener& urlOpener()
{
    static QuillonNewsletterViewController_macOS::URLOpener opener;
    return opener;
}

QString text(const char* key)
{
    return QString::fromStdString(LocalizedNewsletterString(key));
}

bool isHTTPS(const QUrl& url)
{
    // The host is tested because "https:page" parses with the right scheme but names no server.
    // QUrl lowercases the scheme while parsing, so "HTTPS" passes too.
    return url.isValid() && url.scheme() == "https" && !url.host().isEmpty();
}

// The privacy label shows rich text, so a plain "<" or "&" in a translated sentence has to be
// escaped to appear as written.
QString escaped(const std::string& part)
{
    return QString::fromStdString(part).toHtmlEscaped();
}

QColor toQColor(const platform::Color& color)
{
    // The colour is converted first so that the four components can be read as red, green, blue
    // and alpha, whatever colour space it was given in.
    const platform::Color rgb = color.toGenericRGB();
    return QColor::fromRgbF(float(rgb.components[0]), float(rgb.components[1]), float(rgb.components[2]),
                            float(rgb.components[3]));
}

} // namespace

QuillonNewsletterViewController_macOS::ActionButton::ActionButton(QWidget* parent) : QPushButton(parent)
{
    // The handler is looked up at the click, not at construction, so it can be assigned after the
    // button is made, as viewDidLoad does.
    connect(this, &QPushButton::clicked, this, [this] {
        if (actionHandler)
            actionHandler();
    });
}

QuillonNewsletterViewController_macOS::QuillonNewsletterViewController_macOS() = default;

QuillonNewsletterViewController_macOS::~QuillonNewsletterViewController_macOS()
{
    // Covers a sheet destroyed while still registered. The comparison keeps one sheet's end from
    // clearing another sheet's registration.
    if (visible() == this)
        visible() = nullptr;
}

void QuillonNewsletterViewController_macOS::installAsNewsletterPresenter()
{
    // The presenter receives the window as void*, so whoever calls presentNewsletterFormIn must
    // pass a pointer that was a QWidget* to begin with.
    QuillonNewsletter::setPresenter([](void* window) { presentOver(static_cast<QWidget*>(window)); });
}

// Returns null while another sheet is showing, so the result has to be tested before use.
std::shared_ptr<QuillonNewsletterViewController_macOS> QuillonNewsletterViewController_macOS::presentOver(QWidget* window)
{
    // One sign-up at a time.
    if (visible())
        return nullptr;
    auto sheet = HVBaseSheet::create<QuillonNewsletterViewController_macOS>();
    sheet->openAsSheetModalForWindow(window);
    return sheet;
}

QuillonNewsletterViewController_macOS* QuillonNewsletterViewController_macOS::visibleSheet()
{
    return visible();
}

std::pair<std::string, std::string> QuillonNewsletterViewController_macOS::namesFromFullNameField(const std::string& gecos)
{
    // The full name is the field's first comma-separated entry; the first word is the given
    // name, the rest the family name.
    std::string full = gecos.substr(0, gecos.find(','));
    const auto first = full.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // Trims blanks at both ends: in "  Jo Doe " the first non-blank is at 2 and the last at 7, so
    // 7 - 2 + 1 = 6 characters, "Jo Doe", remain.
    full = full.substr(first, full.find_last_not_of(' ') - first + 1);
    const auto blank = full.find(' ');
    if (blank == std::string::npos)
        return {full, ""};
    // A non-blank is sure to be found, since trailing blanks are gone by now. Several blanks
    // between the words are skipped: "Jo  Ann Doe" gives "Jo" and "Ann Doe".
    const auto rest = full.find_first_not_of(' ', blank);
    return {full.substr(0, blank), full.substr(rest)};
}

void QuillonNewsletterViewController_macOS::setNameSourceForTesting(NameSource source)
{
    nameSource() = std::move(source);
}

void QuillonNewsletterViewController_macOS::setURLOpenerForTesting(URLOpener opener)
{
    urlOpener() = std::move(opener);
}

std::string QuillonNewsletterViewController_macOS::fillFormat(const std::string& format, const std::string& argument)
{
    // The list's order decides which placeholder is filled, not its place in the format, and just
    // one occurrence is replaced: "Error %ld." with "404" gives "Error 404.". The argument is not
    // searched, so a "%d" within an e-mail address stays as it is. A format without a placeholder
    // comes back unchanged, without the argument.
    for (const char* placeholder : {"%1$@", "%1$d", "%1$ld", "%1$i", "%@", "%ld", "%d", "%i"}) {
        const auto at = format.find(placeholder);
        if (at != std::string::npos)
            return format.substr(0, at) + argument + format.substr(at + std::string(placeholder).size());
    }
    return format;
}

QWidget* QuillonNewsletterViewController_macOS::createContentView()
{
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(8);

    // The header: the envelope scene behind, the two lines on its right.
    auto* header = new QWidget(root);
    header->setFixedHeight(200);
    auto* headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    headerAnimationView = new HeaderAnimationView(header);
    headerAnimationView->envelopeRect = newsletter::Rect {50, 50, 100, 100};
    headerGrid->addWidget(headerAnimationView, 0, 0);
    auto* headerText = new QVBoxLayout;
    headerText->setContentsMargins(210, 0, 20, 0);
    headerText->addStretch();
    headerLabel = new QLabel(header);
    QFont first = headerLabel->font();
    first.setPointSizeF(first.pointSizeF() * 1.3);
    headerLabel->setFont(first);
    headerHighlightedLabel = new QLabel(header);
    QFont second = headerHighlightedLabel->font();
    second.setPointSizeF(second.pointSizeF() * 1.9);
    second.setBold(true);
    headerHighlightedLabel->setFont(second);
    headerHighlightedLabel->setWordWrap(true);
    headerText->addWidget(headerLabel);
    headerText->addWidget(headerHighlightedLabel);
    headerText->addStretch();
    // The text goes into the same grid cell as the animation, so the labels lie over the scene;
    // the left margin of 210 holds them to its right.
    headerGrid->addLayout(headerText, 0, 0);
    column->addWidget(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 0);
    body->setSpacing(6);
    subHeaderLabel = new QLabel(root);
    subHeaderLabel->setWordWrap(true);
    body->addWidget(subHeaderLabel);
    body->addSpacing(6);
    emailLabel = new QLabel(root);
    emailTextField = new QLineEdit(root);
    body->addWidget(emailLabel);
    body->addWidget(emailTextField);
    nameLabel = new QLabel(root);
    firstNameTextField = new QLineEdit(root);
    lastNameTextField = new QLineEdit(root);
    // QLineEdit counts UTF-16 units, of which a text has at least as many as code points, so
    // formFields finds nothing left to cut in what these fields hold.
    firstNameTextField->setMaxLength(int(QuillonNewsletter::kMaximumNameLength));
    lastNameTextField->setMaxLength(int(QuillonNewsletter::kMaximumNameLength));
    auto* names = new QHBoxLayout;
    names->addWidget(firstNameTextField);
    names->addWidget(lastNameTextField);
    body->addWidget(nameLabel);
    body->addLayout(names);
    body->addSpacing(6);
    disclaimerLabel = new QLabel(root);
    disclaimerLabel->setWordWrap(true);
    privacyPolicyLabel = new QLabel(root);
    privacyPolicyLabel->setWordWrap(true);
    privacyPolicyLabel->setTextFormat(Qt::RichText);
    privacyPolicyLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off the label emits linkActivated and opens nothing itself, so a clicked link
    // passes through openURL and its https check.
    privacyPolicyLabel->setOpenExternalLinks(false);
    QObject::connect(privacyPolicyLabel, &QLabel::linkActivated, privacyPolicyLabel,
                     [this](const QString& link) { openURL(link.toStdString()); });
    body->addWidget(disclaimerLabel);
    body->addWidget(privacyPolicyLabel);
    body->addStretch();
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    // Starts out empty; viewDidLoad puts the social button in it when the page and its picture
    // qualify.
    socialMediaButtonContainer = new QWidget(root);
    auto* social = new QHBoxLayout(socialMediaButtonContainer);
    social->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(socialMediaButtonContainer);
    buttons->addStretch();
    cancelButton = new QPushButton(root);
    subscribeButton = new QPushButton(root);
    subscribeButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(subscribeButton);
    column->addLayout(buttons);
    // With root as the context object, the connections end when the widget tree is destroyed, so a
    // click cannot reach the lambda after that.
    QObject::connect(subscribeButton, &QPushButton::clicked, root, [this] { subscribeAction(); });
    QObject::connect(cancelButton, &QPushButton::clicked, root, [this] { cancelAction(); });
    return root;
}

void QuillonNewsletterViewController_macOS::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // viewDidLoad writes straight into the widgets made by createContentView, without null tests,
    // so they must exist by this point.
    viewDidLoad();
    // Return subscribes a filled-in form at once; an empty address takes the focus on showing.
    subscribeButton->setFocus(Qt::OtherFocusReason);
}

void QuillonNewsletterViewController_macOS::viewDidLoad()
{
    headerLabel->setText(text("_Newsletter_Header_Subscribe_To"));
    headerHighlightedLabel->setText(text("_Newsletter_Header_Quillon_Newsletter"));
    subHeaderLabel->setText(text("_Newsletter_Description_Label"));
    emailLabel->setText(text("_Newsletter_Email_Label"));
    emailTextField->setPlaceholderText(text("_Newsletter_Email_Placeholder"));
    nameLabel->setText(text("_Newsletter_Name_Label"));
    firstNameTextField->setPlaceholderText(text("_Newsletter_FirstName_Placeholder"));
    lastNameTextField->setPlaceholderText(text("_Newsletter_LastName_Placeholder"));
    disclaimerLabel->setText(text("_Newsletter_Disclaimer"));
    subscribeButton->setText(text("_Newsletter_Subscribe_Button"));
    cancelButton->setText(text("_Newsletter_Cancel"));

    auto& service = QuillonNewsletter::shared();
    // An address that is not https makes the sentence come back without a link, and the label then
    // shows plain text.
    const QUrl policy(QString::fromStdString(service.privacyPolicyURL()));
    const auto sentence = newsletter::PrivacyPolicyText::make(LocalizedNewsletterString("_Newsletter_PrivacyPolicy_Summary"),
                                                              LocalizedNewsletterString("_Newsletter_PrivacyPolicy"),
                                                              isHTTPS(policy));
    QString html;
    if (sentence.linkStart) {
        // The link range counts bytes, so the cuts are made on the std::string: in a QString,
        // which counts UTF-16 units, an "é" ahead of the link would shift them. Escaping comes
        // after the cut because it lengthens the text, "&" becoming "&amp;".
        html = escaped(sentence.text.substr(0, *sentence.linkStart)) + "<a href=\"" +
               policy.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">" +
               escaped(sentence.text.substr(*sentence.linkStart, sentence.linkLength)) + "</a>" +
               escaped(sentence.text.substr(*sentence.linkStart + sentence.linkLength));
    } else {
        html = escaped(sentence.text);
    }
    privacyPolicyLabel->setText(html);
    QFont small = privacyPolicyLabel->font();
    // Scaled from the label's own font, so both small prints follow the system's text size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    privacyPolicyLabel->setFont(small);
    disclaimerLabel->setFont(small);
    // The secondary text colour of whichever appearance the sheet shows.
    privacyPolicyLabel->setForegroundRole(QPalette::PlaceholderText);

    if (const auto& tint = service.tintColor()) {
        // Works on a copy of the palette, so the tint colours this one label; without a tint the
        // label keeps its usual colour.
        QPalette tinted = headerHighlightedLabel->palette();
        tinted.setColor(QPalette::WindowText, toQColor(*tint));
        headerHighlightedLabel->setPalette(tinted);
    }

    // The social page's button, only for an https page and with its picture at hand.
    if (const auto& page = service.facebookURL(); page && isHTTPS(QUrl(QString::fromStdString(*page)))) {
        const auto bundle = platform::Bundle::named("newsletter");
        const std::string picture = bundle->pathForImageResource("facebook", true);
        QPixmap image;
        // A missing or unreadable picture leaves the container empty instead of showing a blank
        // button.
        if (!picture.empty() && image.load(QString::fromStdString(picture))) {
            // A picture wider than 30 pixels is taken as double density, so one of 48 pixels is
            // drawn 24 units wide, the icon size set below.
            image.setDevicePixelRatio(image.width() > 30 ? 2.0 : 1.0);
            auto* button = new ActionButton(socialMediaButtonContainer);
            button->setObjectName("socialMediaButton");
            button->setIcon(QIcon(image));
            button->setIconSize(QSize(24, 24));
            button->setFlat(true);
            button->setFixedWidth(30);
            // page refers to the service's own stored setting, which may change while the sheet is
            // up; the handler keeps a copy of the address.
            const std::string target = *page;
            button->actionHandler = [this, target] { openURL(target); };
            socialMediaButtonContainer->layout()->addWidget(button);
        }
    }
}

void QuillonNewsletterViewController_macOS::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    visible() = this;
    std::weak_ptr<HVBaseSheet> alive = weak_from_this();
    // Scheduled with this as the target, which is what lets sheetWillDisappear cancel it. The weak
    // reference is tested first because the lambda holds only a plain this.
    platform::RunLoop::main().performAfterDelay(this, "startEnvelopeAnimation", kAnimationStartDelay, [this, alive] {
        if (alive.lock() && headerAnimationView) {
            m_startedHeaderAnimation = true;
            headerAnimationView->startEnvelopeAnimation();
        }
    });
    // The focus moves to the address field only if that was empty; otherwise it stays on
    // subscribeButton, where nibDidLoad put it.
    const bool emptyAtStart = emailTextField->text().isEmpty();
    prefillFromAccount();
    if (emptyAtStart)
        emailTextField->setFocus(Qt::OtherFocusReason);
}

void QuillonNewsletterViewController_macOS::sheetWillDisappear()
{
    // Drops an animation start that is still waiting when the sheet closes within the delay.
    platform::RunLoop::main().cancelPerformRequestsWithTarget(this);
    if (m_alert)
        m_alert->close();
    // From here on presentOver can show a new sheet, even if this object lives on for a while.
    if (visible() == this)
        visible() = nullptr;
    BaseSheet::sheetWillDisappear();
}

void QuillonNewsletterViewController_macOS::prefillFromAccount()
{
    std::pair<std::string, std::string> names;
    // An installed source replaces the account lookup entirely, even when it returns empty names.
    // getpwuid may return null, and its record sits in storage that a later call can overwrite, so
    // the names are copied out at once.
    if (nameSource()) {
        names = nameSource()();
    } else if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_gecos) {
        names = namesFromFullNameField(account->pw_gecos);
    }
    // A field stays as it is when its source is empty; the account has no e-mail address here.
    if (!names.first.empty())
        firstNameTextField->setText(QString::fromStdString(names.first));
    if (!names.second.empty())
        lastNameTextField->setText(QString::fromStdString(names.second));
}

void QuillonNewsletterViewController_macOS::showAlert(bool warning, const std::string& message, const std::string& detail,
                                                      std::function<void()> ended)
{
    // Falls back to the content view when there is no sheet window, so the alert has a parent to
    // be modal to.
    QWidget* parent = sheet() ? static_cast<QWidget*>(sheet()) : contentView();
    auto* alert = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, QString(),
                                  QString::fromStdString(message), QMessageBox::Ok, parent);
    alert->setObjectName("newsletterAlert");
    if (!detail.empty())
        alert->setInformativeText(QString::fromStdString(detail));
    alert->setWindowModality(Qt::WindowModal);
    // The alert deletes itself once closed, so m_alert must not be used after the finished handler
    // has run.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    std::weak_ptr<HVBaseSheet> alive = weak_from_this();
    QObject::connect(alert, &QMessageBox::finished, alert, [this, alive, ended = std::move(ended)](int) {
        if (!alive.lock())
            return;
        // Cleared before ended runs: after a sign-up that callback closes the sheet, and
        // sheetWillDisappear would otherwise try to close this alert again.
        m_alert = nullptr;
        if (ended)
            ended();
    });
    m_alert = alert;
    // open returns at once, so code after showAlert runs while the alert is still up; what has to
    // wait for it belongs in ended.
    alert->open();
}

void QuillonNewsletterViewController_macOS::openURL(const std::string& url)
{
    // Both the privacy link and the social button come through here, so an address that is not
    // https is dropped without a message whichever was clicked.
    if (!isHTTPS(QUrl(QString::fromStdString(url))))
        return;
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QuillonNewsletterViewController_macOS::subscribeAction()
{
    const std::string email = emailTextField->text().toStdString();
    // A bad address returns before the buttons are disabled, so the form can be corrected and sent
    // again.
    if (email.empty() || !QuillonNewsletter::isValidEmailAddress(email)) {
        showAlert(true, LocalizedNewsletterString("_Newsletter_Error_Email_Invalid"), {}, {});
        return;
    }
    // Disabling the buttons prevents a second sign-up during the first, and cancelOperation reads
    // the same state to ignore Escape.
    subscribeButton->setEnabled(false);
    cancelButton->setEnabled(false);
    const std::string firstName = firstNameTextField->text().toStdString();
    const std::string lastName = lastNameTextField->text().toStdString();
    std::weak_ptr<HVBaseSheet> alive = weak_from_this();
    QuillonNewsletter::shared().subscribe(email, firstName, lastName, [this, alive, email](std::optional<NetworkError> error) {
        // The reply can arrive after the sheet has gone. Skipping the rest loses only the alert,
        // since subscribe has already recorded a success by then.
        if (!alive.lock())
            return;
        if (!error) {
            // On success the buttons stay disabled, and dismissing the thank-you alert closes the
            // sheet.
            showAlert(false, LocalizedNewsletterString("_Newsletter_Thank_You_For_Subscribing"),
                      fillFormat(LocalizedNewsletterString("_Newsletter_Email_Sent_Please_Confirm_Subscription"), email),
                      [this] { close(); });
            return;
        }
        subscribeButton->setEnabled(true);
        cancelButton->setEnabled(true);
        // Only a refusal carries an HTTP status, so it gets the translated sentence with the
        // number filled in, such as 503; the other kinds describe themselves.
        const std::string detail =
            error->kind == NetworkError::Kind::Refused
                ? fillFormat(LocalizedNewsletterString("_Newsletter_Error_HTTP_Request_Error"), std::to_string(error->code))
                : error->localizedDescription();
        showAlert(true, LocalizedNewsletterString("_Newsletter_Error"), detail, {});
    });
}

void QuillonNewsletterViewController_macOS::cancelAction()
{
    // Stores the cancel before closing, so the form is not offered again later. A sheet that
    // closes after a sign-up does not pass through here.
    QuillonNewsletter::shared().newsletterFormWasCanceled();
    close();
}

// The Cancel button's enabled state doubles as the sign that no sign-up is running. It stays
// disabled after a success, so Escape cannot then record a cancel.
void QuillonNewsletterViewController_macOS::cancelOperation()
{
    // Escape is Cancel, except while the sign-up is under way.
    if (cancelButton && cancelButton->isEnabled())
        cancelAction();
}
