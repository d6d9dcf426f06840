#pragma once

// Answers for class names an archive carries that no registered class has: older names of
// classes that were renamed or retired. The unarchiver asks for every object of such a class
// as it decodes it (not once per name), so a delegate may remember the last name it was asked.

#include <string>
#include <vector>

namespace platform {

class ClassInfo;
class KeyedUnarchiver;

struct ClassSubstitution
{
    const ClassInfo* replacement = nullptr; // the class that reads the object now
    bool decodeAsNull = false;              // the object reads as the null marker in its place

    static ClassSubstitution none() { return {}; }
    static ClassSubstitution with(const ClassInfo& cls) { return {&cls, false}; }
    static ClassSubstitution nullMarker() { return {nullptr, true}; }
};

class KeyedUnarchiverDelegate
{
public:
    virtual ~KeyedUnarchiverDelegate() = default;
    // classChain: the class and superclass names the archive recorded for it (untrusted).
    // Answering none fails the whole read with an error naming the class.
    virtual ClassSubstitution classForUnknownClassName(KeyedUnarchiver& unarchiver,
                                                       const std::string& className,
                                                       const std::vector<std::string>& classChain) = 0;
};

} // namespace platform
