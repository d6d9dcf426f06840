#pragma once

// The common base of the generators: path filters that build new paths from an object's
// combined outline (decorations along it, piles on its upper edges, holes cut out of it...).
// It fixes their catalogue category and which objects they work on.

#include "core/filters/paths/MNBasePathModifyingFilter.h"

class MNBasePathGeneratorFilter : public MNBasePathModifyingFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string categoryNameKey() const override { return "_Generator"; }
    std::int32_t principalCategory() const override { return 5; }
    bool filterRequiresEducatedGuessAboutFinalOutlineOfObject() const override { return true; }
    // Not on a background (no reason given); on an object that cannot guess its final outline
    // not either, with the localised "_FilterInvalid_DoesNotSupportGenerators".
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;
};
