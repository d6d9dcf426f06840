/*
 * Shows one campaign from the first display to the moment it counts as seen. display builds the
 * widgets, shows the window and starts the page request; the HTTP callback prepares the data and
 * posts it to the main loop, where the page view takes it. These callbacks hold a weak pointer to
 * the viewer's m_lifetime, so an answer that comes after the window is gone is dropped. Both
 * buttons end in close(), whose closeEvent discards the campaign. A static pointer holds the
 * viewer displayed last.
 */
#include "app/shell/QNAdsMacViewer.h"

#include "app/shell/QNAds.h"
#include "app/shell/QNAdsViewerLayout.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequest.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <map>
#include <set>

namespace {

// Empty until setURLOpenerForTesting fills it; openInBrowser then uses QDesktopServices.
QNAdsMacViewer::URLOpener& opener()
{
    static QNAdsMacViewer::URLOpener open;
    return open;
}

// Returned by reference so that callers can assign it. It owns nothing: a closing or dying viewer
// clears it, but only when it still points to that viewer.
QNAdsMacViewer*& visible()
{
    static QNAdsMacViewer* viewer = nullptr;
    return viewer;
}

QString localized(const char* key)
{
    return QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey(key, ""));
}

// The web browser receives https addresses only: a campaign must never start another program.
void openInBrowser(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty())
        return;
    const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    if (opener())
        opener()(address);
    else
        QDesktopServices::openUrl(url);
}

// Rounds to the nearest pixel instead of cutting off: x 10.6 becomes 11, where a plain int
// conversion would give 10.
QRect toQRect(const platform::Rect& rect)
{
    return QRect(int(std::lround(rect.origin.x)), int(std::lround(rect.origin.y)), int(std::lround(rect.size.width)),
                 int(std::lround(rect.size.height)));
}

} // namespace

