#include "app/panels/FloatingWindowContainerView.h"

#include "core/model/MNLogging.h"

void FloatingWindowContainerView::setContentViewClassNames(const std::vector<std::string>& names)
{
    m_names = names;
    for (const auto& name : names)
        MNLogging::logFromObjectTypeMessage("FloatingWindowContainerView", 1,
                                            "Floating panel windows are not available yet; not showing " + name);
}
