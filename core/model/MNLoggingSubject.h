#pragma once

// What a reporting object of a floor above the model (a compositor, a representation, a plane)
// tells the log: whether messages about it are wanted and how it is named in them. The log
// finds it by a cast, so the model never learns those classes.

#include <string>

class MNLoggingSubject {
public:
    virtual ~MNLoggingSubject() = default;
    virtual bool loggingShouldBeActive() const = 0;
    virtual std::string logDescription() const = 0;
};
