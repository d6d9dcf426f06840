// Once the whole drawing is read, the fill and stroke each object kept become its filters: a
// fill paints the object and a stroke borders it; a stroke without fill paints the outline
// (stroke path mode) where the object has one, else the object itself.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/fills/MNGradientBorderFilter.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/io/MNSVGImportDescriptions.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLineObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace {
using Type = MNSVGDefinition::Type;
// The border type whose ring is centred on the outline.
constexpr std::int32_t kCentredBorder = MNBaseBorderFilter::kTypeMiddle;

std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

double coordinate(const MNSVGDefinition& definition, const char* key, double otherwise)
{
    auto found = definition.coordinates.find(key);
    return found == definition.coordinates.end() ? otherwise : found->second;
}

// Relative coordinates divide by the reference rectangle: one without width or height (the
// bounds of a horizontal or vertical line) counts as 1 by 1.
platform::Size usableSize(platform::Size size)
{
    return platform::Size(std::fabs(size.width) > 1e-9 ? size.width : 1.0, std::fabs(size.height) > 1e-9 ? size.height : 1.0);
}

platform::Point relative(platform::Point p, const platform::Rect& r)
{
    const platform::Size size = usableSize(r.size);
    return platform::Point((p.x - r.origin.x) / size.width, (p.y - r.origin.y) / size.height);
}

