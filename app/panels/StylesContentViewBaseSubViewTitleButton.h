#pragma once

// A small image-only button of a styles row's header (remove, enable). It shows its icon mask
// tinted for the general tint of the appearance, scaled down to fit and never up, and follows
// tint changes.

#include "platform/foundation/ObserverToken.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>

class QVariantAnimation;

class StylesContentViewBaseSubViewTitleButton : public QAbstractButton {
public:
    explicit StylesContentViewBaseSubViewTitleButton(const QImage& iconMask, QWidget* parent = nullptr);
    ~StylesContentViewBaseSubViewTitleButton() override;

    const QImage& iconMask() const { return m_iconMask; }
    // A different mask is tinted and shown at once.
    void setIconMask(const QImage& iconMask);
    // The mask in the line colour of the general tint.
    void updateButtonIcon();
    const QImage& tintedIcon() const { return m_tintedIcon; }

    // The opacity the button draws with; animated over the given time when it is not 0.
    double drawingOpacity() const { return m_drawingOpacity; }
    void setDrawingOpacity(double opacity, int milliseconds = 0);

    // The mask filled with the colour, its alpha kept.
    static QImage tintedImage(const QImage& mask, const QColor& color);
    // The colour icons take for the current general tint.
    static QColor tintColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_iconMask;
    QImage m_tintedIcon;
    double m_drawingOpacity = 1.0;
    QPointer<QVariantAnimation> m_fade;
    platform::ObserverToken m_tintObserver;
};
