#pragma once

// The sheet that chooses the brush of an object's outline: every preset brush (built in, then
// the person's own) in an image browser, the chosen brush and a preview of the object wearing
// it. It removes the brush, saves the chosen brush as a preset of the person's own, deletes
// such presets from a thumbnail's context menu, and opens the strokes-brush editor on a copy of
// the chosen brush. Nothing changes on any object until Apply (or a double click on a preset);
// Apply gives the main object and every further object its own copy of the brush, or takes the
// brush off them all and switches it off.
//
// Thumbnails are drawn on the browser's workers from the sheet's own copies of the presets,
// which nothing changes while the sheet lives.

#include "core/canvas/qt/BaseSheet.h"
#include "core/canvas/qt/HVBaseSheetDelegate.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/ObserverToken.h"

#include <memory>
#include <vector>

class EditPathStrokesBrushSheet;
class MNPathBrush;
class ObjectPreviewView;
class QLabel;
class QPushButton;
class QScrollArea;

class SelectBrushSheet : public BaseSheet, public ImageBrowserViewDelegate, public HVBaseSheetDelegate {
public:
    static constexpr double kCellWidth = 300;
    static constexpr double kCellHeight = 50;

    SelectBrushSheet(std::shared_ptr<MNBaseObject> object, MNBaseObjectList furtherObjectsToApplyBrush);
    ~SelectBrushSheet() override;
    static std::shared_ptr<SelectBrushSheet> initWithObjectAndFurtherObjectsToApplyBrush(std::shared_ptr<MNBaseObject> object,
                                                                                         MNBaseObjectList furtherObjects);
    // Lets the inspector's edit-brush button open this sheet.
    static void registerClass();

    std::optional<std::string> title() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(650, 500); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }

    const std::shared_ptr<MNBaseObject>& object() const { return m_object; }
    const MNBaseObjectList& furtherObjectsToApplyBrush() const { return m_furtherObjects; }
    const std::vector<std::shared_ptr<MNPathBrush>>& availableBrushes() const { return m_availableBrushes; }
    void rebuildAvailableBrushes();
    const std::shared_ptr<MNPathBrush>& currentBrush() const { return m_currentBrush; }
    void setCurrentBrush(const std::shared_ptr<MNPathBrush>& brush);

    // --- Actions
    // Apply: gives the objects the brush (or none) and closes.
    void save();
    void saveAsPreset();
    void remove();
    void edit();
    void contextualMenuRemovePreset(const std::shared_ptr<MNPathBrush>& brush);

    // --- The editor's close
    void sheetWillClose(HVBaseSheet& sheet) override;

    // --- The browser
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    void imageBrowserViewDidDoubleClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                      ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double backingScaleFactor) override;
    QMenu* contextualMenuForItemForImageBrowserView(const std::shared_ptr<ImageBrowserItem>& item, ImageBrowserView& view) override;

    // --- Parts, for the window's tests
    ImageBrowserView* browserView() const { return m_browserView; }
    QScrollArea* browserScrollView() const { return m_browserScrollView; }
    QLabel* currentBrushImageView() const { return m_currentBrushImageView; }
    QLabel* noCurrentBrushLabel() const { return m_noCurrentBrushLabel; }
    QPushButton* saveAsPresetButton() const { return m_saveAsPresetButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    ObjectPreviewView* objectPreviewView() const { return m_objectPreviewView; }
    // The editor opened by Edit while it is open.
    std::shared_ptr<EditPathStrokesBrushSheet> openEditor() const;

protected:
    QWidget* createContentView() override;
    std::string nibName() const override { return "SelectBrushSheet"; }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void teardown() override;

private:
    static std::shared_ptr<MNPathBrush> brushOfItem(const ImageBrowserItem& item);
    void selectItemOfCurrentBrush();
    void updateCurrentBrushImage();

    std::shared_ptr<MNBaseObject> m_object;
    MNBaseObjectList m_furtherObjects;
    std::shared_ptr<MNPathBrush> m_currentBrush;
    std::vector<std::shared_ptr<MNPathBrush>> m_availableBrushes;
    std::weak_ptr<EditPathStrokesBrushSheet> m_editor;
    platform::ObserverToken m_presetsObserver;

    ImageBrowserView* m_browserView = nullptr;
    QScrollArea* m_browserScrollView = nullptr;
    QLabel* m_currentBrushImageView = nullptr;
    QLabel* m_noCurrentBrushLabel = nullptr;
    QPushButton* m_saveAsPresetButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ObjectPreviewView* m_objectPreviewView = nullptr;
};
