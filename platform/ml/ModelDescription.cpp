/*
 * Turns metadata text into a checked ModelDescription and back. Reading parses the whole text
 * first, then walks the tree through small helpers that throw a private exception at the first
 * fault; fromJSON catches it, so its callers get an error in the Result. Writing produces the keys
 * that reading looks up but validates nothing, so a description built in code is checked when its
 * text is read back. Type names come from the same naming functions in both directions, which
 * keeps the two in step.
 */
#include "platform/ml/ModelDescription.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace platform::ml {

namespace {

using nlohmann::json;

// Compared with std::string::size, so it counts bytes, not characters: 128 two-byte UTF-8 letters
// just fit.
constexpr std::size_t kMaximumNameBytes = 256;

// Carries a fault from any helper depth up to fromJSON. The reason is a fragment without a final
// period, because the handler there puts a prefix before it and a period after it.
struct MalformedMetadata {
    std::string reason;
};

[[noreturn]] void malformed(std::string reason)
{
    throw MalformedMetadata {std::move(reason)};
}

// Searches by each candidate's own name, so the match is exact and case counts. A new FeatureType
// has to join this list as well, or its name is refused on reading.
std::optional<FeatureType> featureTypeNamed(std::string_view name)
{
    for (FeatureType type : {FeatureType::int64, FeatureType::double_, FeatureType::string, FeatureType::multiArray})
        if (featureTypeName(type) == name)
            return type;
    return std::nullopt;
}

std::optional<ElementType> elementTypeNamed(std::string_view name)
{
    for (ElementType type : {ElementType::float16, ElementType::float32, ElementType::float64})
        if (elementTypeName(type) == name)
            return type;
    return std::nullopt;
}

// The reference points into `object`, so the parsed tree must outlive it. `where` is the path used
// in messages, such as inputs[2].
const json& member(const json& object, const char* key, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end())
        malformed(where + " has no \"" + key + "\"");
    return *found;
}

std::string stringOf(const json& value, const std::string& where)
{
    if (!value.is_string())
        malformed(where + " is not a string");
    return value.get<std::string>();
}

// Refuses a number written with a fraction or exponent, so 224.0 is not an integer here even
// though its value is whole.
std::int64_t integerOf(const json& value, const std::string& where)
{
    if (!value.is_number_integer())
        malformed(where + " is not an integer");
    // The parser keeps non-negative integers as unsigned 64-bit values. Without this test
    // 9223372036854775808, one above INT64_MAX, would turn negative in the conversion below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        malformed(where + " is out of range");
    return value.get<std::int64_t>();
}

// Integers pass as numbers too, so [0, 0, 0] is read as three doubles.
std::vector<double> numbersOf(const json& value, const std::string& where)
{
    if (!value.is_array() || value.size() != 3)
        malformed(where + " is not a list of three numbers");
    std::vector<double> numbers;
    for (const json& number : value) {
        if (!number.is_number())
            malformed(where + " is not a list of three numbers");
        const double n = number.get<double>();
        if (!std::isfinite(n))
            malformed(where + " holds a number that is not finite");
        numbers.push_back(n);
    }
    return numbers;
}

// Keeps the order of the list and accepts an empty one. Each call has its own set of names, so an
// input and an output may share a name but two inputs may not.
std::vector<FeatureDescription> featuresOf(const json& list, const std::string& where)
{
    if (!list.is_array())
        malformed(where + " is not a list");
    if (list.size() > kMaximumFeatureCount)
        malformed(where + " lists more than 256 features");
    std::vector<FeatureDescription> features;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& entry = list[i];
        if (!entry.is_object())
            malformed(at + " is not an object");
        FeatureDescription feature;
        feature.name = stringOf(member(entry, "name", at), at + ".name");
        if (feature.name.empty() || feature.name.size() > kMaximumNameBytes)
            malformed(at + ".name is empty or longer than 256 bytes");
        if (!names.insert(feature.name).second)
            malformed(at + ".name \"" + feature.name + "\" appears twice");
        // Without a "type" key the feature keeps its default, multiArray, and must then give an
        // element type and a shape.
        if (const auto type = entry.find("type"); type != entry.end()) {
            const auto named = featureTypeNamed(stringOf(*type, at + ".type"));
            if (!named)
                malformed(at + ".type is not MultiArray, Int64, Double or String");
            feature.type = *named;
        }
        // For the other types an "elementType" or "shape" key is ignored and the struct's defaults
        // stay.
        if (feature.type == FeatureType::multiArray) {
            const auto element = elementTypeNamed(stringOf(member(entry, "elementType", at), at + ".elementType"));
            if (!element)
                malformed(at + ".elementType is not f16, f32 or f64");
            feature.elementType = *element;
            const json& shape = member(entry, "shape", at);
            // The rank is bounded before the sizes are collected, so a long list is refused
            // without being copied. An empty shape, which elementCount would count as one scalar,
            // is refused here.
            if (!shape.is_array() || shape.empty() || shape.size() > kMaximumRank)
                malformed(at + ".shape is not a list of 1 to 8 sizes");
            std::vector<std::int64_t> sizes;
            for (const json& size : shape)
                sizes.push_back(integerOf(size, at + ".shape"));
            // Must come before the Shape is built, since Shape stops the process on too many
            // sizes. [2, 4, 64, 64] counts 32768 and passes; [65536, 65536] counts 2^32 and is
            // refused. A size of 0 passes, as the test below asks whether there is a count, not
            // whether it is zero.
            auto count = elementCount(sizes);
            if (!count)
                malformed(at + ".shape: " + count.error().localizedDescription);
            feature.shape = Shape(sizes);
        }
        features.push_back(std::move(feature));
    }
    return features;
}

