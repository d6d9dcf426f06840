#pragma once

// The application's icon in the start-up window, built from ten stacked image layers; asked to,
// the layers fly into place one after another: the background grows from 80 %, every other
// part shrinks from twice its size, each fading in, one part every 0.75 s.

#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cstdint>
#include <vector>


class AppIconShowcaseView : public QWidget {
public:
    AppIconShowcaseView(double overallAnimationDelay, QWidget* parent);

    static std::vector<QString> iconLayerImageNames();
    // The icon as its layers make it at rest, drawn over each other, as PNG bytes; empty when a
    // layer is missing.
    static std::vector<std::uint8_t> composedIconPNG();
    // The scale a layer starts its flight at: 0.8 for the background, 2 for every other part.
    static double initialScaleOfIconLayerAtIndex(std::size_t index);
    // Seconds from the start of the order-in animation to the end of the last part's flight.
    double orderInDuration() const;

    // Starts the order-in animation; a view that is hidden in its window shows the whole icon
    // at once instead.
    void addOrderInAnimations();
    void skipOrderInAnimationsAndDisplayContent();
    // The running order-in animation, if any (its current time is the animation's clock).
    QVariantAnimation* orderInAnimation() const { return m_animation; }

    // The frame every layer takes: the 1024-point square fitted into the view (never enlarged),
    // centred, on whole points.
    QRect layerFrame() const { return m_frame; }
    std::size_t layerCount() const { return m_layers.size(); }
    double layerOpacity(std::size_t index) const { return m_layers.at(index).opacity; }
    double layerScale(std::size_t index) const { return m_layers.at(index).scale; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    struct Layer {
        QString name;
        QImage scaled; // the image at the frame's size and the screen's pixel ratio
        double opacity = 0;
        double scale = 1;
    };
    void layoutLayers();
    void showAnimationTime(double seconds);
    void prepareScaledImages(double pixelRatio);

    double m_overallAnimationDelay;
    std::vector<Layer> m_layers;
    QImage m_backgroundShadow;
    QRect m_frame;
    double m_scaledPixelRatio = 0;
    QPointer<QVariantAnimation> m_animation;
};
