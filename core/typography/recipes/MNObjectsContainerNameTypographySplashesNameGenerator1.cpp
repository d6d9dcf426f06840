#include "core/typography/recipes/MNObjectsContainerNameTypographySplashesNameGenerator1.h"

#include "core/model/MNClipartLibraryFolders.h"
#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "platform/foundation/FileSystem.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographySplashesNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographySplashesNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySplashesNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 3 ? 3 : 0;
}

const std::array<const char*, 5>& Recipe::splashFileNames()
{
    static constexpr std::array<const char*, 5> names = {
        "1D9DC0A8-200E-45ED-BCED-ACEAB53F49F9-97239-0000E7C35148B2C7", "14BBA54F-61E0-457E-8ACF-E2C1AA663174-97239-0000E7C2EEF40240",
        "F404D1E5-ABD6-4C5F-95B1-995AAEE05E9A-97239-0000E7C33D4BCE37", "C8BEC27B-0617-43E7-A96B-DE56363446EF-97239-0000E7C3843B001D",
        "C5359420-9A84-416E-A64F-B0D56D156590-97239-0000E7BF160A2154"};
    return names;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Fava-Black", 90), false, 0);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    // Splashes are as high as a multiple of the name: without height they have no width and the
    // row never advances, so such a name gives no layout.
    if (!(n.size.height > 0) || !std::isfinite(n.size.height) || !std::isfinite(n.size.width)) {
        removeObject(name);
        return;
    }
    const std::string folder = platform::FileSystem::appendingPathComponent(MNClipartLibraryFolders::clipartPresetsPath(), "Splashes");
    const auto& files = splashFileNames();
    const double end = n.origin.x + n.size.width + 150;
    double x = n.origin.x - 150, c = 0;
    int failedInARow = 0;
    ObjectList members {name};
    // At least one splash; each next one starts a sixth of the previous one's width further
    // right, until the last reaches 150 beyond the name. Loads that keep failing, and a row
    // longer than the bound, end it early.
    do {
        const std::string file = files[std::size_t(randomNumber()) % files.size()];
        auto splash = newObjectOfClass<MNPathClipartObject>();
        if (!splash)
            break;
        splash->setTempFilePath(platform::FileSystem::appendingPathComponent(folder, file + ".mondrelClipart"));
        const platform::Size start = splash->startSize();
        if (!(start.width > 0 && start.height > 0)) {
            removeObject(splash);
            if (++failedInARow >= kMaximumFailedLoadsInARow)
                break;
            continue;
        }
        failedInARow = 0;
        const double l = n.size.height * (1.5 + double(float(randomNumber() % 100) * 0.03f));
        const double m = start.width * l / start.height;
        const double y = n.origin.y + (n.size.height - l) / 2 + start.height * 0.125 * (double(float(randomNumber() % 100) * 0.02f) - 1);
        setFrameOfAffineTransformRectObject({x, y, m, l}, splash);
        rotateObjectByDelta(splash, double(float(randomNumber() % 100) * 3.6f));
        members.push_back(splash);
        c = m;
        x += m / 6;
    } while (x + c < end && std::int64_t(members.size()) - 1 < kMaximumNumberOfSplashes);

    // Without a splash there is nothing to knock the name out of.
    if (members.size() == 1) {
        removeObject(name);
        return;
    }
    auto splashes = groupFromObjects(members);
    setCombineModeOfObject(name, 1);
    styleGroupForObject(splashes, MNTypographyStyleHint::Artwork);
}
