#pragma once

// A centred, wrapped message in the secondary label colour where a panel has nothing to show.
// It fades in over 2.5 s and is removed at once.

#include <QVariantAnimation>
#include <QWidget>

#include <string>

class PlaceholderView : public QWidget {
public:
    PlaceholderView(const QRect& frame, std::string message, QWidget* parent = nullptr);

    // Made faded out inside the view; the caller keeps it.
    static PlaceholderView* displayPlaceholderInViewSuperviewWithMessage(QWidget* superview, const std::string& message);

    const std::string& message() const { return m_message; }
    void setMessage(const std::string& message);
    static QFont font();
    bool shouldConsiderVibrancy() const { return m_shouldConsiderVibrancy; }
    void setShouldConsiderVibrancy(bool consider) { m_shouldConsiderVibrancy = consider; }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    int redisplayCount() const { return m_redisplays; }

    int requiredHeightForWidth(int width) const;
    // Centres itself in the rectangle (parent coordinates), 16 points in from each side.
    void centerInBounds(const QRect& bounds);
    void centerInCurrentSuperview();
    void removePlaceholderFromSuperview();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_message;
    bool m_shouldConsiderVibrancy = false;
    double m_alpha = 1.0;
    int m_redisplays = 0;
    QVariantAnimation* m_fade = nullptr;
};
