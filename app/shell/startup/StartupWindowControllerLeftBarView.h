/*
 * Declares a clickable row with an icon and a title, a variant tied to a section, and the bar that
 * stacks them under the icon and title showcases. Rows know nothing about selection rules: they
 * report clicks through a callback and are told whether to look selected. The bar makes that
 * decision by comparing each row's section with the container's front section.
 */
#pragma once

// The start-up window's left bar: the application's name and version, one button per section
// (exactly one highlighted: the front section's) and the two assistant buttons.

#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Only pointers to these types are used here, so their headers are needed just in the
// implementation.
class AppIconShowcaseView;
class AppTitleShowcaseView;
class QLabel;
class StartupWindowControllerBaseSection;
class StartupWindowControllerSectionsContainerView;

// A row that paints its own background and runs its action when a left press is released inside
// it.
class StartupWindowControllerLeftBarButtonView : public QWidget {
public:
    // The action may be empty; a click then does nothing. A null icon leaves the row with its
    // title only.
    StartupWindowControllerLeftBarButtonView(const QString& title, const QIcon& icon, std::function<void()> action,
                                             QWidget* parent);
    void setIsSelected(bool selected);
    bool isSelected() const { return m_isSelected; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    // The bar gives every row this height, whatever its title needs.
    static int requiredHeight() { return 38; }
    // The background's opacity for the state and the general tint.
    static double backgroundOpacity(bool selected, bool mouseInside, bool lightTint);
    QString title() const;
    // The icon as shown: in the accent colour (empty without an icon).
    QPixmap shownIcon() const;

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void updateIcon();
    std::function<void()> m_action;
    // The untinted original, kept so that the shown pixmap can be made again in a new colour.
    QIcon m_icon;
    QLabel* m_titleLabel = nullptr;
    // Stays null when the row was given no icon.
    QLabel* m_iconView = nullptr;
    // Set from outside through setIsSelected, while the two mouse states below come from the row's
    // own events.
    bool m_isSelected = false;
    bool m_mouseIsInside = false;
    bool m_mouseIsDown = false;
};

// Remembers the section it stands for, so that the bar can tell which row to highlight.
class StartupWindowControllerLeftBarSectionButtonView : public StartupWindowControllerLeftBarButtonView {
public:
    StartupWindowControllerLeftBarSectionButtonView(std::shared_ptr<StartupWindowControllerBaseSection> section,
                                                    std::function<void()> action, QWidget* parent);
    const std::shared_ptr<StartupWindowControllerBaseSection>& section() const { return m_section; }

private:
    // Shared ownership keeps the section alive as long as its row.
    std::shared_ptr<StartupWindowControllerBaseSection> m_section;
};

class StartupWindowControllerLeftBarView : public QWidget {
public:
    // Leaves 301 points between the insets of 12 and 281 for each row.
    static constexpr int kWidth = 325;
    StartupWindowControllerLeftBarView(StartupWindowControllerSectionsContainerView* sectionsContainer,
                                       std::function<void()> mlContentGeneration, std::function<void()> vectorize,
                                       QWidget* parent);
    const std::vector<StartupWindowControllerLeftBarSectionButtonView*>& sectionButtons() const { return m_sectionButtons; }
    const std::vector<StartupWindowControllerLeftBarButtonView*>& otherButtons() const { return m_otherButtons; }
    // Reads the front section from the container and sets the state of every section row, so
    // calling it again is harmless.
    void updateSelectionInSectionButtons();
    // Plays the order-in animations of the icon and the title.
    void animate();
    AppIconShowcaseView* appIconShowcaseView() const { return m_appIconShowcaseView; }
    AppTitleShowcaseView* appTitleShowcaseView() const { return m_appTitleShowcaseView; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void layoutSubviews();
    // Not owned; it is read again at each update of the selection.
    StartupWindowControllerSectionsContainerView* m_sectionsContainer;
    AppIconShowcaseView* m_appIconShowcaseView = nullptr;
    AppTitleShowcaseView* m_appTitleShowcaseView = nullptr;
    // In the order of the container's sections, which is also their order from top to bottom.
    std::vector<StartupWindowControllerLeftBarSectionButtonView*> m_sectionButtons;
    std::vector<StartupWindowControllerLeftBarButtonView*> m_otherButtons;
};
