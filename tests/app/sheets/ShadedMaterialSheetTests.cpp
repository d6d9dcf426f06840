// The shaded-material sheet in the document window: opened from the styles panel's row of a
// shaded fill, its handles dragged on the sphere with real mouse events, its light list and
// buttons clicked, and the whole visit one undo step that Cancel takes back without touching the
// person's earlier edit.

#include "EditingSheetsTestSupport.h"

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/ObjectPreviewView.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/sheets/EditShadedMaterialPreviewView.h"
#include "app/sheets/EditShadedMaterialSheet.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/filters/fills/MNShadedMaterialLight.h"
#include "core/helpers/HVNormalValue.h"
#include "core/model/MNFilterCollection.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/ClassRegistry.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

#include <cmath>
#include <functional>

namespace {

struct Direction {
    float x, y, z;
};

std::vector<Direction> directionsOf(const MNShadedMaterial& material)
{
    std::vector<Direction> result;
    for (const auto& light : material.lights())
        result.push_back({light->normal()->x(), light->normal()->y(), light->normal()->z()});
    return result;
}

void expectSameDirections(const std::vector<Direction>& got, const std::vector<Direction>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "light " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "light " << i;
        EXPECT_FLOAT_EQ(got[i].z, want[i].z) << "light " << i;
    }
}

} // namespace

class ShadedMaterialSheet : public EditingSheetsTest {
protected:
    std::shared_ptr<MyDocument> document;
    std::shared_ptr<MNBaseObject> star;
    std::shared_ptr<MNShadedMaterialFilter> filter;

    // A star wearing a shaded fill with three lights at known places, selected in a shown window.
    void SetUp() override
    {
        EditingSheetsTest::SetUp();
        document = newDocument();
        document->mainWindow()->show();
        send(*document, "addStar:");
        star = canvas(*document).objects().back();
        filter = std::dynamic_pointer_cast<MNShadedMaterialFilter>(
            platform::ClassRegistry::shared().createObject("MNShadedMaterialFilter"));
        ASSERT_TRUE(filter);
        filter->initForCopyOrDecoder(false);
        star->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, star);
        auto material = filter->shadedMaterial();
        ASSERT_TRUE(material);
        material->setLights({});
        for (const Direction& d : std::vector<Direction>{{-0.5f, -0.5f, 0.7071f}, {0.5f, -0.3f, 0.8124f}, {0, 0.6f, 0.8f}}) {
            auto light = MNShadedMaterialLight::create(material);
            light->setNormal(HVNormalValue::create(d.x, d.y, d.z));
            material->addLight(light);
        }
        document->documentCanvasView()->setSelectedObjects({star});
        pump(0.2);
    }

    MNShadedMaterial& material() { return *filter->shadedMaterial(); }

    // The "edit shaded material" button of the fill's row in the styles panel.
    ButtonValueEditor* editButton()
    {
        for (auto* panel : childrenOfType<StylesContentView>(document->mainWindow()))
            for (auto* row : panel->subviews()) {
                auto* filterRow = dynamic_cast<StylesContentViewFilterSubView*>(row);
                if (!filterRow || filterRow->filter() != filter || !filterRow->propertyEditorView())
                    continue;
                ButtonValueEditor* found = nullptr;
                std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
                    for (BaseValueEditor* editor : view->valueEditors()) {
                        if (auto* button = dynamic_cast<ButtonValueEditor*>(editor);
                            button && PropertyDescription::stringOrEmpty(button->valueDescription(), MNPropertyDescriptionKeys::kAction) ==
                                          StylesContentViewFilterSubView::kEditShadedMaterialAction)
                            found = button;
                        if (auto* group = dynamic_cast<GroupValueEditor*>(editor); group && group->subPropertyEditorView())
                            walk(group->subPropertyEditorView());
                    }
                };
                walk(filterRow->propertyEditorView());
                if (found)
                    return found;
            }
        return nullptr;
    }

    // Opens the sheet as a person does: a click on the row's button.
    std::shared_ptr<EditShadedMaterialSheet> openFromStylesPanel()
    {
        EXPECT_TRUE(pumpUntil([&] { return editButton() != nullptr; }, 3)) << "the fill's row offers the sheet";
        ButtonValueEditor* button = editButton();
        if (!button)
            return nullptr;
        for (QWidget* parent = button->button()->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(parent))
                area->ensureWidgetVisible(button->button());
        pump(0.05);
        QTest::mouseClick(button->button(), Qt::LeftButton, {}, button->button()->rect().center());
        pump(0.1);
        return openSheet<EditShadedMaterialSheet>(document->mainWindow());
    }

    // The centre of a light's handle on the sphere.
    static QPointF handleCentre(EditShadedMaterialSheet& sheet, std::size_t light)
    {
        return sheet.materialPreviewView()->rectForLight(*sheet.shadedMaterial()->lights().at(light)).center();
    }
};

