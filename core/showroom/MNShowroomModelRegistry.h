#pragma once

// The product model classes by identifier: an explicit table (never a class looked up by a name
// a document carries), and the three size groups scenes choose their models from.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class MNShowroomBaseModel;
class MNShowroomModelLocation;

struct MNShowroomModelClass {
    std::string identifier;
    std::string nameLocalizationKey;
    std::function<std::shared_ptr<MNShowroomBaseModel>()> make;
};

class MNShowroomModelRegistry {
public:
    static void registerModelClass(MNShowroomModelClass modelClass);
    static void unregisterModelClass(const std::string& identifier);
    static std::optional<MNShowroomModelClass> showroomModelClassForShowroomModelIdentifier(const std::string& identifier);
    // A new model of the class, loaded for the location; none for an identifier not in the table.
    static std::shared_ptr<MNShowroomBaseModel> createShowroomModelWithItentifierForShowroomModelLocation(
        const std::string& identifier, const std::shared_ptr<MNShowroomModelLocation>& location);
    static std::optional<std::string> localizedShowroomModelNameForShowroomModelWithItentifier(const std::string& identifier);

    enum Sizes { kSmall = 1, kMedium = 2, kLarge = 4 };
    static std::set<std::string> showroomModelIdentifiersForSizes(int sizes);
    static const std::set<std::string>& smallShowroomModelIdentifiers();
    static const std::set<std::string>& mediumShowroomModelIdentifiers();
    static const std::set<std::string>& largeShowroomModelIdentifiers();
};
