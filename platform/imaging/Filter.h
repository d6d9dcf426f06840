#pragma once

// A named image filter: looked up by name, given its parameters by key, asked for its output
// image. Names and keys are the ones the drawing code uses ("CIGaussianBlur", "inputRadius").
// A filter is a small mutable object used by one thread; its output image is immutable.
//
// Every filter starts with its defaults set (setDefaults restores them). A value of the wrong
// kind for a key is refused (false) and the key keeps its value; an unknown key is refused too.
// outputImage() is the null image when a required input image is missing, or when a number the
// filter needs is not finite.

#include "platform/imaging/FilterImage.h"
#include "platform/imaging/FilterValue.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::imaging {

struct FilterDefinition;

class Filter {
public:
    // Null for a name we do not have.
    static std::shared_ptr<Filter> filterWithName(const std::string& name);
    // Every name filterWithName knows, sorted.
    static std::vector<std::string> filterNames();

    const std::string& name() const;
    // Parameter keys, "inputImage" first when the filter takes one.
    std::vector<std::string> inputKeys() const;
    void setDefaults();
    bool setValueForKey(const FilterValue& value, const std::string& key);
    // std::monostate for an unknown key or an unset image.
    FilterValue valueForKey(const std::string& key) const;
    FilterImage outputImage() const;

    explicit Filter(const FilterDefinition& definition);

private:
    const FilterDefinition& definition_;
    std::map<std::string, FilterValue> values_;
};

} // namespace platform::imaging
