#pragma once

// A document window holding the three-colour logo, for the tests of the colour adjust widget and
// the canvas colours list in the window: the open widget, a toolbar button by identifier, and
// the inspector's panel.

#include "DocumentCommandsTestSupport.h"
#include "tests/app/color/ColorDesignTestSupport.h"

#include "app/color/ColorAdjustWidget.h"
#include "app/panels/InspectorContentView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <memory>

namespace coloradjusttest {

class ColorAdjustInTheWindow : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    }
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        pump();
        DocumentCommands::TearDown();
    }
    // A new window showing the logo on a 500 x 250 canvas, with nothing to undo.
    std::shared_ptr<MyDocument> logoDocument()
    {
        auto document = newDocument();
        canvas(*document).setSize({500, 250});
        colordesigntest::drawLogo(document->activeObjectsContainer());
        pump();
        document->undoManager()->removeAllActions();
        document->mainWindow()->show();
        pump(0.05);
        return document;
    }
    static std::shared_ptr<ColorAdjustWidget> openWidget()
    {
        for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
            if (auto adjust = std::dynamic_pointer_cast<ColorAdjustWidget>(widget))
                return adjust;
        return nullptr;
    }
    static QWidget* toolbarButton(MainWindow& window, const char* identifier)
    {
        window.validateToolbar();
        for (QAction* item : window.mainToolbar()->actions())
            if (item->objectName().toStdString() == identifier)
                return window.mainToolbar()->widgetForAction(item);
        return nullptr;
    }
    static InspectorContentView* inspectorPanel(MainWindow& window)
    {
        for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                         window.rightTopContainerView(), window.rightBottomContainerView()})
            if (container)
                for (auto* view : container->allContentViews())
                    if (auto* found = dynamic_cast<InspectorContentView*>(view))
                        return found;
        return nullptr;
    }
};

} // namespace coloradjusttest
