#pragma once

// The narrow column of object-creation tools at the window's left. Every entry sends a command
// to the window's document; the palette only decides what is offered, where, and whether it is
// enabled. When the column is too short, entries and gaps shrink together; they never grow.

#include "app/panels/BaseContainerContentView.h"

#include <QRect>

#include <vector>

class BaseToolsContentViewItemView;
class MainWindow;
class QMenu;

class ToolsContentView : public BaseContainerContentView
{
public:
    static constexpr const char* kClassName = "ToolsContentView";
    static void registerClass();

    explicit ToolsContentView(ContainerView& containerView);
    ~ToolsContentView() override;

    const std::vector<BaseToolsContentViewItemView*>& items() const { return m_items; }
    BaseToolsContentViewItemView* itemWithIdentifier(const std::string& identifier) const;
    void addItem(BaseToolsContentViewItemView* item);
    void removeItem(BaseToolsContentViewItemView* item);
    void beginModifyingItems() {}
    void endModifyingItems() { align(); }

    // Frames for items of these heights in a column of this size (whole points).
    static std::vector<QRect> framesForItemHeights(const std::vector<std::int64_t>& heights, int width,
                                                   int height);
    static std::int64_t totalRequiredHeightForItemHeights(const std::vector<std::int64_t>& heights);
    std::int64_t totalRequiredHeight() const;
    void align();

    void validateItems();
    void validateItem(BaseToolsContentViewItemView& item);

    QMenu* menuForAddTextPopUpButton() const;
    QMenu* menuForAddShapePopUpButton() const;
    QMenu* menuForStartDoodlePopUpButton() const;
    QMenu* menuForGroupPopUpButton() const;
    QMenu* menuForEmbedPopUpButton() const;

    // --- Panel hooks ---
    QSizeF minimumSize() const override;
    QSizeF maximumSize() const override;
    void frameDidChange() override;
    void selectedObjectsDidChange() override;
    void documentInContainerDidChange() override;
    void windowStateDidChange() override;
    void teardown() override;

private:
    MainWindow* mainWindow() const;
    void addStandardItems();
    // `sender` is the button clicked: a widget it opens points at it.
    void sendAction(const std::string& selector, QObject* sender = nullptr) const;
    bool isActionEnabled(const std::string& selector) const;
    QMenu* menuWithItems(const std::vector<std::pair<const char*, const char*>>& items) const;

    std::vector<BaseToolsContentViewItemView*> m_items;
};
