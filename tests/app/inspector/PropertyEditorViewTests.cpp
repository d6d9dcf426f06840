// The view stacks its editors with fixed spacings, keeps editors with an identifier across
// rebuilds, follows the document's unit, animates only while animations are on, and tells its
// host what changed.

#include "app/inspector/BoolValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/GroupView.h"
#include "app/inspector/NumberValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PopUpValueEditor.h"
#include "app/inspector/PropertyEditorEmbeddedView.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/PropertyEditorViewTextView.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/inspector/StringValueEditor.h"
#include "app/inspector/TextValueEditor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <algorithm>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueDictionary;

namespace inspectortest {
namespace {

// The range is 0 to 1 while the field shows hundredths: a value of 0.75 reads "75".
ValueDictionary slider(const char* key = "opacity")
{
    ValueDictionary description = row("SliderValueEditor", key, "Opacity");
    description[Keys::kMinValue] = 0.0f;
    description[Keys::kMaxValue] = 1.0f;
    return description;
}

ValueDictionary popUp()
{
    ValueDictionary description = row("PopUpValueEditor", "choice", "Choice");
    description[Keys::kPopUpMenuTitles] = Value(strings({"A", "B"}));
    return description;
}

using PropertyEditorViewLayout = PropertyEditorTest;

TEST_F(PropertyEditorViewLayout, EditorsStackBetweenTheSpacingsAndTheHeightAddsUp)
{
    // With 6 at either side of a 300 wide view the editors get 300 - 12 = 288. The second one
    // starts at 6 + 22 + 2 = 30, and the whole height comes to 76.
    makeView(list({slider(), popUp()}));
    ASSERT_EQ(view->valueEditors().size(), 2u);
    EXPECT_EQ(view->topSpacing(), 6);
    EXPECT_EQ(view->bottomSpacing(), 6);
    EXPECT_EQ(view->leftAndRightSpacing(), 6);
    EXPECT_EQ(view->interEditorSpacing(), 2);
    BaseValueEditor* first = view->valueEditors()[0];
    BaseValueEditor* second = view->valueEditors()[1];
    EXPECT_EQ(first->requiredHeightForWidth(288), 22);
    EXPECT_EQ(second->requiredHeightForWidth(288), 40);
    EXPECT_EQ(view->requiredHeightForWidth(300), 6 + 22 + 2 + 40 + 6);
    EXPECT_EQ(first->geometry(), QRect(6, 6, 288, 22));
    EXPECT_EQ(second->geometry(), QRect(6, 30, 288, 40));
    // Both results fit 35 per cent of the width with the fraction dropped: 300 gives 105, and 288
    // gives 100.8, so 100.
    EXPECT_EQ(view->textDescriptionWidthForWidth(300), 105);
    EXPECT_EQ(view->textDescriptionWidthForWidth(288), 100);

    // Empty: the two spacings.
    view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated({}, thing, false);
    EXPECT_EQ(view->requiredHeightForWidth(300), 12);
}

TEST_F(PropertyEditorViewLayout, AdditionalSpacingLowersEveryEditorButTheFirst)
{
    ValueDictionary a = slider();
    // The first editor asks for the extra space too, to show that the request has no effect
    // without an editor above it.
    a[Keys::kHasAdditionalSpacingToPrevious] = true;
    ValueDictionary b = popUp();
    b[Keys::kHasAdditionalSpacingToPrevious] = true;
    makeView(list({a, b}));
    EXPECT_EQ(view->valueEditors()[0]->y(), 6);
    // The extra 16 comes on top of the normal 2 and does not replace it: 6 + 22 + 2 + 16 = 46. The
    // full height is 92.
    EXPECT_EQ(view->valueEditors()[1]->y(), 6 + 22 + 2 + 16);
    EXPECT_EQ(view->requiredHeightForWidth(300), 6 + 22 + 2 + 16 + 40 + 6);
}

TEST_F(PropertyEditorViewLayout, ARebuildKeepsEditorsWithAnIdentifierAndMakesTheOthersAnew)
{
    ValueDictionary kept = group("Kept", "KeptGroup", list({slider()}));
    // Only the group has an identifier. The string row has none, so the same descriptions passed
    // twice show both outcomes side by side.
    const auto descriptions = list({kept, row("StringValueEditor", "name", "Name")});
    makeView(descriptions);
    BaseValueEditor* keptBefore = view->valueEditors()[0];
    BaseValueEditor* otherBefore = view->valueEditors()[1];
    view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(descriptions, thing, false);
    EXPECT_EQ(view->valueEditors()[0], keptBefore);
    EXPECT_NE(view->valueEditors()[1], otherBefore);
    // The old pointer is still read after the rebuild, so a replaced editor may be torn down at
    // once but must not be destroyed until later. While it exists, the new editor cannot get the
    // same address either, which keeps the comparison above meaningful.
    EXPECT_TRUE(otherBefore->isTornDown()) << "the replaced editor is torn down";
    EXPECT_EQ(view->numberOfReusedEditors(), 1);
    // The counts run on across rebuilds: two editors from the first build and one new string
    // editor from the second. The slider inside the group is not among them.
    EXPECT_EQ(view->numberOfCreatedEditors(), 3);

    // The kept group shows the new description's entries over the view's new target.
    auto second = InspectedThing::create(undo);
    // A value set on the second thing alone, so the "75" below can come from nowhere but the new
    // target.
    second->set("opacity", Value(0.75f));
    kept[Keys::kTitle] = "Renamed";
    view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(list({kept}), second, false);
    auto* keptGroup = dynamic_cast<GroupValueEditor*>(view->valueEditors()[0]);
    ASSERT_EQ(keptGroup, keptBefore);
    EXPECT_EQ(keptGroup->groupView()->title(), "Renamed");
    // Found by walking into the kept group, so this checks that the new target reached the nested
    // view and not just the outer one.
    auto* opacity = editorOfType<SliderValueEditor>();
    ASSERT_TRUE(opacity);
    EXPECT_EQ(opacity->valuesTarget(), second);
    EXPECT_EQ(opacity->sliderValueTextField()->text(), "75");
    // The view goes before the second target, which the test has to tear down itself because the
    // fixture knows only its own thing.
    view->teardown();
    second->teardown();
}

TEST_F(PropertyEditorViewLayout, AUnitChangeRebuildsAtOnceAndShowsEveryNumberInTheNewUnit)
{
    // With points the numbers are shown as stored. 72 points are one inch, so after the change to
    // inches 72 reads 1, 144 reads 2 and 36 reads 0.5.
    UnitDocument units(5); // points
    ValueDictionary amount = row("NumberValueEditor", "amount", "Amount");
    amount[Keys::kUsageIdentifier] = "Length";
    ValueDictionary position = row("PointValueEditor", "position", "Position");
    position[Keys::kUsageIdentifier] = "Position";
    thing->set("amount", Value(72.0));
    thing->set("position", Value(platform::Point(144, 36)));
    // Animations are allowed by the preference here and by the view two lines on. Otherwise the
    // missing slides further down would prove nothing.
    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    makeView(list({amount, position}), nullptr, units.manager);
    view->setAnimationsEnabled(true);
    EXPECT_EQ(editorOfType<NumberValueEditor>()->stringField()->text(), "72");
    EXPECT_EQ(editorOfType<NumberValueEditor>()->stringField()->abbreviatedUnit(), "pt");

    units.document->setMeasurementUnit(2); // inches
    // Fetched again because neither row has an identifier, so the rebuild has replaced both
    // editors. No events are processed in between: the new numbers must be there when
    // setMeasurementUnit returns.
    auto* number = editorOfType<NumberValueEditor>();
    auto* point = editorOfType<PointValueEditor>();
    ASSERT_TRUE(number && point);
    EXPECT_EQ(number->stringField()->text(), "1");
    EXPECT_EQ(number->stringField()->abbreviatedUnit(), "in");
    EXPECT_EQ(point->xField()->text(), "2");
    EXPECT_EQ(point->yField()->text(), "0.5");
    EXPECT_EQ(point->yField()->abbreviatedUnit(), "in");
    // A slide is a child of the editor it moves, so looking among each editor's children is enough
    // to find one.
    for (BaseValueEditor* editor : view->valueEditors())
        EXPECT_FALSE(editor->findChild<QPropertyAnimation*>()) << "no animation for a unit change";

    // Another manager: the view leaves the old one and follows the new one.
    UnitDocument millimetres(3);
    // 72 points are 25.4 millimetres. Changing the manager is enough to refresh the fields, with
    // no rebuild asked for by the test.
    view->setMeasurementUnitManager(millimetres.manager);
    EXPECT_EQ(editorOfType<NumberValueEditor>()->stringField()->text(), "25.4");
    // The first document changes once more after the view has left it. A view that still listened
    // to it could go back to "pt".
    units.document->setMeasurementUnit(5);
    EXPECT_EQ(editorOfType<NumberValueEditor>()->stringField()->abbreviatedUnit(), "mm");
    view->teardown();
}

TEST_F(PropertyEditorViewLayout, TheUnitSitsAtTheFieldsRightEndAndTheTextStaysLeftOfIt)
{
    UnitDocument units(3);
    ValueDictionary amount = row("NumberValueEditor", "amount", "Amount");
    amount[Keys::kUsageIdentifier] = "Length";
    makeView(list({amount}), nullptr, units.manager);
    PropertyEditorViewTextField* field = editorOfType<NumberValueEditor>()->stringField();
    const QFontMetrics unitMetrics(PropertyEditorViewTextField::fontForAbbreviatedUnit());
    // The unit takes its text's advance in its own font plus 4. The same width serves as the
    // field's right text margin, so typed text ends where the unit begins.
    const int unitWidth = unitMetrics.horizontalAdvance("mm") + 4;
    EXPECT_EQ(field->sizeOfAbbreviatedUnit().width(), unitWidth);
    EXPECT_EQ(field->textMargins().right(), unitWidth);
    EXPECT_EQ(field->rectForAbbreviatedUnit(), QRect(field->width() - unitWidth, 0, unitWidth, field->height() - 1));
    // Thirty digits, so that the text has to scroll and the caret is pushed to the right end, the
    // place where it could meet the unit.
    typeInto(field, "123456789012345678901234567890");
    field->repaint(); // the field scrolls its text when it paints
    EXPECT_LE(field->caretRect().center().x(), field->width() - unitWidth) << "the caret never runs under the unit";
    // Without a usage there is no unit and no margin.
    field->setAbbreviatedUnit(std::nullopt);
    EXPECT_EQ(field->textMargins().right(), 0);
}

TEST_F(PropertyEditorViewLayout, AnEditorInsertedAboveSlidesTheOthersDownOnlyWhileAnimationsAreOn)
{
    // The view's own switch is on in both rounds and only the preference differs, which shows that
    // the preference alone can stop the slide.
    for (bool animationsOn : {true, false}) {
        SCOPED_TRACE(animationsOn ? "animations on" : "animations off");
        MNPreferenceController::userDefaults().setBoolForKey(animationsOn, MondrelCorePreference_AnimateGUI);
        ValueDictionary kept = row("StringValueEditor", "name", "Name");
        // Without an identifier the rebuild would make a new editor, and there would be no old
        // position to slide from.
        kept[Keys::kIdentifier] = "name";
        makeView(list({kept}));
        view->setAnimationsEnabled(true);
        // The fitted view is just 6 + 26 + 6 = 38 high. The new stack needs 6 + 40 + 2 + 26 + 6 =
        // 80, so the view is made tall enough beforehand.
        view->resize(300, 200);
        BaseValueEditor* existing = view->valueEditors()[0];
        ASSERT_EQ(existing->y(), 6);
        ValueDictionary above = popUp();
        // The pop-up comes second in the list, but its order value puts it ahead of the row that
        // has none.
        above[Keys::kOrder] = std::int64_t(10);
        view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(list({kept, above}), thing, true);
        ASSERT_EQ(view->valueEditors().size(), 2u);
        BaseValueEditor* inserted = view->valueEditors()[0];
        EXPECT_EQ(inserted->geometry(), QRect(6, 6, 288, 40)) << "the new editor stands at its place at once";
        auto* slide = existing->findChild<QPropertyAnimation*>();
        if (animationsOn) {
            ASSERT_TRUE(slide);
            EXPECT_EQ(slide->duration(), 500);
            // The new top is 6 + 40 + 2 = 48, below the inserted pop-up and the normal spacing.
            EXPECT_EQ(slide->endValue().toRect(), QRect(6, 48, 288, 26));
            EXPECT_EQ(existing->y(), 6) << "it starts from where it stood";
            // Until the slide's timer ends it, however long a busy machine takes.
            const QPointer<QPropertyAnimation> running(slide);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !running || running->state() == QAbstractAnimation::Stopped; }, 10000));
        } else {
            EXPECT_FALSE(slide);
        }
        // Both rounds must end in the same frame; with animations off it is reached without
        // waiting.
        EXPECT_EQ(existing->geometry(), QRect(6, 48, 288, 26));
        view->teardown();
        delete view;
        // Cleared because the next round's makeView and the fixture's TearDown both use the
        // pointer whenever it is not null.
        view = nullptr;
    }
}

