/*
 * Looks up image filters by name and runs them from keyed, typed values. A single table of
 * definitions supplies each filter's parameters, defaults and build function. A Filter starts with
 * the defaults, accepts values whose kind matches the parameter, and on request checks them all
 * and passes them to the build function as FilterInputs. Bad or missing input shows up as a null
 * image or a false result, not as an exception.
 */
#include "platform/imaging/Filter.h"

#include "platform/imaging/FilterDefinition.h"

#include <algorithm>
#include <cmath>

namespace platform::imaging {

namespace {

const FilterDefinitions& definitions()
{
    // Built once, on first use; C++ makes the initialisation of a local static thread-safe. The
    // table is const and lasts until the program ends, so references into it stay valid.
    static const FilterDefinitions all = [] {
        FilterDefinitions d;
        addCompositingFilters(d);
        addColorFilters(d);
        addGeometryFilters(d);
        addBlurFilters(d);
        addStylizeFilters(d);
        addTransitionFilters(d);
        return d;
    }();
    return all;
}

// Tells whether a value holds the type its parameter expects. There is no conversion between
// kinds.
bool kindMatches(ValueKind kind, const FilterValue& v)
{
    switch (kind) {
    case ValueKind::Number: return std::holds_alternative<double>(v);
    case ValueKind::Vector: return std::holds_alternative<FilterVector>(v);
    case ValueKind::Color: return std::holds_alternative<Color>(v);
    // An image parameter also accepts the empty value, which is how a caller clears an input set
    // earlier.
    case ValueKind::Image: return std::holds_alternative<FilterImage>(v) || std::holds_alternative<std::monostate>(v);
    case ValueKind::Transform: return std::holds_alternative<AffineTransform>(v);
    }
    return false;
}

// Looks only at numeric content: images and empty values pass, since their presence is checked in
// outputImage.
bool finite(const FilterValue& v)
{
    if (auto d = std::get_if<double>(&v))
        return std::isfinite(*d);
    if (auto vec = std::get_if<FilterVector>(&v))
        return std::all_of(vec->values.begin(), vec->values.end(), [](double x) { return !std::isnan(x); });
    if (auto t = std::get_if<AffineTransform>(&v))
        return std::isfinite(t->a) && std::isfinite(t->b) && std::isfinite(t->c) && std::isfinite(t->d) &&
               std::isfinite(t->tx) && std::isfinite(t->ty);
    if (auto c = std::get_if<Color>(&v))
        return std::all_of(c->components.begin(), c->components.end(), [](double x) { return std::isfinite(x); });
    return true;
}

} // namespace

// Like the other getters here, it never fails: a missing key or a value of another type gives a
// neutral result, in this case 0.
double FilterInputs::number(const std::string& key) const
{
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<double>(it->second) ? std::get<double>(it->second) : 0.0;
}

FilterVector FilterInputs::vector(const std::string& key) const
{
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<FilterVector>(it->second) ? std::get<FilterVector>(it->second)
                                                                                   : FilterVector{};
}

Color FilterInputs::color(const std::string& key) const
{
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<Color>(it->second) ? std::get<Color>(it->second) : Color::clear();
}

Rgba FilterInputs::premultipliedColor(const std::string& key) const
{
    // Converts to generic RGB before premultiplying, so that the components are red, green, blue
    // and alpha whatever space the colour was given in. A missing colour comes out clear.
    const Color c = color(key).toGenericRGB();
    return recipes::premultiply(
        Rgba{float(c.components[0]), float(c.components[1]), float(c.components[2]), float(c.components[3])});
}

// An optional image that was not set reaches the build function as a null image.
FilterImage FilterInputs::image(const std::string& key) const
{
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<FilterImage>(it->second) ? std::get<FilterImage>(it->second)
                                                                                  : FilterImage();
}

AffineTransform FilterInputs::transform(const std::string& key) const
{
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<AffineTransform>(it->second)
               ? std::get<AffineTransform>(it->second)
               : AffineTransform();
}

// Returns a new object on each call, so values set on one filter do not affect another of the same
// name. An unknown name gives null, and the comparison is exact.
std::shared_ptr<Filter> Filter::filterWithName(const std::string& name)
{
    for (const FilterDefinition& d : definitions())
        if (d.name == name)
            return std::make_shared<Filter>(d);
    return nullptr;
}

std::vector<std::string> Filter::filterNames()
{
    std::vector<std::string> names;
    for (const FilterDefinition& d : definitions())
        names.push_back(d.name);
    // Sorted because the table is in registration order, group by group.
    std::sort(names.begin(), names.end());
    return names;
}

// The definition must be in place before setDefaults runs, as that walks its parameters.
Filter::Filter(const FilterDefinition& definition) : definition_(definition) { setDefaults(); }

const std::string& Filter::name() const { return definition_.name; }

// Keys come in the order the definition declares them, not sorted.
std::vector<std::string> Filter::inputKeys() const
{
    std::vector<std::string> keys;
    for (const FilterParameter& p : definition_.parameters)
        keys.push_back(p.key);
    return keys;
}

// Also serves as a reset: values set earlier for the other parameters are overwritten.
void Filter::setDefaults()
{
    // Images are inputs, not settings: defaults leave them as they are.
    for (const FilterParameter& p : definition_.parameters)
        if (p.kind != ValueKind::Image)
            values_[p.key] = p.defaultValue;
}

// Returns false for an unknown key or a value of the wrong kind, and the earlier value then stays.
// Finiteness is not tested here: a NaN number is accepted, and outputImage then gives a null
// image.
bool Filter::setValueForKey(const FilterValue& value, const std::string& key)
{
    for (const FilterParameter& p : definition_.parameters) {
        if (p.key != key)
            continue;
        if (!kindMatches(p.kind, value))
            return false;
        values_[key] = value;
        return true;
    }
    return false;
}

// An empty value means the key is unknown or, for an image, that nothing has been set.
FilterValue Filter::valueForKey(const std::string& key) const
{
    auto it = values_.find(key);
    return it == values_.end() ? FilterValue{} : it->second;
}

// Checks every parameter before building, so the build function runs only with its required images
// present and its numbers usable. The first parameter that fails ends the call with a null image.
FilterImage Filter::outputImage() const
{
    for (const FilterParameter& p : definition_.parameters) {
        auto it = values_.find(p.key);
        if (p.kind == ValueKind::Image) {
            // Three cases count as absent: no entry, an entry cleared with the empty value, and a
            // null image. Only an optional parameter may be absent.
            const bool present = it != values_.end() && std::holds_alternative<FilterImage>(it->second) &&
                                 !std::get<FilterImage>(it->second).isNull();
            if (!present && !p.optional)
                return FilterImage();
        } else if (it == values_.end() || !finite(it->second)) {
            return FilterImage();
        }
    }
    // Nothing is cached, so each call builds again from the current values.
    return definition_.build(FilterInputs(values_));
}

} // namespace platform::imaging
