#pragma once

// A document window with an editing sheet over it, driven by real clicks, drags and keys: the
// fixture of the shaded-material and brush sheets' tests.

#include "tests/app/shell/DocumentCommandsTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"

#include "core/canvas/qt/HVBaseSheet.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

class EditingSheetsTest : public DocumentCommands {
protected:
    void TearDown() override
    {
        // Sheets still open go first, so no sheet outlives its window.
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            for (auto* window : sheettest::sheetWindowsOf(*document->mainWindow()))
                if (window->baseSheet())
                    window->baseSheet()->close();
        pump();
        DocumentCommands::TearDown();
    }

    // The widgets of the class under the root.
    template <class T>
    static std::vector<T*> childrenOfType(QWidget* root)
    {
        std::vector<T*> found;
        for (QWidget* child : root->findChildren<QWidget*>())
            if (auto* typed = dynamic_cast<T*>(child))
                found.push_back(typed);
        return found;
    }

    // The open sheet of the class over the window, or null. Held, so a test can still ask a
    // sheet it closed.
    template <class Sheet>
    static std::shared_ptr<Sheet> openSheet(QWidget* window)
    {
        Sheet* sheet = sheettest::sheetShownOver<Sheet>(*window, true);
        return sheet ? std::dynamic_pointer_cast<Sheet>(sheet->shared_from_this()) : nullptr;
    }

    // A real mouse event with the left button as the drag holds it.
    static void mouse(QWidget* widget, QEvent::Type type, QPointF at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Press at `from`, move through the points, release at the last.
    static void drag(QWidget* widget, QPointF from, const std::vector<QPointF>& through)
    {
        mouse(widget, QEvent::MouseButtonPress, from);
        for (const QPointF& point : through)
            mouse(widget, QEvent::MouseMove, point);
        mouse(widget, QEvent::MouseButtonRelease, through.empty() ? from : through.back());
        pump();
    }

    // Saved through Save As into the test's folder, closed, and opened again from the file.
    std::shared_ptr<MyDocument> saveCloseAndReopen(MyDocument& document, const std::string& name)
    {
        const std::string path = pathInFolder(name);
        chooseFiles({{path}});
        send(document, "saveDocumentAs:");
        EXPECT_TRUE(std::filesystem::exists(path));
        send(document, "performClose:");
        std::shared_ptr<MyDocument> reopened;
        MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
            path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { reopened = opened; });
        pump(0.2);
        return reopened;
    }

    // Where a picture for a person to look at goes.
    static std::string picturePath(const std::string& name) { return mondrel::test::picturePath(name); }
};
