#pragma once

// One item of a ButtonBar: a button with an icon and/or a title, or a custom widget. The bar
// matches items to their views by identifier.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ButtonBarItemView;

class ButtonBarItem {
public:
    using Action = std::function<void(ButtonBarItemView&)>;

    explicit ButtonBarItem(std::string identifier) : m_identifier(std::move(identifier)) {}
    static std::shared_ptr<ButtonBarItem> initWithIdentifier(std::string identifier)
    {
        return std::make_shared<ButtonBarItem>(std::move(identifier));
    }
    ~ButtonBarItem() { teardown(); }

    const std::string& identifier() const { return m_identifier; }
    const QPixmap& icon() const { return m_icon; }
    void setIcon(QPixmap icon) { m_icon = std::move(icon); }
    bool tintImageAccordingToAppearance() const { return m_tintImageAccordingToAppearance; }
    void setTintImageAccordingToAppearance(bool tint) { m_tintImageAccordingToAppearance = tint; }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    bool enabled() const { return m_enabled; }
    // Tells the watchers only when the value changes.
    void setEnabled(bool enabled);
    QWidget* customView() const { return m_customView; }
    void setCustomView(QWidget* view) { m_customView = view; }
    // 0 left, 1 centre, 2 right; any other value is not placed.
    std::int32_t alignment() const { return m_alignment; }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }
    // 0 none, 1 selection gradient, 2 opaque background, 3 red fill.
    std::int32_t border() const { return m_border; }
    void setBorder(std::int32_t border);
    double minWidth() const { return m_minWidth; }
    void setMinWidth(double width) { m_minWidth = width; }
    double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double width) { m_maxWidth = width; }
    double innerLeftRightPadding() const { return m_innerLeftRightPadding; }
    void setInnerLeftRightPadding(double padding) { m_innerLeftRightPadding = padding; }
    // The receiver's actions, called with the item view.
    const Action& mouseDownAction() const { return m_mouseDownAction; }
    void setMouseDownAction(Action action) { m_mouseDownAction = std::move(action); }
    const Action& mouseUpAction() const { return m_mouseUpAction; }
    void setMouseUpAction(Action action) { m_mouseUpAction = std::move(action); }

    // Called after each change of enabled; the token returned removes the watcher.
    int addEnabledWatcher(std::function<void()> watcher);
    void removeEnabledWatcher(int token);

    void teardown();

private:
    std::string m_identifier;
    QPixmap m_icon;
    bool m_tintImageAccordingToAppearance = true;
    std::string m_title;
    bool m_enabled = true;
    QPointer<QWidget> m_customView;
    std::int32_t m_alignment = 0;
    std::int32_t m_border = 0;
    double m_minWidth = 16;
    double m_maxWidth = 500;
    double m_innerLeftRightPadding = 0;
    Action m_mouseDownAction;
    Action m_mouseUpAction;
    std::vector<std::pair<int, std::function<void()>>> m_enabledWatchers;
    int m_nextWatcher = 1;
};

using ButtonBarItemList = std::vector<std::shared_ptr<ButtonBarItem>>;
