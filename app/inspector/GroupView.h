#pragma once

// The titled frame of a group editor: a 24-point header with the title at the top and a content
// view below it, inset by contentLeftRightMargin and kept contentBottomSpacing above the bottom.
// At group level 0 it fills with the controls' background and draws a header gradient; deeper
// levels draw translucent rounded shapes, so nested groups read as layers.

#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Geometry.h"

#include <QWidget>

#include <cstdint>
#include <string>

class GroupViewDelegate;
class GroupViewHeaderView;

class GroupView : public QWidget {
public:
    static constexpr int kHeaderViewHeight = 24;

    explicit GroupView(QWidget* parent = nullptr);
    ~GroupView() override;

    void initWithFrameAndDelegateAndGroupLevel(const platform::Rect& frame, GroupViewDelegate* delegate,
                                               std::int64_t groupLevel);

    int headerViewHeight() const { return kHeaderViewHeight; }
    double availableContentWidthForGroupViewWidth(double width) const { return width - m_contentLeftRightMargin; }
    double groupViewHeightForContentHeight(double height) const
    {
        return height + kHeaderViewHeight + m_contentTopSpacing + m_contentBottomSpacing;
    }
    // The spacings hosts of groups give their property editor view.
    static int groupViewOptimalTopBottomMargin() { return 0; }
    static int groupViewOptimalLeftRightMargin() { return 0; }

    QWidget* viewForSubviews() const { return m_contentView; }
    GroupViewHeaderView* headerView() const { return m_headerView; }
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    std::int64_t groupLevel() const { return m_groupLevel; }
    int contentLeftRightMargin() const { return m_contentLeftRightMargin; }
    void setContentLeftRightMargin(int margin) { m_contentLeftRightMargin = margin; }
    int contentTopSpacing() const { return m_contentTopSpacing; }
    void setContentTopSpacing(int spacing) { m_contentTopSpacing = spacing; }
    int contentBottomSpacing() const { return m_contentBottomSpacing; }
    void setContentBottomSpacing(int spacing) { m_contentBottomSpacing = spacing; }
    void setDelegate(GroupViewDelegate* delegate) { m_delegate = delegate; }
    QColor backgroundColor() const;

    // Places header and content view, then asks the delegate to lay the content out.
    void frameDidChange();
    void teardown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    GroupViewHeaderView* m_headerView = nullptr;
    QWidget* m_contentView = nullptr;
    GroupViewDelegate* m_delegate = nullptr;
    std::string m_title;
    int m_contentLeftRightMargin = 0;
    int m_contentTopSpacing = 1;
    int m_contentBottomSpacing = 1;
    std::int64_t m_groupLevel = 0;
    platform::ObserverToken m_tintObserver;
};
