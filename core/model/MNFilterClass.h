#pragma once

// A filter class as the catalogue, the filter picker and the filter menus hand it around: the
// registered class together with an instance of it that answers the class's questions
// (principal category, type, placement, names, validity for an object, suggestions).
//
// That answering instance is made once per class, by its constructor alone, and never joins a
// style; a filter to add comes from newFilter(). Concrete filters answer these questions from
// their class, never from their parameters, so one instance speaks for the class.
//
// A handle of one pointer to a record that lives as long as the process: cheap to copy, and
// two handles are equal exactly when they name the same class. Looking a class up is
// thread-safe; the class questions themselves are asked on the main thread.

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class ClassInfo;
}
class MNBaseFilter;

class MNFilterClass {
public:
    // No class.
    MNFilterClass() = default;

    // The class registered under `name`; no class when the name is unknown, names a class that
    // is not a filter, or an abstract one.
    static MNFilterClass named(std::string_view name);
    static MNFilterClass withClassInfo(const platform::ClassInfo& info);
    template <class T> static MNFilterClass of() { return withClassInfo(T::classInfo()); }
    static MNFilterClass ofFilter(const MNBaseFilter& filter);

    explicit operator bool() const { return m_record != nullptr; }
    bool operator==(const MNFilterClass& other) const { return m_record == other.m_record; }

    // Only on a handle that names a class.
    const platform::ClassInfo& classInfo() const;
    const std::string& name() const;
    // The class's answers: `filterClass->principalCategory()`, `filterClass->categoryName()`.
    const MNBaseFilter& answers() const;
    const MNBaseFilter* operator->() const { return &answers(); }

    // A new filter of the class as a user adds it: disabled, with its parameter defaults,
    // waiting for the style to give it defaults for its object and enable it.
    std::shared_ptr<MNBaseFilter> newFilter() const;

    // What a handle points at; only the source knows it.
    struct Record;

private:
    explicit MNFilterClass(const Record* record) : m_record(record) {}

    const Record* m_record = nullptr;
};
