#pragma once

// Where the built-in style presets are made: a reference object of 100 points (the size the
// presets panel previews on) alone on a canvas of its own, its filters added as a person adds
// them (placed and given defaults for the object) and then tuned through key-value coding. A
// key that does not resolve stops the program: a renamed parameter must not silently leave a
// preset at its defaults.

#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MNBaseFilter;
class MNBaseObject;
class MNGradient;
class MNLenseFlareObject;
class MNObjectsContainer;
class MNShadedMaterial;
class MNStylePreset;

namespace stylepresets {

// What a preset is made on, and what its thumbnail in the contact sheet is drawn on.
enum class Base { Shape, Background, Image, LensFlare };

struct Stop {
    double position;
    platform::Color color;
};

// One light of a shaded material: direction (x right, y down the map, z out), colour,
// brightness, focus, and the sharpening threshold.
struct Light {
    double x, y, z;
    platform::Color color;
    double brightness = 1;
    double focus = 0.3;
    double clamp = 0;
    double transmittance = 0;
};

platform::Color rgb(double r, double g, double b, double a = 1);
// "#RRGGBB" with an optional alpha.
platform::Color hex(const char* text, double a = 1);

class Workbench {
public:
    explicit Workbench(Base base);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    const std::shared_ptr<MNBaseObject>& object() const { return m_object; }
    std::shared_ptr<MNLenseFlareObject> lensFlare() const;

    // A new filter of the class added as the inspector's add bar adds it.
    std::shared_ptr<MNBaseFilter> add(const std::string& filterClassName);

    // Key-value setters; the colour form gives the key a new handle on that colour.
    void set(const std::shared_ptr<platform::Object>& target, const std::string& key, double value);
    void setInt(const std::shared_ptr<platform::Object>& target, const std::string& key, std::int64_t value);
    void setBool(const std::shared_ptr<platform::Object>& target, const std::string& key, bool value);
    void setPoint(const std::shared_ptr<platform::Object>& target, const std::string& key, platform::Point value);
    void setColor(const std::shared_ptr<platform::Object>& target, const std::string& key, platform::Color color);
    void setObject(const std::shared_ptr<platform::Object>& target, const std::string& key,
                   const std::shared_ptr<platform::Object>& value);
    std::shared_ptr<platform::Object> objectFor(const std::shared_ptr<platform::Object>& target, const std::string& key) const;

    // A gradient of these stops, for a filter's or pattern's "gradient" key.
    std::shared_ptr<MNGradient> gradient(const std::vector<Stop>& stops) const;
    void setGradient(const std::shared_ptr<platform::Object>& target, const std::vector<Stop>& stops,
                     const std::string& key = "gradient");
    // Replaces the material's lights and background.
    void setMaterial(const std::shared_ptr<platform::Object>& filterWithMaterial, platform::Color background,
                     const std::vector<Light>& lights, const std::string& key = "shadedMaterial");

    // A small design of one dot of the colour, for the filters that set copies of a design.
    std::shared_ptr<platform::Object> dotDocument(platform::Color color) const;

    // The preset of what the object wears now.
    std::shared_ptr<MNStylePreset> preset() const;

private:
    std::shared_ptr<MNObjectsContainer> m_canvas;
    std::shared_ptr<MNBaseObject> m_object;
    Base m_base;
};

struct Recipe {
    std::string categoryKey;
    std::string title;
    // The file name the typography variants look the preset up by; none gives a name made
    // from the category and title.
    std::optional<std::string> fileName;
    Base base = Base::Shape;
    std::function<void(Workbench&)> build;
};

// Every built-in preset, category by category.
std::vector<Recipe> allRecipes();

// The folder of each category: key and sorting order, as "<key>-<order>".
std::vector<std::pair<std::string, int>> categoryFolders();

} // namespace stylepresets
