#pragma once

// A floating widget showing a view its client owns (a sheet's small option view, say). The
// view goes back to having no parent when the widget goes, so the client keeps it.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <QPointer>

#include <memory>

class ExternalViewWidget : public BaseFloatingWidget
{
public:
    ~ExternalViewWidget() override;

    static std::shared_ptr<ExternalViewWidget> create(QWidget* contentView);
    void initWithContentView(QWidget* contentView);

private:
    QPointer<QWidget> m_externalView;
};
