#pragma once

// The plain view that holds the rows of a styles panel. Top-down, like Qt.

#include <QWidget>

class StylesContentViewSubViewsContainerView : public QWidget {
public:
    using QWidget::QWidget;
};
