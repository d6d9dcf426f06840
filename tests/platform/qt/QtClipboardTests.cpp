/*
 * Puts model data on the Qt clipboard under a registered MIME type, reads it back by model name,
 * then checks that foreign text and cleared contents list nothing.
 */
#include "platform/qt/QtClipboard.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace platform;

TEST(QtClipboard, ModelTypesTravelUnderTheirMimeTypesAndForeignFormatsAreNotListed)
{
    // Qt's clipboard needs an application object, so this comes first.
    mondreltest::ensureQtApplication();
    Clipboard::registerMimeTypeForType("MNQtClipboardTestObjects", "application/x-mondrel-qt-clipboard-test");
    QtClipboard clipboard;
    // The 0 and 255 bytes would not survive being handled as text.
    const ValueData bytes{0, 1, 2, 255, 'x'};
    ASSERT_TRUE(clipboard.setDataForType(bytes, "MNQtClipboardTestObjects"));

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat("application/x-mondrel-qt-clipboard-test"));
    // The MIME type is mapped back to the model's own name.
    EXPECT_EQ(clipboard.types(), std::vector<std::string>{"MNQtClipboardTestObjects"});
    EXPECT_EQ(clipboard.dataForType("MNQtClipboardTestObjects"), bytes);
    EXPECT_EQ(clipboard.dataForType("SomethingElse"), std::nullopt);

    // Another program's text is nothing the model reads.
    QGuiApplication::clipboard()->setText("hello");
    EXPECT_TRUE(clipboard.types().empty());
    EXPECT_EQ(clipboard.dataForType("MNQtClipboardTestObjects"), std::nullopt);

    clipboard.clearContents();
    EXPECT_TRUE(clipboard.types().empty());
}
