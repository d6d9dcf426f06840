#pragma once

// One of the five layers of a lens flare: its kind, its streaks (count, thickness, rotation and
// how randomly they spread), its glow and three colours. The flare copies these values into
// the shader parameters and generates the streaks from its seed; the layer draws nothing.
//
// An inactive layer (type 0) keeps its values, but its colours leave the palette and the
// inspector shows only the kind. Streak counts are kept within 0 ... kMaximumStreakCount
// (decoded files included): the streak buffer grows with them.

#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "platform/graphics/Color.h"

#include <array>
#include <cstdint>
#include <memory>

class MNColorHandle;
class MNLenseFlareObject;

class MNLenseFlareStreakLayer : public MNTimelineAnimateableObject, public MNColorHandleDelegate {
public:
    enum Type : std::int32_t { Inactive = 0, SplittedGodRay = 1, GodRay = 2, SplittedEllipse = 3, Ellipse = 4 };
    static constexpr std::int64_t kMaximumStreakCount = 100;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // A layer with the defaults. Unless it is made for a copy or a decoder it also gets its
    // three colours (white, orange, red) as new palette colours of the flare's canvas.
    static std::shared_ptr<MNLenseFlareStreakLayer> initWithLenseFlareObjectForCopyOrDecoder(
        const std::shared_ptr<MNLenseFlareObject>& flare, bool forCopyOrDecoder);

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    std::shared_ptr<MNLenseFlareObject> lenseFlareObject() const { return m_lenseFlareObject.lock(); }
    void setLenseFlareObject(const std::shared_ptr<MNLenseFlareObject>& flare);

    std::int32_t type() const { return m_type; }
    void setType(std::int32_t type);
    double radius() const { return m_radius; }
    void setRadius(double value);
    double glowAlpha() const { return m_glowAlpha; }
    void setGlowAlpha(double value);
    double glowSize() const { return m_glowSize; }
    void setGlowSize(double value);
    std::int64_t streakCount() const { return m_streakCount; }
    void setStreakCount(std::int64_t value);
    double streakAlpha() const { return m_streakAlpha; }
    void setStreakAlpha(double value);
    double streakThickness() const { return m_streakThickness; }
    void setStreakThickness(double value);
    double streakRotation() const { return m_streakRotation; }
    void setStreakRotation(double value);
    double streakAngleRandomisation() const { return m_streakAngleRandomisation; }
    void setStreakAngleRandomisation(double value);
    double streakThicknessRandomisation() const { return m_streakThicknessRandomisation; }
    void setStreakThicknessRandomisation(double value);
    double streakLengthRandomisation() const { return m_streakLengthRandomisation; }
    void setStreakLengthRandomisation(double value);

    const std::shared_ptr<MNColorHandle>& innerColorHandle() const { return m_innerColorHandle; }
    const std::shared_ptr<MNColorHandle>& middleColorHandle() const { return m_middleColorHandle; }
    const std::shared_ptr<MNColorHandle>& outerColorHandle() const { return m_outerColorHandle; }
    void setInnerColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void setMiddleColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void setOuterColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    // The colours as "r;g;b;a" texts: recolour the current handle instead of replacing it.
    void setInnerColorString(std::string_view text);
    void setMiddleColorString(std::string_view text);
    void setOuterColorString(std::string_view text);
    // Inner, middle, outer; clear for a missing colour.
    std::array<platform::Color, 3> colors() const;

    void updateColorsContainerInColorsHandles();
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const;

    // MNColorHandleDelegate
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;

private:
    template <class V>
    void changeValue(V& field, V value, const char* key, void (MNLenseFlareStreakLayer::*setter)(V));
    void installHandle(std::shared_ptr<MNColorHandle>& slot, const std::shared_ptr<MNColorHandle>& handle,
                       void (MNLenseFlareStreakLayer::*setter)(const std::shared_ptr<MNColorHandle>&));
    void markFlareContentAsDirty() const;
    std::shared_ptr<MNColorHandleDelegate> sharedDelegate();

    std::weak_ptr<MNLenseFlareObject> m_lenseFlareObject;
    std::int32_t m_type = Inactive;
    double m_radius = 1.0;
    double m_glowAlpha = 0.3;
    double m_glowSize = 0.6;
    std::int64_t m_streakCount = 10;
    double m_streakAlpha = 1.0;
    double m_streakThickness = 0.05;
    double m_streakRotation = 0;
    double m_streakAngleRandomisation = 0.2;
    double m_streakThicknessRandomisation = 0;
    double m_streakLengthRandomisation = 0.3;
    std::shared_ptr<MNColorHandle> m_innerColorHandle;
    std::shared_ptr<MNColorHandle> m_middleColorHandle;
    std::shared_ptr<MNColorHandle> m_outerColorHandle;
};
