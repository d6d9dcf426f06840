#pragma once

// One row of the shared styles list: the style's preview (its rectangle thumbnail, 70 points),
// its name and the number of its users. The list paints rows through these cells and makes a
// cell only for a row it shows, so a canvas with many styles draws previews for the visible rows
// alone. A cell follows its style's name and users; a change of the style (or a burst of them)
// redraws the preview once, 0.05 s later. Main thread only.

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class MNFilterCollection;
class QTimer;
class StylesContentViewModelObserver;

class SharedFilterCollectionsContentViewSharedFilterCollectionCellView : public QObject {
public:
    static constexpr double kPreviewDelaySeconds = 0.05;
    static double previewImageWidth() { return 70; }

    // `changed` asks the list to repaint the row; `scale` gives the window's pixels per point
    // (0 while the list has no window).
    SharedFilterCollectionsContentViewSharedFilterCollectionCellView(std::function<void()> changed,
                                                                     std::function<double()> scale,
                                                                     QObject* parent = nullptr);
    ~SharedFilterCollectionsContentViewSharedFilterCollectionCellView() override;

    const std::shared_ptr<MNFilterCollection>& filterCollection() const { return m_filterCollection; }
    void setFilterCollection(const std::shared_ptr<MNFilterCollection>& collection);

    const QImage& previewImage() const { return m_previewImage; }
    const QString& nameText() const { return m_nameText; }
    const QString& countText() const { return m_countText; }
    bool previewIsPending() const;
    bool needsUpdateWhenMovingToWindow() const { return m_needsUpdateWhenMovingToWindow; }
    int previewsDrawn() const { return m_previewsDrawn; }

    void delayedUpdatePreview();
    void updatePreview();
    void updateCountTextField();
    // The list got a window: a preview that waited for one is scheduled.
    void viewDidMoveToWindow();

    // Where the parts sit in a row of `bounds` (top-down), given the label heights.
    struct Layout {
        QRect preview;
        QRect name;
        QRect count;
    };
    static Layout layoutInBounds(const QRect& bounds, int nameHeight, int countHeight);

private:
    void updateName();

    std::function<void()> m_changed;
    std::function<double()> m_scale;
    std::shared_ptr<MNFilterCollection> m_filterCollection;
    std::shared_ptr<StylesContentViewModelObserver> m_observer;
    QTimer* m_delayedUpdatePreviewTimer = nullptr;
    QImage m_previewImage;
    QString m_nameText;
    QString m_countText;
    bool m_needsUpdateWhenMovingToWindow = false;
    int m_previewsDrawn = 0;
};
