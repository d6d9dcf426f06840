#pragma once

// The settings of the selected export job: one per-format view chosen by the job's class,
// shown in a vertical scroll area. An unknown class leaves the area empty.

#include <QWidget>

#include <memory>

class ExportSheet;
class ExportSheetJobConfigurationViewBaseView;
class MNBaseExportControllerJob;
class QScrollArea;

class ExportSheetJobConfigurationView : public QWidget {
public:
    ExportSheetJobConfigurationView(ExportSheet* exportSheet, QWidget* parent = nullptr);
    ~ExportSheetJobConfigurationView() override;

    void setJob(const std::shared_ptr<MNBaseExportControllerJob>& job);
    const std::shared_ptr<MNBaseExportControllerJob>& job() const { return m_job; }
    void updateCurrentView();
    // The per-format view's class name for the job ("ExportSheetJobConfigurationViewPNGView"),
    // none for a class it does not know. Job classes are asked for by name.
    static const char* viewClassForJob(const MNBaseExportControllerJob& job);
    ExportSheetJobConfigurationViewBaseView* currentView() const { return m_currentView; }
    QScrollArea* scrollView() const { return m_scrollView; }
    void teardown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ExportSheet* m_exportSheet; // not owned
    std::shared_ptr<MNBaseExportControllerJob> m_job;
    ExportSheetJobConfigurationViewBaseView* m_currentView = nullptr;
    QScrollArea* m_scrollView = nullptr;
};
