/*
 * Looks up texts through one platform function, with the string table fixed by the function
 * called. The QString forms wrap the std::string ones and convert from UTF-8, so both give the
 * same text.
 */
#include "app/inspector/LocalizedText.h"

#include "platform/foundation/LocalizedFormat.h"

std::string localizedAppString(const char* key, const std::vector<std::string>& values)
{
    return platform::localizedString("app", key, values);
}

std::string localizedCoreString(const char* key, const std::vector<std::string>& values)
{
    return platform::localizedString("core", key, values);
}

QString localizedAppText(const char* key, const std::vector<std::string>& values)
{
    return QString::fromStdString(localizedAppString(key, values));
}

QString localizedCoreText(const char* key, const std::vector<std::string>& values)
{
    return QString::fromStdString(localizedCoreString(key, values));
}
