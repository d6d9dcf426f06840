#pragma once

// The text of a point text or a text box: the string, its font and paragraph settings, and
// one letter object per laid-out glyph. Every layout-relevant change lays the whole text out
// again (batched with beginChanges/endChanges) and tells the owner through its delegate.
// Letters persist across layouts by position, so their own transforms survive edits.
//
// The container also carries the state of on-canvas letter editing (letter handles, the text
// tool's selection and typing state) and builds the combined outline of its letters.
//
// Main thread only, except the creation of the default font.

#include "core/modelbase/MNCanvasTextInputClient.h"
#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/paths_text/MNTextContainerTextInputState.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNTextContainerLetter;
class MNTextContainerDelegateProtocol;
class MNDocumentCanvasViewServices;
class MNDocumentCanvasViewSingleObjectTool;
class MNDocumentCanvasViewEventInformation;
class MNAcceleratedContextViewBaseLayer;
class MNBaseDrawingContext;
namespace platform {
class Timer;
}

class MNTextContainer : public MNTimelineAnimateableObject,
                        public MNDocumentCanvasViewHandleProvider,
                        public MNCanvasTextInputClient,
                        public MNDocumentCanvasViewSingleObjectToolsModeProtocol,
                        public MNDocumentCanvasViewCanvasOverlayProvider
{
public:
    using LetterPointer = std::shared_ptr<MNTextContainerLetter>;
    using LetterList = std::vector<LetterPointer>;
    using HandleList = MNDocumentCanvasViewHandleProvider::HandleList;

    static constexpr float kMinimumFontSize = 2.0f;
    static constexpr float kMaximumFontSize = 400.0f;
    static constexpr float kDefaultFontSize = 80.0f;
    static constexpr float kDefaultMaximumWidth = 10000.0f;
    static constexpr std::int32_t kAlignmentLeft = 0;
    static constexpr std::int32_t kAlignmentRight = 1;
    static constexpr std::int32_t kAlignmentCenter = 2;
    static constexpr std::int32_t kAlignmentJustified = 3;
    // From this many letters on, only the selected letter shows handles.
    static constexpr std::size_t kLetterCountForSelectedHandlesOnly = 100;
    // The letters transform without a delegate: every letter maps to the canvas origin.
    static constexpr platform::AffineTransform kNoLettersTransform{0, 0, 0, 0, 0, 0};
    static constexpr const char* kHandlesUndoLabel = "Text Container Handles";

    MNTextContainer();
    ~MNTextContainer() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // make_shared + init.
    static std::shared_ptr<MNTextContainer> create();
    void init();
    // A container with the same settings, text and per-letter transforms, without delegate.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // The bold sans at 80 points new text starts with; made once per process.
    static const platform::Font& defaultTextFont();
    // A font read from a file, brought to a size the container would set itself (2 to 400).
    static platform::Font fontWithinSizeLimits(const platform::Font& font);

    // --- Settings
    const std::u16string& text() const { return m_text; }
    void setText(const std::u16string& text);
    // UTF-8 forms for key-value coding and callers outside the text tools.
    std::string textUTF8() const;
    void setTextUTF8(const std::string& text);
    const std::optional<platform::Font>& font() const { return m_font; }
    void setFont(const std::optional<platform::Font>& font);
    float fontSize() const;
    void setFontSize(float size);
    std::string humanReadableFontName() const;
    float lineHeightMultiple() const { return m_lineHeightMultiple; }
    void setLineHeightMultiple(float multiple);
    float kerning() const { return m_kerning; }
    void setKerning(float kerning);
    bool omitBreakCharacters() const { return m_omitBreakCharacters; }
    void setOmitBreakCharacters(bool omit);
    std::int32_t textAlignment() const { return m_textAlignment; }
    void setTextAlignment(std::int32_t alignment);
    float maximumWidth() const { return m_maximumWidth; }
    void setMaximumWidth(float width);
    const LetterList& letters() const { return m_letters; }
    void setLetters(const LetterList& letters);
    const std::vector<platform::Point>& lineOriginPositions() const { return m_lineOriginPositions; }
    platform::Rect completeLetterFrameRect() const { return m_completeLetterFrameRect; }
    std::shared_ptr<MNTextContainerDelegateProtocol> textContainerDelegate() const
    {
        return m_delegate.lock();
    }
    void setTextContainerDelegate(const std::shared_ptr<MNTextContainerDelegateProtocol>& delegate)
    {
        m_delegate = delegate;
    }
    bool supportsTextInputOnCanvas() const { return true; }

    // --- Batching and layout
    void update();
    void beginChanges();
    void endChanges();
    std::int64_t batchChangesCount() const { return m_batchChangesCount; }
    // The text the layout uses: control characters trimmed at both ends; line breaks joined
    // with one blank when they are omitted.
    std::u16string trimmedText() const;
    void updateLetters();
    void resetAllLetterTransformProperties();
    bool isCurrentlyDecoding() const { return m_isCurrentlyDecoding; }

    // --- Outlines, in letter coordinates
    platform::Path createPathForAllLetters() const;
    platform::Rect frameForUntransformedLetters() const;
    platform::Rect frameForTransformedLetters() const;
    // The delegate's letters transform, kNoLettersTransform without one.
    platform::AffineTransform lettersTransform() const;

    // --- Timeline and managers
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    std::string displayNameInTimeline() const override;
    std::string displayNameInTimelineForPropertyKey(std::string_view key) const override;
    void
    objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& formerOwner) override;

    // --- Inspector
    platform::ValueArray customPropertyEditDictionaries() const;
    platform::ValueArray propertyEditDictionaries() const override
    {
        return customPropertyEditDictionaries();
    }

    // --- Letter handles (text tool mode)
    HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const override;
    void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta,
        bool proportionalModifier, bool secondaryProportionalModifier,
        bool snappingDisabledModifier) override;
    void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList& selectedHandles) override;
    void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override {}
    bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
        MNDocumentCanvasViewServices& canvas, bool* evenIfCursorIsNotInCanvasView) override;

    // --- Tool-mode state (the text tool and typing on the canvas read and write these)
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    void setIsInSingleObjectToolMode(bool yes) override { m_isInSingleObjectToolMode = yes; }
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    const LetterPointer& selectedLetterInSingleObjectsToolMode() const { return m_selectedLetter; }
    void setSelectedLetterInSingleObjectsToolMode(const LetterPointer& letter);
    const LetterPointer& letterUnderMouseInSingleObjectsToolMode() const { return m_letterUnderMouse; }
    void setLetterUnderMouseInSingleObjectsToolMode(const LetterPointer& letter)
    {
        m_letterUnderMouse = letter;
    }
    platform::Point letterDraggingStartOffset() const { return m_letterDraggingStartOffset; }
    // The canvas that runs the text editing mode; none outside it.
    std::shared_ptr<MNDocumentCanvasViewServices> documentCanvasViewInSingleObjectToolMode() const
    {
        return m_documentCanvasView.lock();
    }
    platform::Point letterOffsetAtStartOfLetterDragInSingleObjectsMode() const { return m_letterOffsetAtDragStart; }
    bool undoGroupHasBeenOpenedDraggingLetterInSingleObjectsMode() const { return m_letterDragUndoGroupOpen; }
    // The caret (a UTF-16 position in the text, length 0) and the input method's marked text.
    MNTextRange textInputClientInsertPointRange() const { return m_textInput.insertPointRange(); }
    MNTextRange textInputClientMarkedRange() const { return m_textInput.markedRange(); }
    bool textInputClientHasMarkedRange() const { return m_textInput.hasMarkedRange(); }
    bool textInputClientCursorBlinkPhase() const { return m_textInput.cursorBlinkPhase(); }
    bool hasCursorBlinkTimer() const { return m_cursorBlinkTimer != nullptr; }

    // --- Text editing mode (MNTextContainer_SingleObjectsToolsMode.cpp): typing at a caret,
    // picking, dragging and nudging single letters. The operations of the tools-mode protocol,
    // under the protocol's names; points are canvas points.
    using ToolPointer = std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>;
    using LayerPointer = std::shared_ptr<MNAcceleratedContextViewBaseLayer>;
    using EventInformationPointer = std::shared_ptr<MNDocumentCanvasViewEventInformation>;
    static constexpr std::int32_t kTextLettersToolsMode = 5;
    static constexpr const char* kLetterEditToolIdentifier = "LetterEdit";
    static constexpr const char* kLetterDragUndoLabel = "MNTextContainer Letter Drag";
    static constexpr double kCursorBlinkInterval = 0.3;
    static constexpr std::uint64_t kShiftModifier = 0x20000;

    std::int32_t singleObjectToolsMode() const override { return kTextLettersToolsMode; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override;
    std::optional<std::string> toolIdentifierToSelectFirst() const override
    {
        return std::string(kLetterEditToolIdentifier);
    }
    std::optional<std::vector<Tool>> availableTools() override;
    std::optional<platform::ValueArray> availableToolActions() const override;
    void willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    void willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
        const ToolPointer& tool, platform::Point point, std::uint64_t modifiers, int clickCount,
        const LayerPointer& layer, MNDocumentCanvasViewServices& canvas, const EventInformationPointer& information) override;
    std::optional<bool> mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const ToolPointer& tool, platform::Point fromPoint, platform::Point toPoint, std::uint64_t modifiers,
        const LayerPointer& layer, MNDocumentCanvasViewServices& canvas, const EventInformationPointer& information) override;
    std::optional<bool> mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
        const ToolPointer& tool, platform::Point point, std::uint64_t modifiers, const LayerPointer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformationPointer& information) override;
    std::optional<bool> mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
        const ToolPointer& tool, platform::Point point, std::uint64_t modifiers, const LayerPointer& layer,
        MNDocumentCanvasViewServices& canvas, const EventInformationPointer& information) override;
    std::optional<bool> mouseExitedCanvasWithToolInCanvas(const ToolPointer& tool, MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(const ToolPointer& tool,
                                                                                            platform::Point direction,
                                                                                            std::uint64_t modifiers,
                                                                                            MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> keyPressedWithToolWithModifiersInCanvas(const std::string& characters, const ToolPointer& tool,
                                                                std::uint64_t modifiers, MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> deleteKeyPressedWithToolInCanvas(const ToolPointer& tool, MNDocumentCanvasViewServices& canvas) override;
    std::optional<bool> escKeyPressedInCanvas(MNDocumentCanvasViewServices& canvas) override;
    // The overlay is drawn in canvas space (the letters transform places it).
    bool needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices&) override { return true; }
    void drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& canvas) override;
    void drawOverlayBackgroundInContext(MNBaseDrawingContext&, MNDocumentCanvasViewServices&, const platform::Rect&) override {}
    std::shared_ptr<MNObjectsContainer> canvasOverlayObjectsContainer() const override { return objectsContainer(); }
    std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;
    std::optional<platform::ValueArray>
    objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas) override;
    // Caret blinking on the main run loop.
    void startBlinkTimer();
    void stopBlinkTimer();
    void restartBlinkTimer();
    void textCursorBlink();
    // Where the caret and letters meet: the letter index of a text position (the letters that
    // start before it) and the text position just past the last letter.
    std::size_t letterIndexForTextPosition(std::size_t position) const;
    std::size_t textPositionAfterLastLetter() const;

    // --- Text input client (MNTextContainer_TextInputClient.cpp); the canvas view forwards
    // the input method's calls while wantsTextInputClientMethodsCalled answers true.
    bool wantsTextInputClientMethodsCalled() const override { return !m_selectedLetter; }
    std::optional<bool> wantsMacTextInputClientMethodsCalled() const override { return wantsTextInputClientMethodsCalled(); }
    void insertText(const std::u16string& text, MNTextRange replacementRange) override;
    void setMarkedText(const std::u16string& text, MNTextRange selectedRange, MNTextRange replacementRange) override;
    void unmarkText() override { m_textInput.clearMarkedFlag(); }
    MNTextRange selectedRange() const override { return m_textInput.insertPointRange(); }
    MNTextRange markedRange() const override { return m_textInput.markedRange(); }
    bool hasMarkedText() const override { return m_textInput.hasMarkedRange(); }
    std::u16string attributedSubstringForProposedRange(MNTextRange range) const override;
    platform::Rect firstRectForCharacterRange(MNTextRange range) const override;
    std::size_t characterIndexForPoint(platform::Point) const override { return kNotFound; }

