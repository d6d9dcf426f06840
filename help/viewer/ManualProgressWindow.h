#pragma once

// The small window that shows a manual download's progress: a bar that fills with the bytes
// received, or runs without end while the size is unknown and while the manual is unpacked.

#include <QWidget>

class QProgressBar;

namespace help {

class ManualProgressWindow : public QWidget {
public:
    static ManualProgressWindow& shared();
    explicit ManualProgressWindow(QWidget* parent = nullptr);

    void beginShowingProgress();
    void endShowingProgress();
    // 0...1; a negative value shows an indeterminate bar.
    void setCurrentProgress(double progress);
    double currentProgress() const { return m_progress; }
    QProgressBar* bar() const { return m_bar; }

private:
    QProgressBar* m_bar;
    double m_progress = 0;
};

} // namespace help
