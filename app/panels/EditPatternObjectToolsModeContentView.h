#pragma once

// The image pattern panel (tools mode 4): a grid of every pattern preset above the base's
// import button. A click on a preset makes it the edited fill's or border's pattern; the import
// button asks for a picture file and makes a new pattern of it. The grid lists presets only, so
// an imported pattern (or one read from a document) leaves it without selection.
//
// Thumbnails are drawn on the grid's workers from the presets themselves: a preset is never
// changed once made, and it guards its own tile.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class ImageBrowserView;
class MNPattern;
class MNPatternSingleObjectToolsModeAdaptor;
class QScrollArea;

class EditPatternObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView,
                                              public ImageBrowserViewDelegate {
public:
    static constexpr const char* kClassName = "EditPatternObjectToolsModeContentView";
    static constexpr double kCellSide = 96;
    static constexpr int kInnerCellPadding = 4;

    explicit EditPatternObjectToolsModeContentView(ContainerView& containerView);
    ~EditPatternObjectToolsModeContentView() override;

    const std::shared_ptr<MNPatternSingleObjectToolsModeAdaptor>& adaptor() const { return m_adaptor; }
    const std::vector<std::shared_ptr<MNPattern>>& allPatternPresets() const { return m_allPatternPresets; }
    ImageBrowserView* patternPresetsImageBrowser() const { return m_patternPresetsImageBrowser; }
    QScrollArea* patternPresetsImageBrowserScrollView() const { return m_patternPresetsImageBrowserScrollView; }

    // --- Pattern image browser
    void updateSelectionAndScrollToVisible(bool scroll);
    void reloadPatterns();
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                              const std::shared_ptr<ImageBrowserItem>& item,
                                                                              double backingScaleFactor) override;

    // --- Framework hooks
    void teardown() override;
    std::string displayName() const override;
    void createSubviews() override;
    void willAddAsFrontView() override;
    void didAddAsFrontView() override;
    void frameDidChange() override;

private:
    void setupImportPattern();
    // Asks for a picture and hands the pattern made of it on; a refused picture is reported and
    // hands nothing on, like a cancelled choice.
    void importPatternWithCompletion(const std::function<void(const std::shared_ptr<MNPattern>&)>& completion);

    std::shared_ptr<MNPatternSingleObjectToolsModeAdaptor> m_adaptor;
    std::vector<std::shared_ptr<MNPattern>> m_allPatternPresets;
    ImageBrowserView* m_patternPresetsImageBrowser = nullptr;
    QScrollArea* m_patternPresetsImageBrowserScrollView = nullptr;
    bool m_panelTornDown = false;
};
