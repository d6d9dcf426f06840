#pragma once

// A small view that shows one object rendered, centred on a faint rounded background. The
// rendering is kept for the view's size and made again only when the object, an update request
// or the size changes.

#include <QImage>
#include <QWidget>

#include <memory>

class MNBaseObject;

class ObjectPreviewView : public QWidget {
public:
    explicit ObjectPreviewView(QWidget* parent = nullptr);
    ~ObjectPreviewView() override;

    void setObjectToPreview(const std::shared_ptr<MNBaseObject>& object);
    const std::shared_ptr<MNBaseObject>& objectToPreview() const { return m_objectToPreview; }
    // Drops the kept rendering and redraws.
    void updatePreview();

    // How often the object was rendered, for tests.
    int renderCount() const { return m_renderCount; }
    const QImage& cachedImage() const { return m_cachedImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<MNBaseObject> m_objectToPreview;
    QImage m_cachedImage;
    QSize m_cachedImageUsedBoundsSize;
    int m_renderCount = 0;
};
