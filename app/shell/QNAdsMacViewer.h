#pragma once

// The campaign window: the campaign's page, a button that opens the promoted page in the web
// browser, one that declines, and a check box for no more campaigns. The page is not run by a
// browser engine: its HTML (at most 1 MB) is fetched through our HTTP client and shown as rich
// text, without scripts or forms; its images load only from the campaign's own host; a clicked
// link goes to the web browser, and only when it is https.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QPushButton;
class QNAds;
class QNAdsCampaign;
class QNAdsPageView;
class QNAdsProgressIndicator;

class QNAdsMacViewer : public QWidget {
public:
    static constexpr std::size_t kMaximumPageBytes = 1 << 20;
    using URLOpener = std::function<void(const std::string& url)>;

    QNAdsMacViewer(std::shared_ptr<QNAdsCampaign> campaign, QNAds& ads);
    ~QNAdsMacViewer() override;

    // Makes a viewer for the campaign and displays it; the viewer lives until its window closes.
    static void present(QNAds& ads, std::shared_ptr<QNAdsCampaign> campaign);
    // The web browser by default (https addresses only ever reach it).
    static void setURLOpenerForTesting(URLOpener opener);
    // The open viewer, if any (tests find the window through it).
    static QNAdsMacViewer* visibleViewer();

    void display();
    void openPromotedPage();
    void noThankYou();
    bool windowIsVisible() const { return m_windowIsVisible; }
    const QNAdsCampaign& campaign() const { return *m_campaign; }
    bool isLoadingPage() const;
    // Links the page tried to follow that were refused (not https).
    int refusedNavigationCount() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindowsAndViews();
    void layoutViews();
    void loadDisplayURL();
    void windowWillClose();

    std::shared_ptr<QNAdsCampaign> m_campaign;
    QNAds& m_ads;
    bool m_built = false;
    bool m_windowIsVisible = false;
    bool m_closed = false;
    QNAdsPageView* m_webView = nullptr;
    QPushButton* m_showPromotedURLButton = nullptr;
    QPushButton* m_noThanksButton = nullptr;
    QCheckBox* m_neverShowAgainCheckBox = nullptr;
    QNAdsProgressIndicator* m_progressIndicator = nullptr;
    std::shared_ptr<QNAdsMacViewer*> m_lifetime = std::make_shared<QNAdsMacViewer*>(this);
};
