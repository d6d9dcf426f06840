#pragma once

// The font panel (tools mode 6): every installed font, grouped by family, each shown as "Aa"
// in the edited text's own style, with a search field under the grid. A click gives the edited
// text the font at its current size, and every other selected text too. The grid's selection
// follows the text's font however it changes (a click, undo, the inspector).
//
// The thumbnails are drawn on the browser's workers from the style the text had when the panel
// opened, kept as archived bytes (FontPreviewRenderer): the workers never reach the text.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"

#include <memory>
#include <string>
#include <unordered_map>

class FontBrowserCatalogue;
class FontPreviewRenderer;
class ImageBrowserBaseItem;
class ImageBrowserView;
class MNTextContainer;
class QFrame;
class QLineEdit;
class QScrollArea;

class EditTextContainerFontObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView,
                                                        public ImageBrowserViewDelegate {
public:
    static constexpr const char* kClassName = "EditTextContainerFontObjectToolsModeContentView";
    static constexpr double kCellWidth = 96;
    static constexpr double kCellHeight = 80;
    static constexpr int kInnerCellPadding = 14;
    static constexpr const char* kFamilyIdentifierPrefix = "FamilyName_";

    explicit EditTextContainerFontObjectToolsModeContentView(ContainerView& containerView);
    ~EditTextContainerFontObjectToolsModeContentView() override;

    const std::shared_ptr<MNTextContainer>& textContainer() const { return m_textContainer; }
    ImageBrowserView* fontSelectionImageBrowserView() const { return m_browser; }
    QScrollArea* fontSelectionImageBrowserViewScrollView() const { return m_scrollView; }
    QLineEdit* fontSelectionImageBrowserViewSearchField() const { return m_searchField; }
    QFrame* imageBrowserTopSeparator() const { return m_topSeparator; }
    QFrame* searchFieldSeparator() const { return m_searchSeparator; }
    const FontPreviewRenderer* previewRenderer() const { return m_previewRenderer.get(); }

    std::string displayName() const override;
    QSizeF minimumSize() const override { return QSizeF(300, 350); }
    bool needsOwnCustomSpaceForContentViews() const override { return true; }

    void teardown() override;
    void createSubviews() override;
    void frameDidChange() override;
    void principalBackgroundColorDidChange() override;
    void willAddAsFrontView() override;
    void didAddAsFrontView() override;

    void searchFieldChanged();
    void rebuildFontImageBrowserItems();
    void updateSelectionInFontImageBrowserAndScrollToVisible(bool scrollToVisible);

    // --- Browser delegate
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView& view, const std::shared_ptr<ImageBrowserItem>& item,
                                                ImageBrowserItemView& itemView) override;
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double backingScaleFactor) override;

private:
    // The browser's first fill, once the panel has its size: a rollover panel is never told
    // that it came to the front.
    void showFirstTime();
    std::shared_ptr<ImageBrowserBaseItem> familyItem(const std::string& family, const std::string& title);
    std::shared_ptr<ImageBrowserBaseItem> fontItem(const std::string& postScriptName, const std::string& name);

    std::shared_ptr<MNTextContainer> m_textContainer;
    std::shared_ptr<const FontPreviewRenderer> m_previewRenderer;
    const FontBrowserCatalogue* m_catalogue = nullptr;
    // Items live as long as the panel, so a font that a search hides and shows again keeps its
    // thumbnail. Never changed once made: workers read them while they are listed.
    std::unordered_map<std::string, std::shared_ptr<ImageBrowserBaseItem>> m_itemsByIdentifier;
    ImageBrowserView* m_browser = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QLineEdit* m_searchField = nullptr;
    QFrame* m_topSeparator = nullptr;
    QFrame* m_searchSeparator = nullptr;
    std::shared_ptr<int> m_fontObservationOwner;
    platform::ObservationToken m_fontObservation;
    bool m_hasBeenShown = false;
    bool m_panelTornDown = false;
};