TEST_F(ShadedMaterialSheet, OpensFromTheStylesPanelWithTheFillsMaterialAndItsObject)
{
    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->shadedMaterial(), filter->shadedMaterial());
    EXPECT_EQ(sheet->filterToDisableChangesForShadedMaterial(), filter);
    EXPECT_TRUE(filter->disableUpdatesFromShadedMaterial()) << "the document's star is not re-rendered while the sheet is open";
    EXPECT_EQ(sheet->lightsListView()->count(), 3);
    ASSERT_TRUE(sheet->objectPreviewView()->objectToPreview());
    EXPECT_NE(sheet->objectPreviewView()->objectToPreview(), star) << "the preview shows a copy";
    click(sheet->okButton());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_FALSE(filter->disableUpdatesFromShadedMaterial());
}

// Where the pointer goes, where the light goes: the centre faces the viewer, the rim lies in
// the picture's plane, and outside the dome the light waits for the pointer to come back.
TEST_F(ShadedMaterialSheet, DraggingAHandleTurnsItsLightOnlyInsideTheDome)
{
    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    EditShadedMaterialPreviewView* sphere = sheet->materialPreviewView();
    const double side = sphere->width();
    ASSERT_EQ(side, sphere->height());
    struct Case {
        const char* name;
        QPointF to;
        Direction want;
    };
    const std::vector<Case> cases{
        {"centre", QPointF(side / 2, side / 2), {0, 0, 1}},
        {"right rim", QPointF(side, side / 2), {1, 0, 0}},
        {"top rim", QPointF(side / 2, 0), {0, -1, 0}},
        // (-0.5, 0.5, 0.5) normalised: below the middle is +y.
        {"lower left", QPointF(side * 0.25, side * 0.75), {-0.5f / std::sqrt(0.75f), 0.5f / std::sqrt(0.75f), 0.5f / std::sqrt(0.75f)}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        drag(sphere, handleCentre(*sheet, 0), {each.to});
        const auto normal = material().lights()[0]->normal();
        EXPECT_NEAR(normal->x(), each.want.x, 1e-5);
        EXPECT_NEAR(normal->y(), each.want.y, 1e-5);
        EXPECT_NEAR(normal->z(), each.want.z, 1e-5);
        EXPECT_TRUE(sphere->rectForLight(*material().lights()[0]).contains(each.to)) << "the handle followed the pointer";
    }

    // Out past the corner the light stays, and moves again once the pointer is back inside.
    drag(sphere, QPointF(side / 2, side / 2), {});
    const QPointF start = handleCentre(*sheet, 0);
    mouse(sphere, QEvent::MouseButtonPress, start);
    mouse(sphere, QEvent::MouseMove, QPointF(side * 0.5, side * 0.4));
    const auto before = material().lights()[0]->normal();
    mouse(sphere, QEvent::MouseMove, QPointF(side * 0.98, side * 0.02));
    mouse(sphere, QEvent::MouseMove, QPointF(-10, side + 10));
    EXPECT_EQ(material().lights()[0]->normal(), before) << "outside the dome nothing moves";
    const auto shownDuringDrag = sheet->objectPreviewView()->objectToPreview();
    mouse(sphere, QEvent::MouseMove, QPointF(side / 2, side / 2));
    EXPECT_NEAR(material().lights()[0]->normal()->z(), 1, 1e-5);
    EXPECT_EQ(sheet->objectPreviewView()->objectToPreview(), shownDuringDrag) << "the object is shown again only when the drag ends";
    mouse(sphere, QEvent::MouseButtonRelease, QPointF(side / 2, side / 2));
    EXPECT_FALSE(sphere->clickedLight());
    EXPECT_NE(sheet->objectPreviewView()->objectToPreview(), shownDuringDrag);

    // A press beside every handle moves nothing.
    const auto directions = directionsOf(material());
    drag(sphere, QPointF(2, 2), {QPointF(side / 2, side / 3)});
    expectSameDirections(directionsOf(material()), directions);
}

TEST_F(ShadedMaterialSheet, OverlappingHandlesPickTheEarlierLight)
{
    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    // The third light sits a few points from the first, drawn above it.
    const auto first = material().lights()[0]->normal();
    material().lights()[2]->setNormal(HVNormalValue::create(first->x() + 0.02f, first->y(), first->z()));
    const QPointF between = (handleCentre(*sheet, 0) + handleCentre(*sheet, 2)) / 2;
    mouse(sheet->materialPreviewView(), QEvent::MouseButtonPress, between);
    EXPECT_EQ(sheet->materialPreviewView()->clickedLight(), material().lights()[0]);
    EXPECT_EQ(sheet->selectedLight(), material().lights()[0]);
    ASSERT_EQ(sheet->lightsListView()->selectedItems().size(), 1);
    EXPECT_EQ(sheet->lightsListView()->row(sheet->lightsListView()->selectedItems().front()), 0) << "the list follows";
    mouse(sheet->materialPreviewView(), QEvent::MouseButtonRelease, between);
}

TEST_F(ShadedMaterialSheet, DuplicatingTwoSelectedLightsAddsTwoCopiesAndSelectsTheSecond)
{
    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    QListWidget* list = sheet->lightsListView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(2)).center());
    pump();
    ASSERT_EQ(sheet->selectedLights().size(), 2u);
    const auto originals = sheet->selectedLights();
    click(sheet->duplicateButton());
    ASSERT_EQ(material().lights().size(), 5u);
    const auto& lights = material().lights();
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& copy = lights[3 + i];
        EXPECT_NE(copy, originals[i]);
        EXPECT_EQ(copy->shadedMaterial(), filter->shadedMaterial());
        EXPECT_FLOAT_EQ(copy->normal()->x(), originals[i]->normal()->x());
        EXPECT_NE(copy->colorHandle(), originals[i]->colorHandle()) << "a colour of its own";
    }
    ASSERT_EQ(sheet->selectedLights().size(), 1u);
    EXPECT_EQ(sheet->selectedLight(), lights[4]) << "the second copy is selected";
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(sheet->propertyEditorView()->valuesTarget(), std::static_pointer_cast<platform::Object>(lights[4]));
}

