#pragma once

// The sheet that comes before the showroom while its resource pack is not on this computer: it
// asks whether to download the pack, shows the download's progress, reports a failure with the
// error's own texts (and then asks again), and hands over to its continue block once the pack
// is ready or the person cancelled.

#include "core/canvas/qt/BaseSheet.h"
#include "core/showroom/MNShowroomDownloadResourcesController.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>


class ShowroomDownloadResourcesSheet : public BaseSheet, public MNShowroomDownloadResourcesControllerDelegateProtocol {
public:
    // (error or none, cancelled)
    using ContinueBlock = std::function<void(const std::optional<platform::Error>&, bool)>;

    ShowroomDownloadResourcesSheet(std::shared_ptr<MNShowroomDownloadResourcesController> controller, ContinueBlock block);
    ~ShowroomDownloadResourcesSheet() override;
    static std::shared_ptr<ShowroomDownloadResourcesSheet> initWithShowroomDownloadResourcesControllerAndContinueBlock(
        std::shared_ptr<MNShowroomDownloadResourcesController> controller, ContinueBlock block);

    std::optional<std::string> title() const override;
    bool isResizable() const override { return false; }
    QSize initialSize() const override { return QSize(617, 200); }
    QSize minSheetSize() const override { return QSize(617, 200); }
    QSize maxSheetSize() const override { return QSize(617, 200); }
    void cancelOperation() override;

    void updateContentView();
    void startDownload();
    void cancelDownload();
    void cancel();

    void showroomDownloadResourcesControllerChangedStatus(MNShowroomDownloadResourcesController& controller) override;
    void showroomDownloadResourcesControllerChangedUpdateProgress(float progress, const std::string& message) override;

    // --- Parts, for the window's tests
    QWidget* askDownloadView() const { return m_askDownloadView; }
    QWidget* downloadingView() const { return m_downloadingView; }
    QLabel* messageTextField() const { return m_messageTextField; }
    QPushButton* downloadButton() const { return m_downloadButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* cancelDownloadButton() const { return m_cancelDownloadButton; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QLabel* progressMessageTextField() const { return m_progressMessageTextField; }
    const std::shared_ptr<MNShowroomDownloadResourcesController>& showroomDownloadResourcesController() const
    {
        return m_showroomDownloadResourcesController;
    }

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "ShowroomDownloadResourcesSheet"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void teardown() override;

private:
    void callContinueBlock(const std::optional<platform::Error>& error, bool cancelled);
    void showOnly(QWidget* shown, QWidget* hidden);

    std::shared_ptr<MNShowroomDownloadResourcesController> m_showroomDownloadResourcesController;
    // The controller keeps its delegates; this relay holds the sheet weakly, so a shown sheet is
    // never kept alive by the shared controller.
    std::shared_ptr<MNShowroomDownloadResourcesControllerDelegateProtocol> m_controllerRelay;
    ContinueBlock m_continueBlock;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_askDownloadView;
    QPointer<QWidget> m_downloadingView;
    QPointer<QLabel> m_messageTextField;
    QPointer<QPushButton> m_downloadButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_cancelDownloadButton;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_progressMessageTextField;
};