// An editor that lays out its content when its frame changes (a group, an embedded panel) can
// make the view lay out again from inside the very slide that moves it; the relayout replaces
// that slide. The replaced slide must live on until its step is over: the animation is still
// running the step that moved the editor.
TEST_F(PropertyEditorViewLayout, ARelayoutFromInsideASlidesOwnStepReplacesTheSlideSafely)
{
    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    ValueDictionary kept = row("StringValueEditor", "name", "Name");
    kept[Keys::kIdentifier] = "name";
    makeView(list({kept}));
    view->setAnimationsEnabled(true);
    view->resize(300, 200);
    BaseValueEditor* existing = view->valueEditors()[0];

    // Watches the sliding editor and asks for a new frame from inside each move, that is, while
    // the animation is still setting the geometry.
    struct RelayoutOnMove : QObject {
        PropertyEditorView* view = nullptr;
        int requests = 0;
        std::size_t mostSlidesAtOnce = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The limit of 20 lets the movement come to an end. Each relayout starts a fresh
            // slide, so unlimited requests could keep the editor from settling within the wait.
            if (event->type() == QEvent::Move && requests < 20) {
                ++requests;
                view->callDelegateBecausePropertyEditorViewFrameHasToChange(true);
                std::size_t running = 0;
                // Only running slides count, since a replaced one may still be a child of the
                // editor until it is deleted. Direct children are enough and leave out animations
                // deeper in the editor's content.
                for (auto* slide : watched->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
                    running += slide->state() == QAbstractAnimation::Running;
                mostSlidesAtOnce = std::max(mostSlidesAtOnce, running);
            }
            // The event is passed on, so the editor still handles its own move.
            return false;
        }
    } relayout;
    relayout.view = view;

    ValueDictionary above = popUp();
    above[Keys::kOrder] = std::int64_t(10);
    view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(list({kept, above}), thing, true);
    ASSERT_TRUE(existing->findChild<QPropertyAnimation*>());
    // Installed after the rebuild, so that the first layout is not counted and the first request
    // comes from the slide itself.
    existing->installEventFilter(&relayout);
    // Looks the slides up afresh on every call. A pointer to the first slide would say nothing
    // about the ones that replace it.
    const auto sliding = [&] {
        for (auto* slide : existing->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
            if (slide->state() == QAbstractAnimation::Running)
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sliding(); }, 10000));
    // The filter holds a pointer to the view, so it is taken off before the view is torn down and
    // deleted.
    existing->removeEventFilter(&relayout);
    // A second request shows that the editor went on moving after the first relayout, so the
    // replacement slide really ran.
    EXPECT_GT(relayout.requests, 1) << "the slide moved the editor and asked again";
    EXPECT_EQ(relayout.mostSlidesAtOnce, 1u) << "a replaced slide stops at once";
    EXPECT_EQ(existing->geometry(), QRect(6, 48, 288, 26));
    view->teardown();
    delete view;
    view = nullptr;
}