bool finite(platform::Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::shared_ptr<MNGradient> gradientWithSVGStopsArray(const std::optional<std::vector<MNSVGGradientStop>>& stops)
{
    if (!stops || stops->empty())
        return nullptr;
    auto gradient = MNGradient::createEmpty();
    for (const MNSVGGradientStop& stop : *stops) {
        auto step = gradient->addGradientStep();
        if (!step)
            continue;
        if (stop.color && step->colorHandle() && step->colorHandle()->color())
            step->colorHandle()->color()->setFromPlatformColor(*stop.color);
        step->setPosition(static_cast<float>(stop.offset.value_or(0.0)));
    }
    return gradient;
}

platform::Rect onUseMaskRect(const MNBaseObject& object, MNSVGImporter& importer)
{
    const auto* information = importer.informationForObject(object);
    return information && information->onUseMaskRect ? *information->onUseMaskRect : platform::Rect();
}

// A linear gradient filter (fill or border) from a description, not yet added; none without
// stops or without a valid object rectangle.
template <class Filter>
std::shared_ptr<Filter> makeFillWithGradientFilterFromFillDictionaryWithSVGImporterWithFilterClass(
    const MNSVGPaintDescription& paint, MNBaseObject& object, MNSVGImporter& importer)
{
    const MNSVGDefinition& definition = *paint.definition;
    auto gradient = gradientWithSVGStopsArray(definition.stops);
    if (!gradient || !object.hasValidMaskRect())
        return nullptr;
    auto filter = MNBaseFilter::createNewFilter<Filter>();
    filter->setGradient(gradient);
    platform::Point p1(coordinate(definition, "x1", 0), coordinate(definition, "y1", 0));
    platform::Point p2(coordinate(definition, "x2", 0), coordinate(definition, "y2", 0));
    if (definition.gradientTransform) {
        p1 = platform::pointApplyTransform(p1, *definition.gradientTransform);
        p2 = platform::pointApplyTransform(p2, *definition.gradientTransform);
    }
    const std::string units = lowercase(definition.gradientUnits.value_or(""));
    platform::Point rel1, rel2;
    if (units == "userspaceonuse") {
        const platform::Rect r = onUseMaskRect(object, importer);
        rel1 = relative(p1, r);
        rel2 = relative(p2, r);
    } else {
        const platform::Rect r = object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        if (units == "userspace") {
            rel1 = relative(p1, r);
            rel2 = relative(p2, r);
        } else {
            // Fractions of the object's own box are what the filter's points already are: the
            // object's transform carries them along.
            rel1 = p1;
            rel2 = p2;
        }
    }
    if (!finite(rel1) || !finite(rel2))
        return filter;
    if (rel1.x != 0 || rel1.y != 0 || rel2.x != 0 || rel2.y != 0) {
        filter->setGradientRelativeStartPoint(platform::Point(rel1.x, 1 - rel1.y));
        filter->setGradientRelativeEndPoint(platform::Point(rel2.x, 1 - rel2.y));
    }
    return filter;
}

std::shared_ptr<MNFillWithRadialGradientFilter> makeFillWithRadialGradientFilterFromFillDictionaryWithSVGImporter(
    const MNSVGPaintDescription& paint, MNBaseObject& object, MNSVGImporter& importer)
{
    const MNSVGDefinition& definition = *paint.definition;
    auto gradient = gradientWithSVGStopsArray(definition.stops);
    if (!gradient || !object.hasValidMaskRect())
        return nullptr;
    auto filter = MNBaseFilter::createNewFilter<MNFillWithRadialGradientFilter>();
    filter->setGradient(gradient);
    const std::string units = lowercase(definition.gradientUnits.value_or(""));
    const platform::Rect r = units == "userspaceonuse" ? onUseMaskRect(object, importer)
                                                       : object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The filter's radius counts in halves of the box (1 reaches its sides), SVG's in wholes:
    // "r" 0.5 of the box, the default, is a relative radius of 1.
    double radius = coordinate(definition, "r", 0.5);
    platform::Point centre(coordinate(definition, "cx", 0.5), coordinate(definition, "cy", 0.5));
    platform::Point focus(coordinate(definition, "fx", centre.x), coordinate(definition, "fy", centre.y));
    if (definition.gradientTransform) {
        const platform::AffineTransform& t = *definition.gradientTransform;
        const platform::Point edge = platform::pointApplyTransform(platform::Point(centre.x + radius, centre.y), t);
        centre = platform::pointApplyTransform(centre, t);
        focus = platform::pointApplyTransform(focus, t);
        if (edge.x != 0 || edge.y != 0)
            radius = std::hypot(static_cast<float>(t.a * radius), static_cast<float>(t.b * radius));
    }
    if (units == "userspaceonuse" || units == "userspace") {
        centre = relative(centre, r);
        focus = relative(focus, r);
        radius = radius / (usableSize(r.size).width * 0.5);
    } else {
        radius *= 2;
    }
    if (!finite(centre) || !finite(focus) || !std::isfinite(radius))
        return filter;
    if (centre.x != 0 || centre.y != 0 || focus.x != 0 || focus.y != 0) {
        filter->setCenterRelativePoint(platform::Point(centre.x - 0.5, 0.5 - centre.y));
        filter->setEndCenterRelativeOffset(platform::Point(centre.x - focus.x, focus.y - centre.y));
    }
    filter->setRelativeRadius(radius);
    return filter;
}

// The object's outline settings, where it has them.
struct OutlineAccess {
    std::function<void(std::int32_t)> setPathMode;
    std::function<void(float)> setStrokeLineWidth;
    std::function<void(const std::shared_ptr<MNLineDashDescriptor>&)> setLineDashDescriptor;
};

OutlineAccess outlineOf(MNBaseObject& object)
{
    OutlineAccess access;
    if (auto* shape = dynamic_cast<MNBaseConfigureablePathBasedRectObject*>(&object)) {
        access.setPathMode = [shape](std::int32_t mode) { shape->setPathMode(mode); };
        access.setStrokeLineWidth = [shape](float width) { shape->setStrokeLineWidth(width); };
        access.setLineDashDescriptor = [shape](const auto& dash) { shape->setLineDashDescriptor(dash); };
    } else if (auto* path = dynamic_cast<MNPathObject*>(&object)) {
        access.setPathMode = [path](std::int32_t mode) { path->setPathMode(mode); };
        access.setStrokeLineWidth = [path](float width) { path->setStrokeLineWidth(width); };
        access.setLineDashDescriptor = [path](const auto& dash) { path->setLineDashDescriptor(dash); };
    } else if (auto* text = dynamic_cast<MNTextObject*>(&object)) {
        access.setPathMode = [text](std::int32_t mode) { text->setPathMode(mode); };
        access.setStrokeLineWidth = [text](float width) { text->setStrokeLineWidth(width); };
        access.setLineDashDescriptor = [text](const auto& dash) { text->setLineDashDescriptor(dash); };
    } else if (auto* line = dynamic_cast<MNLineObject*>(&object)) {
        access.setLineDashDescriptor = [line](const auto& dash) { line->setLineDashDescriptor(dash); };
    }
    return access;
}
} // namespace

void MNSVGImporter::postprocessAfterSVGImportForObject(const std::shared_ptr<MNBaseObject>& object)
{
    // Groups never get fills or borders of their own.
    if (std::dynamic_pointer_cast<MNGroupObject>(object))
        return;
    applyFilterAndStrokeFromFurtherInformationStoreForObject(object);
}