private:
    void registerUndo(std::function<void(MNTextContainer&)> inverse);
    void reportWillChange(const char* key, const platform::Value& old);
    void reportDidChange(const char* key, const platform::Value& value);
    platform::ValueArray boxedLetters(const LetterList& letters) const;
    void storeLetters(LetterList letters);
    // Text editing mode helpers.
    bool isObjectsContainerLayer(const LayerPointer& layer, const MNDocumentCanvasViewServices& canvas) const;
    void closeLetterDragUndoGroupIfOpen();
    // The canvas's handle selection becomes the picked letter's offset handle, or none.
    void selectLetterHandleInCanvas();
    void redisplayCanvas() const;
    std::shared_ptr<MNTextContainer> sharedContainer();

    std::u16string m_text;
    std::optional<platform::Font> m_font;
    float m_lineHeightMultiple = 1.0f;
    float m_kerning = 0.0f;
    bool m_omitBreakCharacters = false;
    std::int32_t m_textAlignment = kAlignmentCenter;
    float m_maximumWidth = kDefaultMaximumWidth;
    LetterList m_letters;
    std::vector<platform::Point> m_lineOriginPositions;
    platform::Rect m_completeLetterFrameRect;
    std::weak_ptr<MNTextContainerDelegateProtocol> m_delegate;

    std::int64_t m_batchChangesCount = 0;
    bool m_isCurrentlyDecoding = false;
    bool m_isInSingleObjectToolMode = false;
    platform::Point m_letterDraggingStartOffset;
    // Text editing mode
    std::weak_ptr<MNDocumentCanvasViewServices> m_documentCanvasView;
    platform::Point m_letterOffsetAtDragStart;
    bool m_letterDragUndoGroupOpen = false;
    MNTextContainerTextInputState m_textInput;
    std::shared_ptr<platform::Timer> m_cursorBlinkTimer;
    LetterPointer m_selectedLetter;
    LetterPointer m_letterUnderMouse;
};
