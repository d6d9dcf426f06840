#pragma once

// A small sheet over a document window for long work done on the main thread: a message, an
// informative line, an icon, a progress bar and, when asked for, a Cancel button. Every change
// lets the main loop run one pass so the sheet stays current; during that pass only the
// Cancel button receives input, so a window close or an edit cannot run in the middle of the
// caller's work (they are dropped, and the person can repeat them when the work ends).

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class HVProgressSheet : public QObject
{
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 100;
    static constexpr int kBarX = 80;
    static constexpr int kBarWidth = 500;

    HVProgressSheet();
    ~HVProgressSheet() override;

    QString message() const;
    void setMessage(const QString& message);
    QString informative() const;
    void setInformative(const QString& informative);
    void setIcon(const QPixmap& icon);
    double progress() const;
    void setProgress(double progress);
    // The Cancel action; the button exists only when it is set before the sheet opens.
    void setCancelAction(std::function<void()> action) { m_cancelAction = std::move(action); }

    // Off for work that runs on a worker and reports through the main queue: the loop runs on
    // its own there, and a pass run from inside one of its own tasks would nest.
    void setPumpsEventsOnChange(bool pumps) { m_pumpsEventsOnChange = pumps; }

    void openAsSheetForWindow(QWidget* parent);
    void close();

    QDialog* window() const { return m_window.get(); }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    // Where the Cancel button of a fitted size goes (top-down coordinates), and the bar's
    // width that leaves 10 points before it.
    static QRect cancelButtonFrameForFittedSize(int width, int height);
    static int progressBarWidthForCancelButtonWidth(int width) { return kBarWidth - (width + 10); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pumpOnePass();

    std::unique_ptr<QDialog> m_window;
    QLabel* m_messageTextField;
    QLabel* m_informativeTextField;
    QProgressBar* m_progressIndicator;
    QLabel* m_iconView;
    QPushButton* m_cancelButton = nullptr;
    std::function<void()> m_cancelAction;
    bool m_pumping = false;
    bool m_pumpsEventsOnChange = true;
};
