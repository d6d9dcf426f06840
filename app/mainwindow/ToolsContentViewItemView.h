#pragma once

// The entries of the tools palette: a button that sends a document command, a pop-up button
// that opens a menu of related commands, and a thin separator. Enabled states come from the
// palette's validation; a disabled entry ignores the mouse.

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QMenu;
class ToolsContentView;

class BaseToolsContentViewItemView : public QWidget
{
public:
    explicit BaseToolsContentViewItemView(ToolsContentView& toolsContentView);

    const std::string& itemIdentifier() const { return m_itemIdentifier; }
    void setItemIdentifier(std::string identifier) { m_itemIdentifier = std::move(identifier); }
    std::int64_t innerContentAlignWidth() const { return m_innerContentAlignWidth; }
    void setInnerContentAlignWidth(std::int64_t width) { m_innerContentAlignWidth = width; }
    virtual std::int64_t requiredHeightForWidth(std::int64_t) const { return 0; }
    virtual bool isSeparator() const { return false; }
    virtual void teardown() { m_toolsContentView = nullptr; }

protected:
    ToolsContentView* m_toolsContentView;

private:
    std::string m_itemIdentifier;
    std::int64_t m_innerContentAlignWidth = 0;
};

class ToolsContentViewButtonItemView : public BaseToolsContentViewItemView
{
public:
    explicit ToolsContentViewButtonItemView(ToolsContentView& toolsContentView);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The command the button sends; the selector also names the rule that validates it.
    const std::string& action() const { return m_action; }
    void setAction(std::string selector, std::function<void(const std::string&)> target);
    std::int64_t requiredHeightForWidth(std::int64_t) const override { return 44; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    void teardown() override;

    QRect spaceForTitle() const;
    QRect spaceForImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    virtual void drawGlyph(QPainter& painter, const QRectF& rect) const;

    bool m_mouseIsDown = false;
    bool m_mouseIsDownInside = false;

private:
    QString m_title;
    bool m_enabled = true;
    std::string m_action;
    std::function<void(const std::string&)> m_target;
    bool m_mouseIsInside = false;
};

class ToolsContentViewPopupButtonItemView : public ToolsContentViewButtonItemView
{
public:
    using MenuMaker = std::function<QMenu*()>;
    explicit ToolsContentViewPopupButtonItemView(ToolsContentView& toolsContentView);

    // A new maker forgets the entries told before.
    void setMenuMaker(MenuMaker maker)
    {
        m_menuMaker = std::move(maker);
        m_menuEntries = nullptr;
    }
    // The menu the pop-up opens, built afresh (tests look at it without opening it).
    QMenu* makeMenu() const { return m_menuMaker ? m_menuMaker() : nullptr; }
    // What the maker's menu lists, (command, title key) in order, a null command for a separator,
    // when the maker only lists these: the button then validates from them without building the
    // menu. Null when unknown. The list outlives the button.
    using MenuEntries = std::vector<std::pair<const char*, const char*>>;
    const MenuEntries* menuEntries() const { return m_menuEntries; }
    void setMenuEntries(const MenuEntries* entries) { m_menuEntries = entries; }
    // Tests answer the opened menu instead of a person.
    static void setMenuRunnerForTesting(std::function<void(QMenu&)> runner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    MenuMaker m_menuMaker;
    const MenuEntries* m_menuEntries = nullptr;
};

class ToolsContentViewItemViewSeparatorView : public BaseToolsContentViewItemView
{
public:
    explicit ToolsContentViewItemViewSeparatorView(ToolsContentView& toolsContentView);
    std::int64_t separatorHeight() const { return m_separatorHeight; }
    void setSeparatorHeight(std::int64_t height) { m_separatorHeight = height; }
    std::int64_t requiredHeightForWidth(std::int64_t) const override { return m_separatorHeight; }
    bool isSeparator() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t m_separatorHeight = 6;
};
