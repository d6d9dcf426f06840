#pragma once

// The context menu of a secondary click on the canvas (and of a layers row), and the work of its
// items. One builder is made per request; it parents itself to the menu it returns, so it lives
// exactly as long as that menu. The menu acts on the selection as it was when it was built: on
// the whole selection for arranging, deleting, grouping, mirroring, pasting a style, labels and
// filters, and on one principal object (the first selected object under the pointer, else the
// first selected object) for the per-object items.
//
// Every item is enabled; its action's name is the item's object name ("bringToFront:"), what it
// stands for its represented object (MenuItemRepresentedObject). Checked items are "on"; an item
// in the mixed state shows a dash over its icon and carries the property "mixedState".
//
// The items of the objects under the pointer get thumbnails: the objects are copied on the main
// thread, rendered one after the other on a worker and the icons set on the main thread; the
// job stops when the menu closes or goes.

#include "core/modelbase/MNObjectCollections.h"
#include "platform/foundation/Value.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <string>

class BaseContainerContentView;
class LayersContentViewProtocol;
class MNDocumentCanvasView;
class QAction;
class QImage;
class QMenu;
class QWidget;

class ObjectsOptionsMenuBuilder : public QObject {
public:
    static constexpr std::int64_t kMaximumTitleLength = 25;
    static constexpr double kThumbnailSize = 24;

    ObjectsOptionsMenuBuilder();
    ~ObjectsOptionsMenuBuilder() override;

    // The layers panel may be absent (no reveal item then); the window takes the sheets and
    // alerts and gives the colour space of the filter previews.
    void initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(const std::shared_ptr<MNDocumentCanvasView>& view,
                                                                        BaseContainerContentView* layersContentView,
                                                                        QWidget* windowForSheet);
    bool showObjectsUnderMouseSection() const { return m_showObjectsUnderMouseSection; }
    void setShowObjectsUnderMouseSection(bool show) { m_showObjectsUnderMouseSection = show; }

    // A new menu the caller owns (the builder goes with it), or none when it would hold nothing.
    // The objects under the mouse come in hit order (bottom first); they are listed topmost first.
    QMenu* menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(const MNBaseObjectList& selectedObjects,
                                                                            const MNBaseObjectList& objectsUnderMouse,
                                                                            double contentsScale);

    const MNBaseObjectList& objectsForContextualMenu() const { return m_objectsForContextualMenu; }
    const MNBaseObjectList& selectedObjects() const { return m_selectedObjects; }
    const std::shared_ptr<MNBaseObject>& principalObject() const { return m_principalObject; }

    // --- Item actions (the item is the sender)
    void bringToFront(QAction* sender);
    void sendToBack(QAction* sender);
    void deleteObject(QAction* sender);
    void duplicateObject(QAction* sender);
    void revealInLayersContentView(QAction* sender);
    void convertToPathObject(QAction* sender);
    void mirrorHorizontal(QAction* sender);
    void mirrorVertical(QAction* sender);
    void enterSingleObjectEditMode(QAction* sender);
    void toggleLock(QAction* sender);
    void toggleEnabled(QAction* sender);
    void group(QAction* sender);
    void ungroup(QAction* sender);
    void copyFilters(QAction* sender);
    void pasteFilters(QAction* sender);
    void saveFiltersAsPreset(QAction* sender);
    void exportContents(QAction* sender);
    void setLabel(QAction* sender);
    void editLabels(QAction* sender);
    void addFilterWithoutAssigningNewDefaultValues(QAction* sender);
    void applyEffectPreset();
    void addFilterCollection(QAction* sender);
    void resetAllLetters();
    void contextualMenuDidSelectObject(QAction* sender);

    // --- Thumbnails
    // For measurements and pictures: render the thumbnails before the menu is returned instead
    // of on a worker.
    void setRendersThumbnailsBeforeReturning(bool render) { m_rendersThumbnailsBeforeReturning = render; }
    // Icons set so far, and whether the job has finished (or stopped).
    int thumbnailsApplied() const { return m_thumbnailsApplied; }
    bool thumbnailJobFinished() const { return m_thumbnailJobFinished; }
    // The file name an export of the object proposes: its name with "/" and control characters
    // replaced, and the suffix.
    static std::string proposedExportFileName(const MNBaseObject& object, const std::string& suffix);

private:
    struct ThumbnailJob;

    QAction* addItem(QMenu& menu, const std::string& titleKey, const char* action,
                     const platform::Value& representedObject = platform::Value());
    void addObjectItems(QMenu& menu);
    void addGroupingItems(QMenu& menu);
    void addStyleItems(QMenu& menu);
    void addLabelItems(QMenu& menu);
    void addFilterItems(QMenu& menu);
    void performItem(QAction* item);
    void startThumbnailJob(QMenu& menu, double contentsScale);
    void applyThumbnail(QAction* item, const QImage& image, double scale);
    std::shared_ptr<MNBaseObject> representedBaseObject(QAction* sender) const;
    MNBaseObjectList liveSelection() const;

    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    QPointer<BaseContainerContentView> m_layersContentView;
    QPointer<QWidget> m_windowForSheet;
    MNBaseObjectList m_objectsForContextualMenu;
    MNBaseObjectList m_selectedObjects;
    std::shared_ptr<MNBaseObject> m_principalObject;
    bool m_showObjectsUnderMouseSection = true;
    bool m_rendersThumbnailsBeforeReturning = false;
    double m_contentsScale = 1;
    int m_thumbnailsApplied = 0;
    bool m_thumbnailJobFinished = false;
    std::shared_ptr<std::atomic<bool>> m_thumbnailJobCancelled;
};