TEST_F(PropertyEditorViewLayout, FrameRequestsReachTheHostAlsoFromInsideAGroup)
{
    auto* content = new QWidget;
    content->resize(100, 30);
    // Captured by reference, so changing this number later changes the height the embedded view
    // asks for.
    double wanted = 30;
    auto embedded = PropertyEditorEmbeddedView::create(content, [&wanted](double) { return wanted; });
    ValueDictionary embeddedRow{{Keys::kPropertyEditorClassName, "EmbeddedSubViewValueEditor"},
                                {Keys::kEmbeddedView, Value(embedded)}};
    makeView(list({group("Outer", "Outer", list({embeddedRow}))}));
    const auto before = view->requiredHeightForWidth(300);
    wanted = 80;
    embedded->contentSizeDidChangeAnimated(true);
    // One change gives one request to the host, although it passes through a group, and the
    // animated flag arrives unchanged. It also shows that building and fitting the view made no
    // request.
    ASSERT_EQ(delegate.frameRequests, std::vector<bool>{true});
    // The group grows by exactly what its content gained: 80 - 30 = 50.
    EXPECT_EQ(view->requiredHeightForWidth(300), before + 50);
    embedded->contentSizeDidChangeAnimated(false);
    EXPECT_EQ(delegate.frameRequests, (std::vector<bool>{true, false}));
    EXPECT_EQ(content->parentWidget()->height(), 80) << "the embedded view takes the editor's bounds";
    view->teardown();
    EXPECT_EQ(content->parentWidget(), nullptr) << "its host gets the view back";
    // Teardown has left the widget without a parent, so nobody else deletes it and the test has
    // to.
    delete content;
}

