#pragma once

// The public vocabulary of observing: options, the change handed to a callback, and the token
// that names one registration. Object.h declares addObserver/removeObserver.

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Object;
class KeyValueObservation;

enum class ObservingOptions : unsigned {
    None = 0,
    New = 1 << 0,     // the change carries the new value of the observed key path
    Initial = 1 << 1, // the callback runs once at once, before addObserver returns
};

constexpr ObservingOptions operator|(ObservingOptions a, ObservingOptions b)
{
    return static_cast<ObservingOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasOption(ObservingOptions set, ObservingOptions option)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(option)) != 0;
}

struct ObservedChange {
    Object& object;              // the object addObserver was called on
    const std::string& keyPath;  // the key path as registered
    std::string_view changedKey; // the key actually announced: a source key for dependent keys,
                                 // an intermediate key when the path re-attached; empty for Initial
    Value newValue;              // the key path's value now, with ObservingOptions::New or Initial
    bool isInitial = false;
};

using ObservationCallback = std::function<void(const ObservedChange&)>;

// Names one registration for removeObserver. Holds nothing alive; an expired or empty token
// is harmless to remove.
class ObservationToken {
public:
    ObservationToken() = default;
    bool isActive() const;
    explicit operator bool() const { return isActive(); }

private:
    friend class Object;
    explicit ObservationToken(std::weak_ptr<KeyValueObservation> o) : m_observation(std::move(o)) {}
    std::weak_ptr<KeyValueObservation> m_observation;
};

} // namespace platform