// Cancel after adding, removing and moving lights and changing the background takes back
// everything in one undo, and leaves the person's edit from before the sheet.
TEST_F(ShadedMaterialSheet, CancelRestoresTheLightsInOneUndoAndKeepsTheEarlierEdit)
{
    auto undo = document->undoManager();
    star->setOpacity(0.5);
    pump();
    const auto lightsBefore = material().lights();
    const auto directions = directionsOf(material());

    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    drag(sheet->materialPreviewView(), handleCentre(*sheet, 1), {QPointF(150, 150), QPointF(120, 140)});
    click(sheet->addButton());
    EXPECT_EQ(material().lights().size(), 4u);
    EXPECT_EQ(sheet->selectedLight(), material().lights().back()) << "the new light is selected";
    QListWidget* list = sheet->lightsListView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    click(sheet->removeButton());
    EXPECT_EQ(material().lights().size(), 3u);
    click(sheet->cancelButton());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_EQ(material().lights(), lightsBefore);
    expectSameDirections(directionsOf(material()), directions);
    EXPECT_EQ(star->opacity(), 0.5f) << "the edit made before the sheet opened stays";
    EXPECT_EQ(undo->groupingLevel(), 0);

    // OK keeps the changes as one step that one undo takes back and one redo brings again.
    sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    click(sheet->addButton());
    drag(sheet->materialPreviewView(), handleCentre(*sheet, 0), {QPointF(150, 150)});
    click(sheet->okButton());
    EXPECT_EQ(material().lights().size(), 4u);
    const auto edited = directionsOf(material());
    undo->undo();
    pump();
    EXPECT_EQ(material().lights(), lightsBefore);
    expectSameDirections(directionsOf(material()), directions);
    EXPECT_EQ(star->opacity(), 0.5f);
    undo->redo();
    pump();
    expectSameDirections(directionsOf(material()), edited);
    // The object preview showed the material as the sheet left it.
    ASSERT_TRUE(sheet->objectPreviewView()->objectToPreview());
    auto shown = std::dynamic_pointer_cast<MNShadedMaterialFilter>(
        sheet->objectPreviewView()->objectToPreview()->filterCollection()->filters().at(std::size_t(sheet->indexOfShaderBasedFilterInObjectToPreview())));
    ASSERT_TRUE(shown && shown->shadedMaterial());
    EXPECT_NE(shown->shadedMaterial(), filter->shadedMaterial()) << "a copy";
    expectSameDirections(directionsOf(*shown->shadedMaterial()), edited);

    // A sheet that changed nothing takes nothing back.
    sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    click(sheet->cancelButton());
    expectSameDirections(directionsOf(material()), edited);

    // The lights go into the file and come back where the sheet left them.
    auto reopened = saveCloseAndReopen(*document, "Lit.mondrel");
    ASSERT_TRUE(reopened);
    std::shared_ptr<MNShadedMaterialFilter> read;
    for (const auto& object : canvas(*reopened).objects())
        for (const auto& each : object->filterCollection()->filters())
            if (auto typed = std::dynamic_pointer_cast<MNShadedMaterialFilter>(each))
                read = typed;
    ASSERT_TRUE(read && read->shadedMaterial());
    expectSameDirections(directionsOf(*read->shadedMaterial()), edited);
}

