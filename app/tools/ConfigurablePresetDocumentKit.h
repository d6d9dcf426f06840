#pragma once

// What the preset documents are drawn with: the real shapes, texts, images, cliparts and filters
// of the project, placed in canvas points (origin at the bottom left, y up). Every helper adds
// its object to the canvas and, given a name, gives it that user name: the user names are what
// the preset classes address (MNConfigurablePresetTable.h), so a design names exactly the objects
// its class's table lists.
//
// Used by WriteConfigurablePresetDocuments.cpp and the design files beside it (one per family:
// BusinessCardDesigns.cpp, ...).

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseObject;
class MNDocument;
class MNEllipseObject;
class MNGroupObject;
class MNImageObject;
class MNObjectsContainer;
class MNPathClipartObject;
class MNRectObject;
class MNTextBoxObject;
class MNTextObject;

namespace presetkit {

using Canvas = std::shared_ptr<MNObjectsContainer>;
using Object = std::shared_ptr<MNBaseObject>;

// "#rrggbb" (or "#rrggbbaa").
platform::Color hex(const char* text);
platform::Color withAlpha(const platform::Color& color, double alpha);
// Mixed towards white (amount > 0) or black (amount < 0), 0 ... 1.
platform::Color lighter(const platform::Color& color, double amount);

// --- Documents
// A document of canvases of one size, side by side, named in order ("Front", "Back").
std::shared_ptr<MNDocument> documentWithCanvases(platform::Size size, const std::vector<std::string>& names);

// --- Styles (each enabled, in the style's usual place)
void fill(const Object& object, const platform::Color& color);
// From `start` to `end` in the direction `degrees` (90: from the bottom up, 0: from left to
// right).
void linearGradient(const Object& object, const platform::Color& start, const platform::Color& end, float degrees = 90);
// A hue adjustment that leaves the colours as they are (angle 0): its editor turns them.
void hueAdjust(const Object& object);
void shadow(const Object& object, float radius, float yOffset, float opacity);
// The effects the logos, photos and cards offer editors for (ConfigurablePresetDocumentKitEffects.cpp).
// A radial gradient from `inner` at the centre to `outer` at the edge.
void radialGradient(const Object& object, const platform::Color& inner, const platform::Color& outer);
// Dark tones of the object become `dark`, light ones `light`.
void colorReplaceGradient(const Object& object, const platform::Color& dark, const platform::Color& light);
void gradientGlow(const Object& object, const platform::Color& start, const platform::Color& end, float radius);
void hdrGlow(const Object& object, float radius, float focusPercentage, float strength);
void blurGlow(const Object& object, float radius, float opacity);
// What lies behind the object, blurred, seen through it.
void backgroundBlur(const Object& object, float radius);
void blur(const Object& object, float radius);
void glow(const Object& object, const platform::Color& color, float radius, float opacity = 1);
// Depth towards `degrees`, lit in `highlight` and shaded in `shadowColor`.
void colorExtrude(const Object& object, const platform::Color& highlight, const platform::Color& shadowColor, float depth,
                  float degrees = 315);
// A hue adjustment turning the colours by `degrees`.
void hueAdjustBy(const Object& object, float degrees);
void border(const Object& object, const platform::Color& color, float width);

// --- Shapes
std::shared_ptr<MNRectObject> rect(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color,
                                   const char* name = nullptr, double cornerRadius = 0);
// Only the listed corners rounded (left top, right top, right bottom, left bottom).
std::shared_ptr<MNRectObject> rectWithCorners(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color,
                                              const char* name, double leftTop, double rightTop, double rightBottom,
                                              double leftBottom);
// An outline of `width` whose outer edge lies on the frame.
std::shared_ptr<MNRectObject> frameRect(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color,
                                        float width, const char* name = nullptr, double cornerRadius = 0);
std::shared_ptr<MNEllipseObject> ellipse(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color,
                                         const char* name = nullptr);
// A ring whose outer edge lies on the frame: a disc with a smaller one cut out, as a group.
Object ring(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color, float width,
            const char* name = nullptr);
// A triangle on its frame, its apex at the top (offset -1 above the left corner, 1 above the
// right one), turned by `degrees` about the frame's centre.
Object triangle(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color, double degrees = 0,
                double apexOffset = 0, const char* name = nullptr);
Object cogwheel(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color, std::int64_t teeth,
                const char* name = nullptr, double innerRatio = 0.35);
// A closed polygon of these canvas points, as a path clipart, grown by `grow` points so that
// neighbouring polygons overlap without a seam.
std::shared_ptr<MNPathClipartObject> polygon(const Canvas& canvas, const std::vector<platform::Point>& points,
                                             const platform::Color& color, const char* name = nullptr, double grow = 0.3);
// Any outline (in its own coordinates) stretched onto the frame, as a path clipart.
std::shared_ptr<MNPathClipartObject> outline(const Canvas& canvas, const platform::Path& path, const platform::Rect& frame,
                                             const platform::Color& color, const char* name = nullptr);
// The members, moved from the canvas into a new group on it.
std::shared_ptr<MNGroupObject> group(const Canvas& canvas, const std::vector<Object>& members, const char* name = nullptr);

// --- Type
struct Type {
    const char* font = "Lato-Regular";
    double size = 8;
    platform::Color color = platform::Color::black();
    // Extra room between letters in points.
    float tracking = 0;
    float lineHeight = 1.0f;
};
// Point text centred on `centre`.
std::shared_ptr<MNTextObject> text(const Canvas& canvas, const std::string& string, platform::Point centre, const Type& type,
                                   const char* name = nullptr);
enum class Align { Left, Center, Right };
// Text set in a box: aligned in it, vertically centred, shrinking to the box's height when a
// person types more than fits.
std::shared_ptr<MNTextBoxObject> textBox(const Canvas& canvas, const std::string& string, const platform::Rect& frame,
                                         const Type& type, Align align, const char* name = nullptr);

// --- Icons of the contact lines, in a square frame
std::shared_ptr<MNPathClipartObject> phoneIcon(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color,
                                               const char* name);
std::shared_ptr<MNPathClipartObject> mailIcon(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color,
                                              const char* name);
std::shared_ptr<MNPathClipartObject> addressIcon(const Canvas& canvas, const platform::Rect& frame, const platform::Color& color,
                                                 const char* name);

// --- Pictures
enum class Scene { Mountains, Sea, Forest, Desert, City, Meadow, Portrait, Studio, Beans, Night };
// A picture of ours for the picture slots: a drawn scene of that kind, `pixels` wide and high,
// varied by the seed.
platform::Image scenePicture(Scene scene, platform::Size pixels, std::uint32_t seed = 1);
// An image object showing the picture over the frame, filled (cut to the frame, proportions
// kept); a corner radius of half the smaller side makes a circle.
std::shared_ptr<MNImageObject> picture(const Canvas& canvas, const platform::Rect& frame, const platform::Image& image,
                                       const char* name = nullptr, double cornerRadius = 0);

// --- Cliparts of the library ("Stars", "Five-Pointed Star")
std::shared_ptr<MNPathClipartObject> libraryClipart(const Canvas& canvas, const char* category, const char* file,
                                                    const platform::Rect& frame, const platform::Color& color,
                                                    const char* name = nullptr);

void name(const Object& object, const char* userName);

} // namespace presetkit
