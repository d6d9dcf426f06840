#pragma once

// Errors at module boundaries (files, network, models). Boundary functions return a Result:
// either the value or an Error, never an exception across the edge.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::string localizedDescription;
    std::string recoverySuggestion;

    // "domain code: description" for logs and test failures.
    std::string description() const;
    // A "MondrelPOSIX" error from an errno value with the path it concerns.
    static Error fromErrno(int errnoValue, const std::string& what);

    friend bool operator==(const Error&, const Error&) = default;
};

inline constexpr const char* kPOSIXErrorDomain = "MondrelPOSIX";

// The value or the error of a boundary operation. Result<void> carries only success or error.
template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_value(std::move(error)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(m_value); }
    const T& value() const { return std::get<0>(m_value); }
    T valueOr(T fallback) const { return ok() ? std::get<0>(m_value) : std::move(fallback); }
    const Error& error() const { return std::get<1>(m_value); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }

private:
    std::variant<T, Error> m_value;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

} // namespace platform
