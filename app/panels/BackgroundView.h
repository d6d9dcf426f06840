#pragma once

// A view whose background is chosen by a mode number and which carries its subviews in an
// inner content view above that background:
//   0 nothing, 1 white, 2 checkerboard, 3 opaque background, 4 control background, 5 alternate
//   control background, 6 opaque background at 0.75, 7..16 a material (as a palette colour),
//   anything else nothing.
// The background is painted by the view itself; the content view is its only child.

#include "platform/foundation/ObserverToken.h"

#include <QBrush>
#include <QPixmap>
#include <QWidget>

#include <cstdint>

class BackgroundView : public QWidget {
public:
    explicit BackgroundView(QWidget* parent = nullptr);
    ~BackgroundView() override;

    std::int32_t backgroundMode() const { return m_backgroundMode; }
    void setBackgroundMode(std::int32_t mode);
    // The checkerboard of mode 2, also for views that draw it under something of their own.
    static const QPixmap& checkerboardPixmap();
    // Users place their subviews here.
    QWidget* viewForSubViews() const { return m_contentView; }

    // The brush of the current mode; Qt::NoBrush for none.
    virtual QBrush principalBackgroundColor() const;
    virtual void principalBackgroundColorDidChange();
    // Repaints after a tint or active-state change; counts for tests.
    int colourUpdateCount() const { return m_colourUpdates; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::int32_t m_backgroundMode = -1;
    QWidget* m_contentView;
    platform::ObserverToken m_tintObserver;
    int m_colourUpdates = 0;
};
