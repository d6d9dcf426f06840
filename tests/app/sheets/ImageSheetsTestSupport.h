/*
 * Takes a test from an empty document to an open sheet: a window is shown, a generated picture is
 * put on the canvas, and a click on the inspector's button yields the sheet. The order matters,
 * because the inspector offers buttons for the current selection and a click needs a window that
 * is already laid out. The helpers therefore run the event loop after each change that the next
 * step depends on. They hold no state of their own and read everything from the document they are
 * given. The mouse helpers then work on any widget, and sheetPicture records what is on screen.
 */
#pragma once

// A document window with a picture on its canvas, selected, and the inspector's buttons for it
// clicked as a person clicks them: the fixture of the masking and enhance sheets' tests.

#include "tests/app/sheets/EditingSheetsTestSupport.h"

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/panels/InspectorContentView.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/objects/MNImageObject.h"

#include <QScrollArea>

#include <functional>

class ImageSheetsTest : public EditingSheetsTest {
protected:
    // A picture of four quarters of their own colours, each of a few shades so that the
    // segmentation has work to do.
    static platform::Image quarters(int width, int height)
    {
        // Widening width first keeps the whole product in size_t, so a large picture does not
        // overflow int. Four bytes a pixel, with no padding between rows.
        std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // With width 100, the pixel x 3, y 2 starts at byte (2 * 100 + 3) * 4 = 812.
                std::uint8_t* p = bgra.data() + (std::size_t(y) * width + x) * 4;
                // Integer halves: an odd size gives its middle column or row to the right or
                // bottom. Width 5 makes columns 0 and 1 left, 2 to 4 right.
                const bool left = x < width / 2, top = y < height / 2;
                // Runs from 0 to 4, so neighbours differ slightly: (0, 0) gives 0, (1, 0) gives 7
                // % 5 = 2. The brightest base, 220, reaches 224 and still fits a byte.
                const int shade = (x * 7 + y * 3) % 5;
                // Bytes go blue, green, red. Before the shade the quarters are 40/60/220 top left,
                // 200/60/30 top right, 40/180/30 bottom left and 200/180/220 bottom right, so no
                // two are alike.
                p[0] = std::uint8_t((left ? 40 : 200) + shade);
                p[1] = std::uint8_t((top ? 60 : 180) + shade);
                p[2] = std::uint8_t((left == top ? 220 : 30) + shade);
                p[3] = 255;
            }
        return platform::Image::createBGRAFromBytes(bgra.data(), width, height);
    }

    std::shared_ptr<MyDocument> newShownDocument()
    {
        auto document = newDocument();
        // A fixed size set before showing gives the panels the same room in each run.
        document->mainWindow()->resize(1400, 900);
        document->mainWindow()->show();
        pump(0.1);
        return document;
    }

    static std::shared_ptr<MNImageObject> addPicture(MyDocument& document, const platform::Image& image)
    {
        auto object = std::make_shared<MNImageObject>();
        // The object is tied to the container first, then given its image and frame, and added
        // last, so the container receives it complete.
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document.activeObjectsContainer(), std::nullopt);
        object->setImageRef(image);
        object->setStandardSizeOfObjectForContainerWithPreferredBounds(document.activeObjectsContainer(),
                                                                      platform::Rect(100, 100, 300, 200));
        document.activeObjectsContainer()->addObject(object);
        pump();
        return object;
    }

    static InspectorContentView* inspector(MyDocument& document)
    {
        MainWindow& window = *document.mainWindow();
        // A corner may have no container, hence the null check; the first inspector found in this
        // order wins.
        for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                         window.rightTopContainerView(), window.rightBottomContainerView()})
            if (container)
                for (auto* panel : container->allContentViews())
                    if (auto* found = dynamic_cast<InspectorContentView*>(panel))
                        return found;
        return nullptr;
    }

    // The inspector's button with the action for the selected objects, scrolled into view; null
    // when the inspector offers none.
    static PropertyEditorViewButton* inspectorButton(MyDocument& document, const MNBaseObjectList& selection, const std::string& action)
    {
        // Selection comes before the search, and the pump after it lets the inspector build the
        // editors for these objects.
        document.documentCanvasView()->setSelectedObjects(selection);
        pump(0.1);
        InspectorContentView* panel = inspector(document);
        if (!panel || !panel->propertyEditorView())
            return nullptr;
        PropertyEditorViewButton* button = nullptr;
        // A std::function, because the lambda has to call itself for nested groups. It does not
        // stop at a match, so the last editor with the action wins.
        std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
            for (BaseValueEditor* editor : view->valueEditors()) {
                if (auto* found = dynamic_cast<ButtonValueEditor*>(editor);
                    found && PropertyDescription::stringOrEmpty(found->valueDescription(), MNPropertyDescriptionKeys::kAction) == action)
                    button = found->button();
                if (auto* group = dynamic_cast<GroupValueEditor*>(editor); group && group->subPropertyEditorView())
                    walk(group->subPropertyEditorView());
            }
        };
        walk(panel->propertyEditorView());
        if (!button)
            return nullptr;
        // Goes on to the outermost parent, since scroll areas may be nested and each has to bring
        // the button into its own view.
        for (QWidget* parent = button->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(parent))
                area->ensureWidgetVisible(button);
        pump(0.05);
        return button;
    }

    // Clicks the inspector's button for the picture; the sheet of the class it opened, or null.
    template <class Sheet>
    std::shared_ptr<Sheet> openFromInspector(MyDocument& document, const std::shared_ptr<MNImageObject>& picture,
                                             const std::string& action)
    {
        PropertyEditorViewButton* button = inspectorButton(document, {picture}, action);
        // EXPECT and a plain return, because ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(button) << "the inspector offers " << action;
        if (!button)
            return nullptr;
        // Qt drops clicks on a disabled button, so this tells that case from a sheet that failed
        // to open.
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.05);
        return openSheet<Sheet>(document.mainWindow());
    }

    // The open sheet's window (or the document window without one) with the floating widgets
    // over it, written for a person to look at.
    static QImage sheetPicture(MyDocument& document, const std::string& name)
    {
        // A visible sheet replaces the document window as the base; with several, the last one
        // listed is taken.
        QWidget* base = document.mainWindow();
        for (auto* window : sheettest::sheetWindowsOf(*document.mainWindow()))
            if (window->isVisible())
                base = window;
        std::vector<QWidget*> floating;
        for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
            if (widget->popover() && widget->popover()->isVisible())
                floating.push_back(widget->popover());
        const QImage image = sheettest::windowWithFloatingWindows(*base, floating);
        EXPECT_TRUE(image.save(QString::fromStdString(picturePath(name))));
        return image;
    }

    // A real mouse event with the button and modifiers.
    static void mouseWith(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt names no button as the cause of a move, and leaves the released button out of the
        // held ones. A left drag is thus press (Left, Left), move (none, Left), release (Left,
        // none).
        const Qt::MouseButton pressed = type == QEvent::MouseMove ? Qt::NoButton : button;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, widget->mapToGlobal(at), pressed, held, modifiers);
        QApplication::sendEvent(widget, &event);
    }
    static void dragWith(QWidget* widget, QPointF from, const std::vector<QPointF>& through, Qt::MouseButton button = Qt::LeftButton,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Without points in between, the release falls on the press position, which makes a plain
        // click.
        mouseWith(widget, QEvent::MouseButtonPress, from, button, modifiers);
        for (const QPointF& point : through)
            mouseWith(widget, QEvent::MouseMove, point, button, modifiers);
        mouseWith(widget, QEvent::MouseButtonRelease, through.empty() ? from : through.back(), button, modifiers);
        pump();
    }
};