// An embedded view under an identifier stays where it is across rebuilds (moving a big panel
// into a new editor restyles all of it); a rebuild naming another view swaps them and hands
// the first back to its host.
TEST_F(PropertyEditorViewLayout, AnEmbeddedViewWithAnIdentifierStaysInPlaceUntilAnotherIsNamed)
{
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto firstView = PropertyEditorEmbeddedView::create(first, [](double) { return 40.0; });
    auto secondView = PropertyEditorEmbeddedView::create(second, [](double) { return 60.0; });
    // The row's identifier is the same for either view, so the editor can be carried over while
    // the view it shows changes. The group around it needs an identifier too, or its whole content
    // would be made anew.
    const auto rowFor = [](const std::shared_ptr<PropertyEditorEmbeddedView>& embedded) {
        return ValueDictionary{{Keys::kPropertyEditorClassName, "EmbeddedSubViewValueEditor"},
                               {Keys::kEmbeddedView, Value(embedded)},
                               {Keys::kIdentifier, "Embedded"}};
    };
    makeView(list({group("Outer", "Outer", list({rowFor(firstView)}))}));
    // The widget that holds the embedded view inside its editor. Comparing it across the rebuilds
    // tells whether the editor was kept.
    QWidget* host = first->parentWidget();
    ASSERT_TRUE(host);

    view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(list({group("Outer", "Outer", list({rowFor(firstView)}))}),
                                                                     thing, false);
    EXPECT_EQ(first->parentWidget(), host) << "the same editor keeps it";

    view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(
        list({group("Outer", "Outer", list({rowFor(secondView)}))}), thing, false);
    EXPECT_EQ(first->parentWidget(), nullptr) << "handed back";
    // The second view arrives in the same host, so only the content was exchanged and the editor
    // stayed. Its height of 60 comes from its own callback, where the first one asked for 40.
    EXPECT_EQ(second->parentWidget(), host);
    EXPECT_EQ(second->height(), 60);
    view->teardown();
    EXPECT_EQ(second->parentWidget(), nullptr);
    delete first;
    delete second;
}

