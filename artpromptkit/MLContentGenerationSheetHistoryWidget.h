#pragma once

// The generation history as a popover under the sheet's history button: thumbnails of earlier
// results with their prompts; a click restores that result (prompt, seed, style and preview) in
// the sheet and closes the popover. It lists the history once, as it opens.

#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/ml/controller/MNMLContentGenerationController.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class HVBaseSheet;
class MLContentGenerationSheet;

class MLContentGenerationSheetHistoryWidget : public BaseFloatingWidget, public ImageBrowserViewDelegate
{
public:
    static constexpr int kWidth = 370;
    static constexpr int kMaximumHeight = 700;

    explicit MLContentGenerationSheetHistoryWidget(std::weak_ptr<HVBaseSheet> contentGenerationSheet);
    ~MLContentGenerationSheetHistoryWidget() override;

    void openWithSender(QWidget* sender);
    ImageBrowserView* imageBrowserView() const { return m_imageBrowserView; }
    void updateImageBrowserItems();
    // The content size asked for when it opened.
    QSize openedContentSize() const { return m_openedContentSize; }

    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double backingScaleFactor) override;

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "MLContentGenerationSheetHistoryWidget"; }
    void nibDidLoad() override;
    std::int64_t defaultContentViewSpacing() const override { return 0; }

private:
    MNMLHistoryItemPointer historyItemForItem(const ImageBrowserItem* item) const;
    std::shared_ptr<MLContentGenerationSheet> sheet() const;

    std::weak_ptr<HVBaseSheet> m_contentGenerationSheet;
    QPointer<ImageBrowserView> m_imageBrowserView;
    // Written before the browser has the items, then only read (also by its workers).
    std::vector<std::pair<std::shared_ptr<ImageBrowserItem>, MNMLHistoryItemPointer>> m_items;
    QSize m_openedContentSize;
};