// A spinning indicator, shown only while it turns.
class QNAdsProgressIndicator : public QWidget {
public:
    explicit QNAdsProgressIndicator(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
    {
        setObjectName("progressIndicator");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer->setInterval(80);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 80 ms make one turn in 960 ms.
            m_step = (m_step + 1) % 12;
            update();
        });
        hide();
    }
    void startAnimation()
    {
        show();
        m_timer->start();
    }
    void stopAnimation()
    {
        m_timer->stop();
        hide();
    }
    // The timer is the only record that a page is loading; isLoadingPage reads it through this.
    bool isAnimating() const { return m_timer->isActive(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const double radius = std::min(width(), height()) / 2.0;
        QColor colour = palette().color(QPalette::WindowText);
        for (int i = 0; i < 12; ++i) {
            // Opacity runs from 0.15 to 1.0 around the circle. With m_step 3, spoke 3 gives 0 and
            // is faintest, spoke 2 gives 11 and is opaque. Adding 12 keeps the remainder from
            // going negative when i is below m_step.
            colour.setAlphaF(0.15 + 0.85 * double((i + 12 - m_step) % 12) / 11.0);
            painter.setPen(QPen(colour, radius * 0.18, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
            painter.rotate(-30);
        }
    }

private:
    QTimer* m_timer;
    int m_step = 0;
};

// The campaign's page as rich text: no scripts, no forms, no navigation of its own. Images come
// only from the host of the page itself and are fetched off the main thread.
class QNAdsPageView : public QTextBrowser {
public:
    explicit QNAdsPageView(QWidget* parent) : QTextBrowser(parent)
    {
        setObjectName("webView");
        // With links not opened by the widget, a click only emits anchorClicked, and linkActivated
        // decides what happens.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { linkActivated(link); });
    }

    // The address is stored before setHtml because loadResource resolves image names against it.
    // The HTML is kept so that fetchImage can lay the page out again.
    void showPage(const QUrl& pageURL, const QString& html)
    {
        m_pageURL = pageURL;
        m_html = html;
        setHtml(html);
    }
    int refusedNavigations() const { return m_refused; }
    void setAlive(std::weak_ptr<QNAdsMacViewer*> alive) { m_alive = std::move(alive); }

protected:
    // Answers from m_images, or starts a fetch and returns nothing for now. When the picture
    // arrives, fetchImage sets the HTML again and the next request for it finds the stored image.
    // Other resources, such as style sheets, stay empty.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return {};
        const QUrl url = m_pageURL.resolved(name);
        if (!isOnCampaignHost(url))
            return {};
        const QString key = url.toString(QUrl::FullyEncoded);
        if (auto found = m_images.find(key); found != m_images.end())
            return found->second;
        // insert reports true only the first time, so each address is fetched once. Without this,
        // every new layout would request pending and failed images again.
        if (m_requested.insert(key).second)
            fetchImage(url);
        return {};
    }

private:
    // Scheme, host and port must all equal the page's. QUrl gives port -1 when none is written, so
    // an image address with ":443" does not match a page address without it.
    bool isOnCampaignHost(const QUrl& url) const
    {
        return url.isValid() && url.scheme() == m_pageURL.scheme() && url.host() == m_pageURL.host() &&
               url.port() == m_pageURL.port() &&
               platform::net::HTTPClient::isAllowedURL(url.toString(QUrl::FullyEncoded).toStdString());
    }

    void fetchImage(const QUrl& url)
    {
        platform::net::HTTPRequest request;
        request.url = url.toString(QUrl::FullyEncoded).toStdString();
        request.maximumBodyBytes = QNAdsMacViewer::kMaximumPageBytes;
        const QString key = url.toString(QUrl::FullyEncoded);
        // The callback takes a copy of the weak pointer instead of this, because the page view may
        // be destroyed before the answer arrives.
        auto alive = m_alive;
        platform::net::HTTPClient::performAsync(std::move(request), [alive, key](platform::net::HTTPResponse response) {
            // QImage, unlike QPixmap, may be decoded outside the GUI thread, so only the finished
            // picture goes to the main loop. A failed request leaves it null, and it is then
            // ignored.
            QImage image;
            if (!response.transportError && response.statusCode == 200)
                image.loadFromData(reinterpret_cast<const uchar*>(response.body.data()), int(response.body.size()));
            platform::RunLoop::main().post([alive, key, image] {
                auto viewer = alive.lock();
                if (!viewer || image.isNull())
                    return;
                // The lifetime pointer leads to the viewer, not the page, so the page is found by
                // the object name its constructor sets. The two names must stay equal or no
                // picture appears.
                auto* page = (*viewer)->findChild<QNAdsPageView*>("webView");
                if (!page)
                    return;
                page->m_images[key] = image;
                page->document()->addResource(QTextDocument::ImageResource, QUrl(key), image);
                // Lays the page out again with the picture's real size.
                page->setHtml(page->m_html);
            });
        });
    }

    // Relative links are resolved first, so "offer.html" on an https page counts as https, while a
    // "mailto:" link only raises the refused count.
    void linkActivated(const QUrl& link)
    {
        const QUrl url = m_pageURL.resolved(link);
        // Activated links go to the web browser; the page itself stays as it is.
        if (url.scheme() == "https" && !url.host().isEmpty())
            openInBrowser(url);
        else
            ++m_refused;
    }

    QUrl m_pageURL;
    QString m_html;
    std::map<QString, QImage> m_images;
    std::set<QString> m_requested;
    std::weak_ptr<QNAdsMacViewer*> m_alive;
    int m_refused = 0;
};

QNAdsMacViewer::QNAdsMacViewer(std::shared_ptr<QNAdsCampaign> campaign, QNAds& ads)
    : QWidget(nullptr, Qt::Window), m_campaign(std::move(campaign)), m_ads(ads)
{
    setObjectName("QNAdsMacViewer");
    // Qt deletes the viewer after an accepted close, so it must be created with new, as present
    // does, and no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

QNAdsMacViewer::~QNAdsMacViewer()
{
    // Covers a viewer destroyed without a close event; a newer viewer's entry is left alone.
    if (visible() == this)
        visible() = nullptr;
}

void QNAdsMacViewer::present(QNAds& ads, std::shared_ptr<QNAdsCampaign> campaign)
{
    auto* viewer = new QNAdsMacViewer(std::move(campaign), ads);
    viewer->display();
}

void QNAdsMacViewer::setURLOpenerForTesting(URLOpener open)
{
    opener() = std::move(open);
}

QNAdsMacViewer* QNAdsMacViewer::visibleViewer()
{
    return visible();
}

// False before the widgets are built. It stays true after a failed load, since only a loaded page
// stops the indicator.
bool QNAdsMacViewer::isLoadingPage() const
{
    return m_progressIndicator && m_progressIndicator->isAnimating();
}

int QNAdsMacViewer::refusedNavigationCount() const
{
    return m_webView ? m_webView->refusedNavigations() : 0;
}

void QNAdsMacViewer::buildWindowsAndViews()
{
    if (m_built)
        return;
    m_built = true;
    // The window is still hidden, so Qt holds the resize event back until it is shown; by then the
    // child widgets that layoutViews needs exist.
    resize(int(QNAdsViewerLayout::kContentWidth), int(QNAdsViewerLayout::kContentHeight));
    setMinimumSize(int(QNAdsViewerLayout::kMinimumWidth), int(QNAdsViewerLayout::kMinimumHeight));
    m_webView = new QNAdsPageView(this);
    // Must come before showPage: images requested with an empty pointer would be fetched and then
    // thrown away.
    m_webView->setAlive(m_lifetime);
    m_showPromotedURLButton = new QPushButton(localized("_QNAds_OpenButtonTitle"), this);
    m_showPromotedURLButton->setObjectName("showPromotedURLButton");
    m_showPromotedURLButton->setDefault(true);
    m_showPromotedURLButton->setAutoDefault(true);
    QObject::connect(m_showPromotedURLButton, &QPushButton::clicked, this, [this] { openPromotedPage(); });
    m_noThanksButton = new QPushButton(localized("_QNAds_NoThanksButtonTitle"), this);
    m_noThanksButton->setObjectName("noThanksButton");
    m_noThanksButton->setAutoDefault(false);
    QObject::connect(m_noThanksButton, &QPushButton::clicked, this, [this] { noThankYou(); });
    m_neverShowAgainCheckBox = new QCheckBox(localized("_QNAds_ShowNoMoreAdsCheckBox"), this);
    m_neverShowAgainCheckBox->setObjectName("neverShowAgainCheckBox");
    QFont mini = m_neverShowAgainCheckBox->font();
    mini.setPointSizeF(9);
    m_neverShowAgainCheckBox->setFont(mini);
    m_progressIndicator = new QNAdsProgressIndicator(this);
    layoutViews();
}

void QNAdsMacViewer::layoutViews()
{
    if (!m_built)
        return;
    auto fitted = [](QWidget* widget) {
        const QSize size = widget->sizeHint();
        return platform::Size(size.width(), size.height());
    };
    const double height = this->height();
    const auto frames = QNAdsViewerLayout::frames(platform::Size(width(), height), fitted(m_showPromotedURLButton),
                                                  fitted(m_noThanksButton), fitted(m_neverShowAgainCheckBox));
    // The layout counts from the bottom, Qt from the top. In a window 600 high the page frame
    // starts at 52 and is 548 high, so its top becomes 600 - 52 - 548 = 0.
    m_webView->setGeometry(toQRect(QNAdsViewerLayout::flipped(frames.page, height)));
    m_showPromotedURLButton->setGeometry(toQRect(QNAdsViewerLayout::flipped(frames.openButton, height)));
    m_noThanksButton->setGeometry(toQRect(QNAdsViewerLayout::flipped(frames.noThanksButton, height)));
    m_neverShowAgainCheckBox->setGeometry(toQRect(QNAdsViewerLayout::flipped(frames.checkBox, height)));
    m_progressIndicator->setGeometry(toQRect(QNAdsViewerLayout::flipped(frames.progressIndicator, height)));
}

void QNAdsMacViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void QNAdsMacViewer::display()
{
    buildWindowsAndViews();
    // A campaign that overrides the opt-out offers no check box; noThankYou tests the same flag
    // before it stores anything.
    m_neverShowAgainCheckBox->setVisible(!m_campaign->neverShowOverridden);
    setWindowTitle(QString::fromStdString(m_campaign->campaignTitle));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    m_showPromotedURLButton->setFocus();
    loadDisplayURL();
    m_windowIsVisible = true;
    // A viewer displayed earlier loses its entry here but is not closed.
    visible() = this;
}

void QNAdsMacViewer::loadDisplayURL()
{
    m_progressIndicator->startAnimation();
    platform::net::HTTPRequest request;
    request.url = m_campaign->displayURL;
    request.maximumBodyBytes = kMaximumPageBytes;
    std::weak_ptr<QNAdsMacViewer*> alive = m_lifetime;
    // Copied for the callback, which may not touch the viewer's members outside the main loop.
    const QUrl pageURL(QString::fromStdString(m_campaign->displayURL));
    platform::net::HTTPClient::performAsync(std::move(request), [alive, pageURL](platform::net::HTTPResponse response) {
        const bool loaded = !response.transportError && response.statusCode == 200;
        QString html = loaded ? QString::fromUtf8(response.body.data(), qsizetype(response.body.size())) : QString();
        platform::RunLoop::main().post([alive, pageURL, loaded, html = std::move(html)] {
            // The lock keeps the pointer's holder alive, not the window. That is enough because
            // this runs on the main loop, where the window is also destroyed.
            auto viewer = alive.lock();
            // A page that does not load leaves the indicator turning; the buttons keep working.
            if (!viewer || !loaded)
                return;
            (*viewer)->m_webView->showPage(pageURL, html);
            (*viewer)->m_progressIndicator->stopAnimation();
        });
    });
}

void QNAdsMacViewer::openPromotedPage()
{
    openInBrowser(QUrl(QString::fromStdString(m_campaign->promotedURL)));
    // Closes even when openInBrowser turned the address down, so the campaign is discarded either
    // way.
    close();
}

void QNAdsMacViewer::noThankYou()
{
    // The check box is read only here: opening the promoted page or closing from the title bar
    // ignores a tick.
    if (!m_campaign->neverShowOverridden && m_neverShowAgainCheckBox->isChecked())
        QNAdsCampaign::setGlobalNeverShowAgainFlag();
    close();
}

void QNAdsMacViewer::closeEvent(QCloseEvent* event)
{
    windowWillClose();
    QWidget::closeEvent(event);
}

void QNAdsMacViewer::windowWillClose()
{
    // A window can receive more than one close event; the campaign is discarded at the first.
    if (m_closed)
        return;
    m_closed = true;
    m_windowIsVisible = false;
    m_campaign->discardCampaign();
    // Cleared now because Qt deletes the viewer later, and visibleViewer must not return a closed
    // window in between.
    if (visible() == this)
        visible() = nullptr;
}
