#pragma once

// Two doodle tools that act on whole runs of the selected layer rather than on points under a
// brush.
//
// Move ("Move") drags the shape under the pointer: the innermost run containing the press and,
// with its option on, the rest of that shape (the outer run with all its holes). Fill markers
// of the moved runs jump by the whole drag at mouse-up, when the run hierarchy is rebuilt from
// the moved outline. One press is one "Doodle" step.
//
// Fill ("Fill") places a marker of its colour in the hole under a click, replacing a marker the
// hole had, and selects the marker's canvas handle (type 12, "FillMarker_<serial>") so its
// colour editor and Remove show at once in the group "SelectedFillMarkerHandleGroup". While it
// is current, unfilled holes are tinted faintly red. The layer registers the undo of markers.
//
// Main thread only.

#include "core/doodle/MNDoodleControllerBaseTool.h"
#include "core/doodle/MNDoodleControllerLayerFillMarker.h"
#include "core/doodle/MNDoodleControllerPathRun.h"

#include "platform/graphics/Color.h"

#include <memory>
#include <optional>
#include <vector>

class MNDoodleControllerMoveTool : public MNDoodleControllerBaseTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Move"; }
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;
    void teardown() override;

    bool moveCompleteRunsIncludingHoles() const { return m_moveCompleteRunsIncludingHoles; }
    void setMoveCompleteRunsIncludingHoles(bool yes);
    platform::ValueArray propertyEditDictionariesForToolSettings() const override;

    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;

    // --- State, for tests
    platform::Point lastMousePoint() const { return m_lastMousePoint; }
    const std::optional<std::vector<MNDoodleControllerPathRunPointer>>& runsToMoveWithMoveTool() const
    {
        return m_runsToMoveWithMoveTool;
    }
    platform::Point completeMouseDeltaFromDownToUp() const { return m_completeMouseDeltaFromDownToUp; }

private:
    platform::Point m_lastMousePoint;
    std::optional<std::vector<MNDoodleControllerPathRunPointer>> m_runsToMoveWithMoveTool;
    platform::Point m_completeMouseDeltaFromDownToUp;
    bool m_moveCompleteRunsIncludingHoles = true;
};

class MNDoodleControllerFillTool : public MNDoodleControllerBaseTool {
public:
    static constexpr const char* kFillMarkerHandlePrefix = "FillMarker_";
    static constexpr const char* kSelectedFillMarkerGroupIdentifier = "SelectedFillMarkerHandleGroup";
    static platform::Color defaultFillColor() { return platform::Color::rgb(0, 0.5, 1, 1); }

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Fill"; }
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;
    void teardown() override;

    const platform::Color& fillColor() const { return m_fillColor; }
    void setFillColor(const platform::Color& color);
    platform::ValueArray propertyEditDictionariesForToolSettings() const override;
    platform::ValueArray additionalPropertyEditDictionaries() const override;
    // Removes the marker of the first selected fill-marker handle from the selected layer.
    void removeSelectedFillMarkerFromHandles();

    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseMovedToPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                               MNDocumentCanvasViewServices* canvas) override;
    void drawInContextWithMousePointAndEventInformationAndMouseIsDown(MNBaseDrawingContext& context, platform::Point point,
                                                                     const EventInformation& information,
                                                                     bool mouseIsDown) override;

    // --- Handles
    std::optional<HandleList> toolHandlesForCanvasForDoodleController(MNDocumentCanvasViewServices& canvas,
                                                                      MNDoodleController& controller) override;
    void willBeginMovingToolHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void toolHandleHasBeenMoved(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta,
                                bool proportional, bool secondaryProportional, bool snappingDisabled) override;
    void didFinishMovingToolHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) override;
    void selectedHandlesDidChange(const HandleList& selectedHandles) override;

    // "FillMarker_<serial>"
    static std::string handleIdentifierForMarker(const MNDoodleControllerLayerFillMarker& marker);

private:
    std::shared_ptr<MNDoodleControllerLayerFillMarker> markerOfFirstSelectedFillMarkerHandle() const;

    platform::Color m_fillColor = defaultFillColor();
};