// A multi-array is written without "type", which featuresOf reads back as the default; the other
// types are written without element type and shape.
json featureJSON(const FeatureDescription& feature)
{
    json entry = {{"name", feature.name}};
    if (feature.type != FeatureType::multiArray) {
        entry["type"] = std::string(featureTypeName(feature.type));
        return entry;
    }
    entry["elementType"] = std::string(elementTypeName(feature.elementType));
    entry["shape"] = feature.shape.toVector();
    return entry;
}

} // namespace

platform::Error modelError(ModelErrorCode code, std::string description)
{
    return platform::Error {kModelErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}

// Linear search by exact name. The pointer refers to an element of `inputs`, so changing that
// vector can leave it dangling; null means no such input.
const FeatureDescription* ModelDescription::input(std::string_view name) const
{
    for (const FeatureDescription& feature : inputs)
        if (feature.name == name)
            return &feature;
    return nullptr;
}

const FeatureDescription* ModelDescription::output(std::string_view name) const
{
    for (const FeatureDescription& feature : outputs)
        if (feature.name == name)
            return &feature;
    return nullptr;
}

// Leaves out "batchable" when false and "image" when absent, which fromJSON reads back as the same
// defaults.
std::string ModelDescription::toJSON() const
{
    json root;
    // Set explicitly so that a model without inputs gives [] and not null, which featuresOf would
    // refuse as not a list.
    root["inputs"] = json::array();
    for (const FeatureDescription& feature : inputs)
        root["inputs"].push_back(featureJSON(feature));
    root["outputs"] = json::array();
    for (const FeatureDescription& feature : outputs)
        root["outputs"].push_back(featureJSON(feature));
    if (batchable)
        root["batchable"] = true;
    if (image) {
        root["image"] = {{"pixelWidth", image->pixelWidth}, {"pixelHeight", image->pixelHeight},
            {"channelOrder", image->channelOrder}, {"mean", image->mean}, {"deviation", image->deviation},
            {"labels", image->labels}};
    }
    return root.dump(2) + "\n";
}

platform::Result<ModelDescription> ModelDescription::fromJSON(std::string_view text)
{
    // Tested before parsing, so the size of the text bounds the parser's work. Exactly 1048576
    // bytes still pass.
    if (text.size() > kMaximumMetadataBytes)
        return modelError(ModelErrorCode::metadataUnreadable, "The model's metadata is larger than 1 MiB.");
    // The last argument turns off parse exceptions; a syntax error comes back as a discarded value
    // instead.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded())
        return modelError(ModelErrorCode::metadataMalformed, "The model's metadata is not JSON.");
    try {
        if (!root.is_object())
            malformed("the metadata is not an object");
        ModelDescription description;
        description.inputs = featuresOf(member(root, "inputs", "the metadata"), "inputs");
        description.outputs = featuresOf(member(root, "outputs", "the metadata"), "outputs");
        if (const auto batchable = root.find("batchable"); batchable != root.end()) {
            if (!batchable->is_boolean())
                malformed("batchable is not true or false");
            description.batchable = batchable->get<bool>();
        }
        // Needs both feature lists and the flag read first. Stacking needs a first axis, which
        // Int64, Double and String features lack; featuresOf has already made sure that each
        // multi-array has at least one.
        if (description.batchable) {
            for (const auto* list : {&description.inputs, &description.outputs})
                for (const FeatureDescription& feature : *list)
                    if (feature.type != FeatureType::multiArray)
                        malformed("a batchable model has a feature \"" + feature.name + "\" that is not a multi-array");
        }
        if (const auto image = root.find("image"); image != root.end()) {
            if (!image->is_object())
                malformed("image is not an object");
            ImageDescription pixels;
            pixels.pixelWidth = integerOf(member(*image, "pixelWidth", "image"), "image.pixelWidth");
            pixels.pixelHeight = integerOf(member(*image, "pixelHeight", "image"), "image.pixelHeight");
            if (pixels.pixelWidth < 1 || pixels.pixelHeight < 1 || pixels.pixelWidth > 32767 || pixels.pixelHeight > 32767)
                malformed("image's pixel size is outside 1 to 32767");
            pixels.channelOrder = stringOf(member(*image, "channelOrder", "image"), "image.channelOrder");
            if (pixels.channelOrder != "RGB" && pixels.channelOrder != "BGR")
                malformed("image.channelOrder is not RGB or BGR");
            pixels.mean = numbersOf(member(*image, "mean", "image"), "image.mean");
            pixels.deviation = numbersOf(member(*image, "deviation", "image"), "image.deviation");
            // Zero fails as well as negative values. numbersOf has already refused NaN and
            // infinities.
            for (double deviation : pixels.deviation)
                if (!(deviation > 0))
                    malformed("image.deviation holds a value that is not above 0");
            const json& labels = member(*image, "labels", "image");
            // The key is required once there is an image, but its list may be empty.
            if (!labels.is_array() || labels.size() > kMaximumLabelCount)
                malformed("image.labels is not a list of at most 100000 strings");
            for (const json& label : labels)
                pixels.labels.push_back(stringOf(label, "image.labels"));
            description.image = std::move(pixels);
        }
        return description;
    } catch (const MalformedMetadata& error) {
        // Gives, for example, "The model's metadata is malformed: inputs[0].name is not a string."
        return modelError(ModelErrorCode::metadataMalformed, "The model's metadata is malformed: " + error.reason + ".");
    } catch (const json::exception& error) {
        // The helpers test a value's type before converting it, so this handler is for whatever
        // the JSON library itself still throws.
        return modelError(ModelErrorCode::metadataMalformed, std::string("The model's metadata is malformed: ") + error.what());
    }
}

} // namespace platform::ml
