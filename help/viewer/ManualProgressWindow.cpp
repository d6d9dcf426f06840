/*
 * Keeps one reusable window whose bar starts from zero at each beginShowingProgress, moves through
 * setCurrentProgress, and is only hidden, not reset, by endShowingProgress.
 */
#include "help/viewer/ManualProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace help {

ManualProgressWindow& ManualProgressWindow::shared()
{
    // Created on the first call and never deleted, so no widget destructor runs at exit after the
    // application object is gone.
    static ManualProgressWindow* window = new ManualProgressWindow;
    return *window;
}

ManualProgressWindow::ManualProgressWindow(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName("ManualProgressWindow");
    setWindowTitle("Mondrel Help");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Downloading the user guide…", this));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("ManualProgressBar");
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    setFixedWidth(340);
}

void ManualProgressWindow::beginShowingProgress()
{
    setCurrentProgress(0);
    show();
    raise();
}

void ManualProgressWindow::endShowingProgress()
{
    hide();
}

void ManualProgressWindow::setCurrentProgress(double progress)
{
    m_progress = progress;
    if (progress < 0) {
        m_bar->setRange(0, 0);
        return;
    }
    // A negative value leaves the range at 0 to 0, so it is restored first; 0.256 then shows as
    // 256, and 1.2 stops at 1000.
    m_bar->setRange(0, 1000);
    m_bar->setValue(int(std::min(progress, 1.0) * 1000 + 0.5));
}

} // namespace help
