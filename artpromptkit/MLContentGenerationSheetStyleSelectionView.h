#pragma once

// Models or styles as thumbnail tiles in rows, at most one selected; a click on a tile that is
// not selected selects it and tells the action. Each tile draws the thumbnail (the catalogue's
// picture, or the placeholder when there is none or it does not decode), a selection ring, the
// name and, for a model still to download, a badge that goes as soon as the model reports it
// is downloaded. Setting the same objects again keeps everything; a new order keeps the tiles
// with their selection. Main thread only.

#include "artpromptkit/MLContentGenerationSheetStyleSelectionLayout.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class MNMLModelManagerModel;
class MNMLModelManagerModelConfiguration;
class MLContentGenerationSheetStyleSelectionView;

// A model or a style.
using MLContentGenerationSheetStyleObject =
    std::variant<std::shared_ptr<MNMLModelManagerModel>, std::shared_ptr<MNMLModelManagerModelConfiguration>>;

class MLContentGenerationSheetStyleSelectionViewItemView : public QWidget
{
public:
    MLContentGenerationSheetStyleSelectionViewItemView(MLContentGenerationSheetStyleObject object,
                                                      MLContentGenerationSheetStyleSelectionView* selectionView);
    ~MLContentGenerationSheetStyleSelectionViewItemView() override;

    const MLContentGenerationSheetStyleObject& representedObject() const { return m_representedObject; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    QString localizedDisplayName() const;
    // What the last paint drew: the badge of a model still to download.
    bool drewDownloadBadge() const { return m_drewDownloadBadge; }
    // The thumbnail of a model or style by its image name, or the placeholder.
    static QImage platformThumbnailImage(const MLContentGenerationSheetStyleObject& object);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MLContentGenerationSheetStyleSelectionView* m_selectionView;
    MLContentGenerationSheetStyleObject m_representedObject;
    bool m_isSelected = false;
    bool m_drewDownloadBadge = false;
    std::uint64_t m_downloadObserver = 0;
};

class MLContentGenerationSheetStyleSelectionView : public QWidget
{
public:
    using ItemView = MLContentGenerationSheetStyleSelectionViewItemView;
    using Object = MLContentGenerationSheetStyleObject;
    using Action = std::function<void(MLContentGenerationSheetStyleSelectionView&)>;
    using ContextualMenuAction = std::function<void(const Object&, ItemView&)>;

    explicit MLContentGenerationSheetStyleSelectionView(QWidget* parent = nullptr);

    const std::vector<Object>& modelsOrModelConfigurations() const { return m_modelsOrModelConfigurations; }
    // Nothing when the objects equal the shown ones one by one; else the tiles are rebuilt,
    // keeping those of the same objects.
    void setModelsOrModelConfigurations(std::vector<Object> objects);
    const std::vector<ItemView*>& itemViews() const { return m_itemViews; }
    ItemView* selectedItemView() const { return m_selectedItemView; }
    std::optional<Object> selectedModelOrModelConfiguration() const;
    // Selects the tile of the object (or an equal one); none clears the selection.
    void setSelectedModelOrModelConfiguration(const std::optional<Object>& object);
    ItemView* itemViewForRepresentedObject(const Object& object, bool allowMatchingByIdentifier) const;

    platform::Size itemSize() const { return m_itemSize; }
    void setItemSize(platform::Size size);
    bool centered() const { return m_centered; }
    void setCentered(bool centered);
    void setAction(Action action) { m_action = std::move(action); }
    const Action& action() const { return m_action; }
    void setContextualMenuAction(ContextualMenuAction action) { m_contextualMenuAction = std::move(action); }
    const ContextualMenuAction& contextualMenuAction() const { return m_contextualMenuAction; }

    std::int64_t requiredHeightForWidth(std::int64_t width) const;
    void layoutItemViews();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(requiredHeightForWidth(width)); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(int(m_itemSize.width), 0); }

    static bool sameObject(const Object& a, const Object& b);
    static bool equalObjects(const Object& a, const Object& b);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    std::vector<Object> m_modelsOrModelConfigurations;
    std::vector<ItemView*> m_itemViews;
    ItemView* m_selectedItemView = nullptr;
    platform::Size m_itemSize {82, 110};
    bool m_centered = false;
    Action m_action;
    ContextualMenuAction m_contextualMenuAction;
};
