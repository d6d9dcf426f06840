// The showroom's own undo history: what makes one step (an edit, however many changes it makes
// over however many turns, or a scene switch once the scene is in), what makes none, when undo
// is refused, and that undoing puts back the state a document would keep.

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "core/showroom/MNShowroomUndoHistory.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

using namespace showroomtest;

namespace {

struct HistoryOnTestRoom {
    std::shared_ptr<MNDocument> document = logoDocument();
    std::shared_ptr<MNShowroomUIController> ui;
    HistoryOnTestRoom()
    {
        // Kept in the test room, so the showroom opens there.
        document->setShowroomSaveState(platform::ValueDictionary{{"sceneIdentifier", std::string(kRoomScene)}});
        ui = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr,
                                                                 std::make_shared<platform::scene3d::HeadlessSceneRenderer>());
        drainMainQueue();
    }
    ~HistoryOnTestRoom()
    {
        ui->teardown();
        drainMainQueue();
        tearDownDocument(document);
    }
    MNShowroomUndoHistory& history() { return *ui->undoHistory(); }
    platform::UndoManager& undo() { return *history().undoManager(); }
    std::shared_ptr<MNShowroomBaseScene> scene() { return ui->showroomController()->showroomScene(); }
    platform::ValueDictionary state() { return ui->showroomController()->saveState(); }
    std::shared_ptr<MNShowroomModelLocation> cup() { return scene()->modelLocationWithIdentifier("CupAnchor"); }
};

} // namespace

TEST(ShowroomUndoHistory, AnEditOverSeveralTurnsIsOneStepAndUndoAndRedoGiveBackBothEnds)
{
    installTestShowroom();
    HistoryOnTestRoom s;
    ASSERT_TRUE(s.history().isStarted());
    ASSERT_EQ(s.ui->showroomController()->showroomSceneIdentifier(), std::optional<std::string>(kRoomScene));
    EXPECT_FALSE(s.undo().canUndo()) << "opening is no step";
    const auto before = s.state();
    // A drag: begun, many changes on several turns (each also reported as a change), ended.
    s.history().beginEdit();
    for (double turn : {0.1, 0.2, 0.3, 0.4}) {
        s.cup()->setModelRotationComponent(1, turn);
        s.history().noteEdit("Turn");
        drainMainQueue();
        EXPECT_FALSE(s.history().acceptsUndoOrRedo()) << "the drag is not finished";
    }
    s.history().endEdit("Turn");
    drainMainQueue();
    const auto after = s.state();
    ASSERT_NE(after, before);
    EXPECT_EQ(s.undo().undoCount(), 1u);
    EXPECT_EQ(s.undo().undoActionName(), "Turn");
    ASSERT_TRUE(s.history().acceptsUndoOrRedo());
    ASSERT_TRUE(s.undo().undo());
    drainMainQueue();
    EXPECT_EQ(s.state(), before);
    ASSERT_TRUE(s.undo().redo());
    drainMainQueue();
    EXPECT_EQ(s.state(), after);
    EXPECT_EQ(s.undo().redoActionName(), "");
    EXPECT_EQ(s.undo().undoActionName(), "Turn");

    // A colour picked over a visit to the picker: one step, and undo gives the colour back.
    const auto white = s.cup()->model()->tintColorFromMaterialWithName("Body");
    s.history().beginEdit();
    for (double red : {0.3, 0.5, 0.7}) {
        s.cup()->model()->applyTintColorToMaterialsWithNames(platform::Color::rgb(red, 0.1, 0.1), {"Body", "LogoArea"});
        s.history().noteEdit("Colour");
        drainMainQueue();
    }
    s.history().endEdit("Colour");
    drainMainQueue();
    EXPECT_EQ(s.undo().undoCount(), 2u);
    ASSERT_TRUE(s.undo().undo());
    drainMainQueue();
    EXPECT_EQ(s.cup()->model()->tintColorFromMaterialWithName("Body"), white);
    EXPECT_EQ(s.state(), after);
}

TEST(ShowroomUndoHistory, ASceneSwitchIsOneStepOnceItsSceneIsInAndUndoBringsBackTheSceneAsItWas)
{
    installTestShowroom();
    HistoryOnTestRoom s;
    s.scene()->setCurrentSceneLightingIdentifier("EveningLighting");
    s.history().noteEdit("Lighting");
    drainMainQueue();
    s.cup()->model()->logoLocations().front()->setLogoOffsetX(0.2);
    s.history().noteEdit("Offset");
    drainMainQueue();
    const auto inRoom = s.state();
    ASSERT_EQ(s.undo().undoCount(), 2u);

    s.ui->showroomController()->setShowroomSceneIdentifier(std::string(kPlainScene));
    s.history().noteEdit("Scene");
    EXPECT_FALSE(s.history().acceptsUndoOrRedo()) << "the scene is still coming in";
    EXPECT_EQ(s.undo().undoCount(), 2u);
    drainMainQueue();
    ASSERT_TRUE(s.history().acceptsUndoOrRedo());
    EXPECT_EQ(s.undo().undoCount(), 3u);
    const auto inPlain = s.state();

    ASSERT_TRUE(s.undo().undo());
    EXPECT_FALSE(s.history().acceptsUndoOrRedo()) << "the room is still coming back";
    drainMainQueue();
    EXPECT_EQ(s.state(), inRoom);
    EXPECT_EQ(s.scene()->currentSceneLightingIdentifier(), "EveningLighting");
    EXPECT_EQ(s.cup()->model()->logoLocations().front()->logoOffsetX(), 0.2);
    ASSERT_TRUE(s.undo().redo());
    drainMainQueue();
    EXPECT_EQ(s.state(), inPlain);
}

TEST(ShowroomUndoHistory, WhatChangesNothingKeptIsNoStepAndATornDownHistoryLeavesNoOpenGroup)
{
    installTestShowroom();
    HistoryOnTestRoom s;
    // The camera's orbit is not kept: turning it is no step.
    auto pointOfView = s.scene()->currentCameraPointOfView();
    ASSERT_TRUE(pointOfView);
    pointOfView->panByDelta(40, 10);
    s.history().noteEdit("Look");
    // An editor that writes the value it already had.
    s.scene()->setCurrentSceneLightingIdentifier(s.scene()->currentSceneLightingIdentifier());
    s.history().noteEdit("Lighting");
    drainMainQueue();
    EXPECT_FALSE(s.undo().canUndo());
    EXPECT_EQ(s.undo().groupingLevel(), 0);

    // Closed in the middle of a drag.
    s.history().beginEdit();
    s.cup()->setModelRotationComponent(1, 0.5);
    s.history().teardown();
    drainMainQueue();
    EXPECT_EQ(s.undo().groupingLevel(), 0) << "no group is left open";
    EXPECT_FALSE(s.undo().canUndo());
    EXPECT_FALSE(s.history().acceptsUndoOrRedo());
    s.history().endEdit("Turn");
    drainMainQueue();
    EXPECT_FALSE(s.undo().canUndo());
}
