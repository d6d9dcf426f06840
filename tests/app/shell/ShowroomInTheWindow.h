#pragma once

// The showroom sheet reached from a document window's toolbar with real clicks, drawn by the
// headless renderer at scale 2 (the widget standing for the 3-D view gives its size), with the
// test showroom's pack on the computer and the folder opener answered by the test.

#include "ShowroomWindowTestSupport.h"

#include "core/showroom/qt/MNShowroomViewEvents.h"
#include "platform/scene3d/HeadlessSceneRenderer.h"

#include <QPointer>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace showroomwindowtest {

// The headless renderer, as large as the widget that stands for the 3-D view, at scale 2.
class WidgetSizedRenderer : public platform::scene3d::HeadlessSceneRenderer {
public:
    QPointer<QWidget> widget;
    platform::Size frameSize() const override
    {
        return widget ? platform::Size{double(widget->width()), double(widget->height())} : HeadlessSceneRenderer::frameSize();
    }
};

class ShowroomInTheWindow : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        showroomtest::installTestShowroom();
        ShowroomSheet::setSceneViewFactoryForTesting([this](QWidget* container) {
            auto renderer = std::make_shared<WidgetSizedRenderer>();
            renderer->setBackingScaleFactor(2.0);
            renderer->widget = new QWidget(container);
            m_renderer = renderer;
            // Drags and wheel turns on the widget reach the showroom as on the 3-D view.
            auto events = std::make_shared<MNShowroomViewEvents>(renderer->widget);
            return ShowroomSheet::SceneViewParts{renderer, renderer->widget, events};
        });
        ShowroomSheet::setFolderOpenerForTesting([this](const std::string& folder) { m_openedFolders.push_back(folder); });
        setPackPresent(true);
    }
    void TearDown() override
    {
        for (const auto& document : MyDocumentController::sharedDocumentController().documents()) {
            if (auto* sheet = openSheet<ShowroomSheet>(*document))
                sheet->closeSheet();
            if (auto* sheet = openSheet<ShowroomDownloadResourcesSheet>(*document))
                sheet->cancel();
        }
        pump(0.05);
        ShowroomSheet::setSceneViewFactoryForTesting({});
        ShowroomSheet::setFolderOpenerForTesting({});
        setDownloadServer("");
        setPackPresent(true);
        DocumentCommands::TearDown();
    }

    // A document window whose canvas holds a red square, or nothing.
    std::shared_ptr<MyDocument> documentWithLogo(bool withObject = true)
    {
        auto document = newDocument();
        document->mainWindow()->show();
        pump(0.05);
        if (withObject) {
            send(*document, "addRect:");
            fillWith(canvas(*document).objects().back(), platform::Color::rgb(0.9, 0.1, 0.1, 1));
        }
        pump();
        return document;
    }
    static QWidget* showroomButton(MyDocument& document)
    {
        MainWindow& window = *document.mainWindow();
        window.validateToolbar();
        for (QAction* item : window.mainToolbar()->actions())
            if (item->objectName() == "Showroom")
                return window.mainToolbar()->widgetForAction(item);
        return nullptr;
    }
    static bool showroomItemIsOn(MyDocument& document)
    {
        QWidget* button = showroomButton(document);
        return button && button->isEnabled();
    }
    static void clickShowroom(MyDocument& document)
    {
        QWidget* button = showroomButton(document);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
    }
    // The scene is in and one frame drawn.
    void showroomIsUp(ShowroomSheet& sheet)
    {
        ASSERT_TRUE(pumpUntil([&] {
            return sheet.showroomUIController() && sheet.showroomUIController()->showroomController()->showroomScene();
        }));
        showroomtest::drainMainQueue();
        ASSERT_TRUE(m_renderer);
        m_renderer->renderFrame();
        pump(0.2);
    }
    ShowroomSheet* openShowroom(MyDocument& document)
    {
        clickShowroom(document);
        auto* sheet = openSheet<ShowroomSheet>(document);
        EXPECT_TRUE(sheet);
        if (sheet)
            showroomIsUp(*sheet);
        return sheet;
    }
    static std::optional<std::string> sceneOf(ShowroomSheet& sheet)
    {
        return sheet.showroomUIController()->showroomController()->showroomSceneIdentifier();
    }
    void chooseScene(ShowroomSheet& sheet, const char* name)
    {
        QComboBox* popUp = popUpOffering(sheet.propertyEditorView(), name);
        ASSERT_TRUE(popUp) << "the editors offer " << name;
        ASSERT_TRUE(sheettest::chooseFromPopUp(popUp, name));
        ASSERT_TRUE(pumpUntil([&] {
            auto scene = sheet.showroomUIController()->showroomController()->showroomScene();
            return scene && sheet.showroomUIController()->showroomController()->localizedShowroomSceneNameForShowroomSceneWithItentifier(
                                *sceneOf(sheet)) == std::string(name);
        }));
        showroomIsUp(sheet);
    }
    // Width and height of a PNG, from its header.
    static std::pair<int, int> pngSize(const std::vector<std::uint8_t>& png)
    {
        if (png.size() < 24)
            return {0, 0};
        const auto be = [&](std::size_t at) { return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 | int(png[at + 3]); };
        return {be(16), be(20)};
    }
    static bool isPNG(const std::vector<std::uint8_t>& bytes)
    {
        static const std::uint8_t magic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        return bytes.size() > 8 && std::equal(std::begin(magic), std::end(magic), bytes.begin());
    }

    std::shared_ptr<WidgetSizedRenderer> m_renderer;
    std::vector<std::string> m_openedFolders;
};

} // namespace showroomwindowtest