void MNSVGImporter::applyFilterAndStrokeFromFurtherInformationStoreForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNSVGImporter& importer = *this;
    const auto* information = informationForObject(*object);
    // Pictures are drawn as they are: SVG paints no fill or stroke on an image.
    if (!object->filterCollection() || std::dynamic_pointer_cast<MNImageObject>(object))
        return;
    std::shared_ptr<const MNSVGPaintDescription> fill = information ? information->fill : nullptr;
    const std::shared_ptr<const MNSVGPaintDescription> stroke = information ? information->stroke : nullptr;
    const double strokeScale = information ? information->strokeScale : 1.0;
    const auto line = std::dynamic_pointer_cast<MNLineObject>(object);
    // Where no element on the way up says anything of the fill, SVG fills black; only "none"
    // leaves a shape unfilled. A line has no inside to fill.
    if (!fill && !line) {
        static const auto black = [] {
            auto made = std::make_shared<MNSVGPaintDescription>();
            made->color = platform::Color::black();
            return std::shared_ptr<const MNSVGPaintDescription>(made);
        }();
        fill = black;
    }
    // Stroke widths are in the user units of the stroked element: its transforms and its
    // groups' scale them as they scale the outline.
    const double strokeWidth = stroke ? stroke->strokeWidth * strokeScale : 0.0;
    if (line) {
        line->setWidth(std::clamp(static_cast<float>(line->width() * strokeScale), 0.0f, MNLineObject::kMaximumDecodedWidth));
        // A line's stroke is all SVG draws of it.
        fill = nullptr;
    }
    const auto& self = object;
    const auto& filters = object->filterCollection();
    auto add = [&](const std::shared_ptr<MNBaseFilter>& filter) {
        filters->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, self);
    };
    auto addGradientFill = [&](const MNSVGPaintDescription& paint) {
        if (paint.definition->type == Type::LinearGradient) {
            if (auto filter = makeFillWithGradientFilterFromFillDictionaryWithSVGImporterWithFilterClass<MNFillWithGradientFilter>(
                    paint, *object, importer))
                add(filter);
        } else if (paint.definition->type == Type::RadialGradient) {
            if (auto filter = makeFillWithRadialGradientFilterFromFillDictionaryWithSVGImporter(paint, *object, importer))
                add(filter);
        }
    };
    const OutlineAccess outline = outlineOf(*object);

    if (!fill || fill->none) {
        if (!stroke || stroke->none || (!stroke->color && !stroke->definition))
            return;
        if (stroke->color) {
            auto filter = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            add(filter);
            filter->setColor(*stroke->color);
        } else {
            addGradientFill(*stroke);
        }
        if (outline.setPathMode) {
            outline.setPathMode(MNBaseConfigureablePathBasedRectObject::kPathModeStroke);
            outline.setStrokeLineWidth(static_cast<float>(strokeWidth));
        }
        if (outline.setLineDashDescriptor && stroke->strokeDasharray)
            outline.setLineDashDescriptor(MNLineDashDescriptor::create(*stroke->strokeDasharray, 0.0));
        return;
    }

    if (outline.setPathMode)
        outline.setPathMode(MNBaseConfigureablePathBasedRectObject::kPathModeFill);
    const bool solidDefinition = fill->definition && fill->definition->type == Type::SolidColor;
    if (fill->color || solidDefinition) {
        auto filter = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        add(filter);
        if (fill->color)
            filter->setColor(*fill->color);
        else if (fill->definition->color)
            filter->setColor(*fill->definition->color);
    } else if (fill->definition) {
        addGradientFill(*fill);
    }
    if (!stroke || stroke->none)
        return;
    // An SVG stroke is centred on the outline: the border's middle ring, which reaches its
    // radius to each side, so half the stroke's width.
    if (stroke->color) {
        auto filter = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
        add(filter);
        filter->setColor(*stroke->color);
        filter->setType(kCentredBorder);
        filter->setRadius(static_cast<float>(strokeWidth / 2));
    } else if (stroke->definition && stroke->definition->type == Type::LinearGradient) {
        if (auto filter = makeFillWithGradientFilterFromFillDictionaryWithSVGImporterWithFilterClass<MNGradientBorderFilter>(
                *stroke, *object, importer)) {
            add(filter);
            filter->setType(kCentredBorder);
            filter->setRadius(static_cast<float>(strokeWidth / 2));
        }
    }
}