// The background well opens the full picker on the material's background colour; OK keeps the
// colour as the sheet's step, undone and redone, and in the file.
TEST_F(ShadedMaterialSheet, TheBackgroundWellOpensThePickerAndItsColourIsKeptUndoneAndSaved)
{
    auto undo = document->undoManager();
    auto handle = material().backgroundColorHandle();
    ASSERT_TRUE(handle && handle->color());
    const std::string before = handle->colorString();
    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    ColorPickerControlView* well = sheet->backgroundColorPickerControlView();
    ASSERT_TRUE(well);
    sheettest::typeColourIntoWell(well, QColor(0x20, 0x40, 0x80));
    click(sheet->okButton());
    pump();
    EXPECT_NEAR(material().backgroundColorHandle()->color()->b(), 0x80 / 255.0, 1e-3);
    const std::string after = material().backgroundColorHandle()->colorString();
    undo->undo();
    pump();
    EXPECT_EQ(material().backgroundColorHandle()->colorString(), before);
    undo->redo();
    pump();
    EXPECT_EQ(material().backgroundColorHandle()->colorString(), after);
    auto reopened = saveCloseAndReopen(*document, "Background.mondrel");
    ASSERT_TRUE(reopened);
    std::shared_ptr<MNShadedMaterialFilter> read;
    for (const auto& object : canvas(*reopened).objects())
        for (const auto& each : object->filterCollection()->filters())
            if (auto typed = std::dynamic_pointer_cast<MNShadedMaterialFilter>(each))
                read = typed;
    ASSERT_TRUE(read && read->shadedMaterial() && read->shadedMaterial()->backgroundColorHandle());
    EXPECT_EQ(read->shadedMaterial()->backgroundColorHandle()->colorString(), after);
}

