#pragma once

// The clipart panel (tools mode 8): a category pop-up over a grid of the clipart library. A
// click on a clipart gives the edited clipart object (or a generated clipart pattern) that
// outline, one undo step. The chosen category is remembered between uses by its name key; a
// remembered category the library no longer has starts the panel on all categories.
//
// The panel also serves hosts without a canvas: when its container's user data name an object
// and one of its actions under the two keys below, the chosen outline goes to that action as
// an MNPathDescriptor sender.
//
// Thumbnails are drawn on the grid's workers from copies of the library's clipart, so a
// drawing never shares an object with the main thread's clicks.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/presets/MNClipartManager.h"

#include <memory>
#include <string>
#include <vector>

class ImageBrowserView;
class QComboBox;
class QFrame;
class QScrollArea;

class SelectClipartObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView,
                                                public ImageBrowserViewDelegate {
public:
    static constexpr const char* kClassName = "SelectClipartObjectToolsModeContentView";
    static constexpr const char* kSelectorToSetClipartPathKey =
        "SelectClipartObjectToolsModeContentView_SelectorToSetClipartPath";
    static constexpr const char* kObjectToSetClipartPathKey = "SelectClipartObjectToolsModeContentView_ObjectToSetClipartPath";
    static constexpr int kAllCategoriesTag = -1;
    // Item data roles of the pop-up: the tag (a category's index, or -1) and the name key.
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kRepresentedObjectRole = Qt::UserRole + 1;
    static constexpr int kPopUpIconSide = 18;
    // Thumbnails are drawn at most this many points on a side.
    static constexpr double kMaximumThumbnailSide = 128;

    explicit SelectClipartObjectToolsModeContentView(ContainerView& containerView);
    ~SelectClipartObjectToolsModeContentView() override;

    const std::vector<MNClipartCategory>& allClipartCategoryDictionaries() const { return m_allClipartCategoryDictionaries; }
    QComboBox* clipartCategoryPopupButton() const { return m_clipartCategoryPopupButton; }
    ImageBrowserView* clipartSelectionImageBrowserView() const { return m_clipartSelectionImageBrowserView; }
    QScrollArea* clipartSelectionImageBrowserViewScrollView() const { return m_clipartSelectionImageBrowserViewScrollView; }
    QFrame* imageBrowserTopSeparator() const { return m_imageBrowserTopSeparator; }

    // --- Clipart browser view
    void updateSelectionInClipartImageBrowserAndScrollToVisible(bool scroll);
    void rebuildClipartImageBrowserItems();
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                              double backingScaleFactor) override;

    // The pop-up's action: shows the chosen categories and remembers the choice.
    void categoryPopupChanged();
    // The size a pop-up icon of an image of that size gets: it fits 18 x 18, proportions kept.
    static platform::Size popUpIconSizeForImageSize(platform::Size size);

    // --- Framework hooks
    void teardown() override;
    std::string displayName() const override;
    QSizeF minimumSize() const override { return QSizeF(300, 350); }
    bool needsOwnCustomSpaceForContentViews() const override { return true; }
    void createSubviews() override;
    void willAddAsFrontView() override;
    void didAddAsFrontView() override;
    void frameDidChange() override;

private:
    void buildCategoryPopUp();
    int selectedTag() const;

    std::vector<MNClipartCategory> m_allClipartCategoryDictionaries;
    QComboBox* m_clipartCategoryPopupButton = nullptr;
    ImageBrowserView* m_clipartSelectionImageBrowserView = nullptr;
    QScrollArea* m_clipartSelectionImageBrowserViewScrollView = nullptr;
    QFrame* m_imageBrowserTopSeparator = nullptr;
    bool m_panelTornDown = false;
};
