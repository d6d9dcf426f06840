/*
 * Keeps a process-wide table from class name to opener and runs the opener found for a request. It
 * has no locking, so callers must stay on one thread.
 */
#include "app/panels/StylesContentViewFilterSubViewOpeners.h"

#include <map>

namespace {

// Created on first use, so registering during static initialization works in whatever order the
// files are initialized.
std::map<std::string, StylesContentViewFilterSubViewOpeners::Opener, std::less<>>& openers()
{
    static std::map<std::string, StylesContentViewFilterSubViewOpeners::Opener, std::less<>> registered;
    return registered;
}

} // namespace

// An empty function removes the name, so isRegistered() never reports an opener that cannot be
// called.
void StylesContentViewFilterSubViewOpeners::registerOpener(const std::string& className, Opener opener)
{
    if (opener)
        openers()[className] = std::move(opener);
    else
        openers().erase(className);
}

void StylesContentViewFilterSubViewOpeners::unregisterOpener(const std::string& className)
{
    openers().erase(className);
}

bool StylesContentViewFilterSubViewOpeners::isRegistered(const std::string& className)
{
    return openers().count(className) != 0;
}

bool StylesContentViewFilterSubViewOpeners::open(const std::string& className,
                                                 const StylesContentViewFilterSubViewOpenRequest& request)
{
    const auto found = openers().find(className);
    if (found == openers().end())
        return false;
    // A copy: the opener may register or unregister.
    const Opener opener = found->second;
    opener(request);
    return true;
}