// Escape in the middle of a drag closes the sheet and its group once; the release that follows
// finds no sheet and changes nothing.
TEST_F(ShadedMaterialSheet, ClosingDuringADragClosesTheGroupOnceAndUndoesOnlyTheSheet)
{
    auto undo = document->undoManager();
    star->setOpacity(0.5);
    pump();
    const auto directions = directionsOf(material());
    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    EditShadedMaterialPreviewView* sphere = sheet->materialPreviewView();
    const int levelWhileOpen = undo->groupingLevel();
    EXPECT_GE(levelWhileOpen, 1);
    mouse(sphere, QEvent::MouseButtonPress, handleCentre(*sheet, 2));
    mouse(sphere, QEvent::MouseMove, QPointF(100, 100));
    QTest::keyClick(sheet->sheet(), Qt::Key_Escape);
    pump();
    EXPECT_FALSE(sheet->isOpen());
    mouse(sphere, QEvent::MouseMove, QPointF(200, 200));
    mouse(sphere, QEvent::MouseButtonRelease, QPointF(200, 200));
    pump();
    EXPECT_EQ(undo->groupingLevel(), 0);
    expectSameDirections(directionsOf(material()), directions);
    EXPECT_EQ(star->opacity(), 0.5f);
}

// The picture a person looks at: the sheet with three lights, the second selected.
TEST_F(ShadedMaterialSheet, PictureOfTheSheetWithThreeLights)
{
    // Coloured so each light's patch on the sphere can be told apart.
    const float colours[3][3] = {{1, 0.55f, 0.1f}, {0.2f, 0.45f, 1}, {0.3f, 0.9f, 0.35f}};
    for (std::size_t i = 0; i < 3; ++i) {
        material().lights()[i]->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(colours[i][0], colours[i][1], colours[i][2], 1);
        material().lights()[i]->setFocus(0.15f);
    }
    pump();
    auto sheet = openFromStylesPanel();
    ASSERT_TRUE(sheet);
    QListWidget* list = sheet->lightsListView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    pump(0.3);
    const QImage picture = sheet->sheet()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(picturePath("mondrel-shaded-material-sheet.png"))));
    // The sphere is lit: its centre is not the clear corner.
    const QImage sphere = sheet->materialPreviewView()->grab().toImage();
    EXPECT_GT(qAlpha(sphere.pixel(sphere.width() / 2, sphere.height() / 2)), 200);
}

// Where a direction sits on a 300 x 300 sphere, and a direction that cannot be placed.
TEST(ShadedMaterialSphereGeometry, DirectionsSitWhereTheyMeetTheDomeAndUnusableOnesAtTheCentre)
{
    const platform::Size size(300, 300);
    struct Case {
        const char* name;
        float x, y;
        double centreX, centreY;
    };
    const std::vector<Case> cases{
        {"facing the viewer", 0, 0, 150, 150},
        {"right rim", 1, 0, 300, 150},
        {"top rim", 0, -1, 150, 0},
        {"lower left", -0.5f, 0.5f, 75, 225},
        {"not a number", NAN, 0.5f, 150, 150},
        {"infinite", 0.2f, INFINITY, 150, 150},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const platform::Rect r = EditShadedMaterialPreviewView::rectForNormalInSize(each.x, each.y, size);
        EXPECT_DOUBLE_EQ(r.origin.x + r.size.width / 2, each.centreX);
        EXPECT_DOUBLE_EQ(r.origin.y + r.size.height / 2, each.centreY);
        EXPECT_EQ(r.size.width, 24);
    }
    // Points outside the dome, and a view without size, stand for no direction.
    EXPECT_FALSE(EditShadedMaterialPreviewView::normalForPointInSize(QPointF(0, 0), size));
    EXPECT_FALSE(EditShadedMaterialPreviewView::normalForPointInSize(QPointF(150, 150), platform::Size(0, 0)));
    EXPECT_FALSE(EditShadedMaterialPreviewView::normalForPointInSize(QPointF(NAN, 150), size));
    const auto rim = EditShadedMaterialPreviewView::normalForPointInSize(QPointF(150, 300), size);
    ASSERT_TRUE(rim);
    EXPECT_FLOAT_EQ((*rim)[1], 1);
    EXPECT_FLOAT_EQ((*rim)[2], 0);
}
