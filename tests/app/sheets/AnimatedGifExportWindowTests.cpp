// File > Export > Animated GIF… in the document window: offered while the active canvas is
// animated, the save panel, the progress sheet fed by the worker, Cancel, closing the document
// mid-export, and the error of a canvas without animation.

#include "AnimatedGifTestSupport.h"
#include "tests/app/shell/DocumentCommandsTestSupport.h"

#include "app/mainwindow/HVProgressSheet.h"
#include "app/shell/MovieExporterSavePanel.h"
#include "app/sheets/MovieExporter.h"
#include "tests/support/ExternalTools.h"

#include <QDialog>
#include <QPushButton>

#include <chrono>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

class AnimatedGifExportWindow : public DocumentCommands {
protected:
    static QAction* exportItem(MyDocument& document)
    {
        QMenu* menu = ApplicationMenu::findMenu(*document.mainWindow()->menuBar(), "Export");
        if (menu)
            emit menu->aboutToShow();
        return ApplicationMenu::findItem(*document.mainWindow()->menuBar(), "exportAsGIF:");
    }
    // Until the export (and its panel) has ended, or a minute has passed.
    static bool waitForTheExport(MyDocument& document)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (document.movieExportSavePanel() && std::chrono::steady_clock::now() < until)
            pump(0.02);
        return !document.movieExportSavePanel();
    }
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

} // namespace

TEST_F(AnimatedGifExportWindow, TheMenuItemWritesTheAnimationThroughTheSavePanelAndProgressSheet)
{
    auto document = newDocument();
    QAction* item = exportItem(*document);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(item->isEnabled()) << "a canvas without animation offers no GIF";
    EXPECT_EQ(item->text().toStdString(), "Export as Animated GIF\u2026");
    QAction* movie = ApplicationMenu::findItem(*document->mainWindow()->menuBar(), "exportAsMovie:");
    ASSERT_TRUE(movie);
    EXPECT_FALSE(movie->isVisible());

    giftest::animateRedSquare(document->document(), 60);
    item = exportItem(*document);
    EXPECT_TRUE(item->isEnabled());
    const std::string path = pathInFolder("Bouncing");
    chooseFiles({{path}});
    // The chosen file starts the worker at once; its end reaches the window only through the
    // main loop, so the sheet is up until the loop runs.
    item->trigger();
    ASSERT_EQ(m_panels.size(), 1u);
    EXPECT_EQ(m_panels.back(), DocumentFileDialogs::Kind::Export);
    auto panel = document->movieExportSavePanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->progressWindow());
    EXPECT_TRUE(panel->progressWindow()->window()->isVisible());
    EXPECT_TRUE(panel->progressWindow()->cancelButton());
    EXPECT_EQ(panel->progressWindow()->window()->parentWidget(), document->mainWindow());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (panel->isExporting() && std::chrono::steady_clock::now() < until)
        pump(0.02);
    pump(0.05);
    EXPECT_DOUBLE_EQ(panel->shownProgress(), 1.0);
    EXPECT_EQ(panel->shownProgressText(), "Frame 61 of 61") << "no estimate for the last frames";
    panel.reset();
    ASSERT_TRUE(waitForTheExport(*document));
    EXPECT_TRUE(alerts().empty());
    ASSERT_TRUE(fs::exists(path + ".gif")) << "the extension is added";
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Bouncing.gif"});
    EXPECT_EQ(document->activeObjectsContainer()->timelineManager()->currentTime(), 0.0f)
        << "the frames move the exporter's copy, not the canvas being edited";
    MONDREL_REQUIRE_TOOL(giftest::pillowIsInstalled(), "Pillow (python3-pil)");
    const auto read = giftest::readWithPillow(path + ".gif");
    EXPECT_EQ(read.frames, 61);
    EXPECT_EQ(read.loop, 1);
    ASSERT_EQ(read.redCentres.size(), 61u);
    EXPECT_LT(read.redCentres[0] + 20, read.redCentres[60]);
}

TEST_F(AnimatedGifExportWindow, CancellingThePanelOrTheSheetLeavesNoFile)
{
    auto document = newDocument();
    giftest::animateRedSquare(document->document(), 400, 40);
    // The panel cancelled: nothing starts.
    chooseFiles({{}});
    exportItem(*document)->trigger();
    pump();
    EXPECT_FALSE(document->movieExportSavePanel());

    // The sheet's Cancel button, clicked while frames are written (1,201 frames of 400 x 400).
    const std::string path = pathInFolder("Long.gif");
    chooseFiles({{path}});
    exportItem(*document)->trigger();
    auto panel = document->movieExportSavePanel();
    ASSERT_TRUE(panel && panel->progressWindow()) << m_panels.size() << " panels, " << alerts().size() << " alerts";
    while (panel->isExporting() && panel->progressWindow() && panel->progressWindow()->progress() == 0)
        pump(0.01);
    QPushButton* cancel = panel->progressWindow() ? panel->progressWindow()->cancelButton() : nullptr;
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    panel.reset();
    ASSERT_TRUE(waitForTheExport(*document));
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(folderEntries().empty()) << "no file and nothing half written";
}

// Closing the document while its GIF is written ends the export first: the document goes, the
// worker stops before its next frame and the partial file is removed.
TEST_F(AnimatedGifExportWindow, ClosingTheDocumentDuringTheExportCancelsItCleanly)
{
    auto document = newDocument();
    giftest::animateRedSquare(document->document(), 400, 40);
    chooseFiles({{pathInFolder("Closed.gif")}});
    exportItem(*document)->trigger();
    auto panel = document->movieExportSavePanel();
    ASSERT_TRUE(panel) << m_panels.size() << " panels, " << alerts().size() << " alerts";
    while (panel->isExporting() && panel->progressWindow() && panel->progressWindow()->progress() == 0)
        pump(0.01);
    ASSERT_TRUE(panel->isExporting());
    std::weak_ptr<MovieExporterSavePanel> weakPanel = panel;
    panel.reset();
    document->close();
    EXPECT_TRUE(folderEntries().empty());
    pump(0.1);
    EXPECT_TRUE(weakPanel.expired());
    EXPECT_TRUE(folderEntries().empty());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(AnimatedGifExportWindow, ACanvasWithoutAnimationGetsTheExportersErrorWithItsRecovery)
{
    auto document = newDocument();
    EXPECT_EQ(validate(*document, "exportAsGIF:"), std::optional<bool>(false));
    document->exportAsGIF();
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front().messageText, "This canvas has no animation to export.");
    EXPECT_NE(alerts().front().informativeText.find("timeline"), std::string::npos);
    EXPECT_TRUE(m_panels.empty()) << "no save panel for nothing to export";
}
