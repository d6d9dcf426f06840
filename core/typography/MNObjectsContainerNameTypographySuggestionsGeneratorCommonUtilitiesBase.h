#pragma once

// What every layout recipe, styled-variant generator and letter-substitution generator shares:
// measuring, moving and creating objects in the canvas being filled, grouping, fonts by
// PostScript name, and pleasant random colours.
//
// Random numbers come from a generator of the instance's own (the frozen repeatable
// generator, results 1 ... 2^31 - 2), so instances running on many threads at once never share
// a sequence and a run's results never depend on thread timing. Its seed is given by whoever
// makes the instance (the suggestion run derives it from the run seed and the recipe's place)
// or, when none is given, drawn once from the process-wide random source.
//
// Utilities handed no object log through the model's logging entry point and do nothing.
// Sources: ..._CommonUtilitiesBase.cpp (objects, groups, fonts), ..._CommonUtilitiesBase_Colors.cpp.

#include "core/helpers/RepeatableRandom.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNBaseAffineTransformObject;
class MNBaseObject;
class MNGroupObject;
class MNObjectsContainer;
namespace platform {
class ClassInfo;
}

class MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase : public platform::Object {
public:
    using ObjectPointer = std::shared_ptr<MNBaseObject>;
    using ObjectList = std::vector<ObjectPointer>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The canvas that object creation and grouping work in; none for the base.
    virtual std::shared_ptr<MNObjectsContainer> objectsContainerToUseForCommonUtilities() const { return nullptr; }

    // --- Random numbers
    // The next number of the instance's sequence, 1 ... 2^31 - 2 (where the layouts' arithmetic
    // takes the process-wide C library generator's numbers).
    std::int32_t randomNumber();
    void setRandomSeed(std::uint32_t seed);
    bool hasRandomSeed() const { return m_hasRandomSeed; }
    // The seed the sequence started from (given, or drawn at the first number); 0 before that.
    std::uint32_t randomSeed() const { return m_randomSeed; }

    // --- Geometry
    // The object's transformed mask rectangle; the zero rectangle (and a log line) for none.
    platform::Rect rectOfObject(const ObjectPointer& object) const;
    // The union of the objects' rectangles in order, a zero rectangle replaced by the next one;
    // the zero rectangle for none.
    platform::Rect rectOfObjects(const ObjectList& objects) const;
    void moveObjectByDelta(const ObjectPointer& object, platform::Point delta);
    void moveObjectsByDelta(const ObjectList& objects, platform::Point delta);
    // Moves the object so that its rectangle's origin + anchor x size lands on the point (the
    // anchor (0.5, 1) is the middle of the top edge); the moved rectangle.
    platform::Rect moveObjectToPointWithAnchorPointOnObject(const ObjectPointer& object, platform::Point point,
                                                            platform::Point anchor);
    // Maps the object's untransformed rectangle onto the frame by scaling and moving.
    void setFrameOfAffineTransformRectObject(platform::Rect frame, const std::shared_ptr<MNBaseAffineTransformObject>& object);
    // In degrees, single precision; a group turns the other way round.
    void rotateObjectByDelta(const ObjectPointer& object, double delta);

    // --- Objects in the canvas
    ObjectPointer newObjectOfClass(const platform::ClassInfo* objectClass);
    template <class T> std::shared_ptr<T> newObjectOfClass()
    {
        return std::dynamic_pointer_cast<T>(newObjectOfClass(&T::classInfo()));
    }
    // A copy of the object added to the canvas as it is (its place and size kept).
    ObjectPointer copyOfObject(const ObjectPointer& object);
    // An affine-transform object gets the scale (1, 1); then it joins the canvas.
    void addObjectToObjectContainerAndSetStandards(const ObjectPointer& object);
    void removeObject(const ObjectPointer& object);
    // A new group of the objects: each in turn moved in as the group's bottom member, so the
    // first ends on top. None for no objects.
    std::shared_ptr<MNGroupObject> groupFromObjects(const ObjectList& objects);
    // A group for several objects, the object itself for one, none for none.
    ObjectPointer groupFromObjectsOrObjectIfOnlyOneObject(const ObjectList& objects);
    // The objects of the document of that name in the bundle's "TypographySuggestionFiles"
    // folder, copied into the canvas and grouped; none (and a log line) when it cannot be read.
    std::shared_ptr<MNGroupObject> addGroupOfObjectsFromFileInTypographySuggestionFilesWithName(std::string_view fileName);

    // --- Fonts
    // The font of that PostScript name (through the alias table); the default font of the size
    // and a log line when it is not installed.
    platform::Font fontWithNameAndSize(std::string_view name, double size) const;
    double sizeOfFont(const platform::Font& font) const { return font.pointSize(); }

    // --- Colours
    platform::Color colorWithRedGreenBlue(float red, float green, float blue) const;
    platform::Color colorWithRedGreenBlueAlpha(float red, float green, float blue, float alpha) const;
    // One pleasant colour: never a dark brown or olive (..._Colors.cpp).
    void generatePleasantHueAndBrightnessAndSaturationWithMinBrightnessAndMaxBrightnessAndMinSaturationAndMaxSaturation(
        double* hue, double* brightness, double* saturation, double minBrightness, double maxBrightness,
        double minSaturation, double maxSaturation);
    platform::Color randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(double minBrightness,
                                                                                          double maxBrightness,
                                                                                          double minSaturation,
                                                                                          double maxSaturation);
    // `count` colours of hues around one pleasant hue.
    std::vector<platform::Color> generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
        std::int64_t count, bool randomHardColorCuts, double minBrightness, double maxBrightness, double minSaturation,
        double maxSaturation);

protected:
    // Reports through the model's logging entry point under this class's name.
    void log(std::string_view message) const;

private:
    RepeatableRandom m_random;
    std::uint32_t m_randomSeed = 0;
    bool m_hasRandomSeed = false;
};
