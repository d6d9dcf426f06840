#pragma once

// The texts a person reads, from the string tables of the application ("app") and of the core
// ("core"), with values put in for their placeholders ("%@", "%1$@": platform/foundation/
// LocalizedFormat.h). A key missing from the table reads as itself, so a missing text shows.

#include <QString>

#include <string>
#include <vector>

std::string localizedAppString(const char* key, const std::vector<std::string>& values = {});
std::string localizedCoreString(const char* key, const std::vector<std::string>& values = {});
QString localizedAppText(const char* key, const std::vector<std::string>& values = {});
QString localizedCoreText(const char* key, const std::vector<std::string>& values = {});
