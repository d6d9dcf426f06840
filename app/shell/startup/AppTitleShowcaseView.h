#pragma once

// The application's name and major version in the start-up window, one image per character,
// tinted for the appearance, set with fixed per-character spacing and scaled down to fit; the
// full version number stands small beside it. Asked to, the characters fly in from twice their
// size, spread out and above the word, one every third of a second.

#include "platform/foundation/NotificationCenter.h"

#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>


class AppTitleShowcaseView : public QWidget {
public:
    AppTitleShowcaseView(bool isBeta, QString versionNumber, QWidget* parent);

    // The images of the title: "StartupWindowLetters_" and each character of the name, then the
    // major-version digit of versionNumber (nothing for a version that does not start with one).
    static std::vector<QString> titleImageNamesForVersion(const QString& versionNumber);

    void createLayers();
    void addOrderInAnimations();
    QVariantAnimation* orderInAnimation() const { return m_animation; }
    double orderInDuration() const;

    struct Character {
        QImage mask;        // the character's shape, 1x and 2x
        QImage mask2x;
        QImage tinted;      // in the appearance's text colour
        QImage tinted2x;
        QRectF frame;       // laid out, in the view
        double opacity = 1;
        QPointF offset;     // of the flight, added to the frame's centre
        double scale = 1;
    };
    const std::vector<Character>& characters() const { return m_characters; }
    bool hasVersionText() const { return !m_versionNumber.isEmpty(); }
    // The version text's rectangle (its lower left corner is the laid-out position).
    QRectF versionTextRect() const;
    double versionTextOpacity() const { return m_versionOpacity; }
    bool hasBadge() const { return m_isBeta && !m_badge.isNull(); }
    QPointF badgeCentre() const { return m_badgeCentre; }
    double badgeOpacity() const { return m_badgeOpacity; }
    // The colour the characters are tinted with.
    QColor textColor() const { return m_textColor; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void layoutLayers();
    void showAnimationTime(double seconds);

    bool m_isBeta;
    QString m_versionNumber;
    std::vector<Character> m_characters;
    QImage m_badge;
    QColor m_textColor;
    QFont m_versionFont;
    QPointF m_versionPosition;
    QPointF m_versionOffset;
    double m_versionOpacity = 1;
    QPointF m_badgeCentre;
    double m_badgeScale = 1;
    double m_badgeOpacity = 1;
    QPointer<QVariantAnimation> m_animation;
    platform::ObserverToken m_appearanceObserver;
};