TEST_F(PropertyEditorViewLayout, TabMovesThroughTheFieldsInListOrderAndTheTextViewTakesTheFocus)
{
    makeView(list({row("StringValueEditor", "name", "Name"), row("NumberValueEditor", "amount", "Amount"),
                   row("TextValueEditor", "notes", "Notes")}));
    // A widget has the focus only in an active window, so the window is activated first, and the
    // events processed below give that time to take effect.
    window->activateWindow();
    auto* name = editorOfType<StringValueEditor>()->stringField();
    auto* amount = editorOfType<NumberValueEditor>()->stringField();
    name->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(amount->hasFocus());

    // Set after the view was built, so the text view has to follow the change before its whole
    // text can be selected.
    thing->set("notes", Value("Some notes"));
    // The focus goes to the text view although two fields stand above it in the list, and its text
    // ends up fully selected.
    view->makeValueEditorsFirstResponder();
    auto* text = editorOfType<TextValueEditor>()->textView();
    EXPECT_TRUE(text->hasFocus());
    EXPECT_EQ(text->textCursor().selectedText(), "Some notes");
}

TEST_F(PropertyEditorViewLayout, TeardownReleasesTheTargetAndEveryEditor)
{
    makeView(list({slider(), group("G", "G", list({row("StringValueEditor", "name", "Name")}))}));
    // Collected before the teardown and including the editor inside the group. The pointers are
    // read again right after it, so teardown must not delete the editors on the spot.
    const std::vector<BaseValueEditor*> editors = allEditors();
    // A weak pointer, so that the test's own watching does not keep the object alive.
    std::weak_ptr<InspectedThing> watched = thing;
    view->teardown();
    for (BaseValueEditor* editor : editors)
        EXPECT_TRUE(editor->isTornDown());
    EXPECT_FALSE(view->valuesTarget());
    thing->teardown();
    // Drops the fixture's own reference; TearDown skips a null thing. The deferred deletes sent
    // next destroy the waiting editors, and after that a single shared pointer left anywhere would
    // keep the object from expiring.
    thing.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.expired()) << "no editor keeps the edited object alive";
}

} // namespace
} // namespace inspectortest
