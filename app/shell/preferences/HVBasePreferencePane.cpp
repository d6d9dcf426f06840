/*
 * Creates a pane's controls at the first request, keeps them for later ones, and deletes them with
 * the pane unless a parent widget has taken them over.
 */
#include "app/shell/preferences/HVBasePreferencePane.h"

HVBasePreferencePane::~HVBasePreferencePane()
{
    if (m_contentView && !m_contentView->parent())
        delete m_contentView;
}

void HVBasePreferencePane::loadNib()
{
    // The QPointer turns null when a parent has deleted the view, so the next call builds it anew.
    if (m_contentView)
        return;
    m_contentView = buildContentView();
    if (m_contentView)
        nibDidLoad();
}

QWidget* HVBasePreferencePane::contentView()
{
    loadNib();
    return m_contentView;
}

QSize HVBasePreferencePane::contentSize()
{
    QWidget* view = contentView();
    if (!view)
        return {0, 0};
    view->adjustSize();
    return view->size();
}
