// The clipart letter map of the letter substitutions from arbitrary bytes: the reader must
// neither crash nor hang, every path it keeps stays inside the clipart folder, and offering the
// mapped cliparts for a letter reads nothing outside the library and divides by no zero height.
//
// The shipped map makes the seed:
//   build-fuzz/fuzz/fuzz_clipart_letter_map -max_total_time=600 corpus/ resources/core/TypographySuggestionFiles

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

using Clipart = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto map = Clipart::characterMapFromMapFileData(bytes);
    // No path the reader keeps is absolute or steps out of a folder ("a..b" is a name).
    for (const auto& [character, paths] : map)
        for (const auto& path : paths) {
            if (path.empty() || path.front() == '/')
                std::abort();
            std::size_t start = 0;
            while (start <= path.size()) {
                const std::size_t end = std::min(path.find('/', start), path.size());
                if (path.compare(start, end - start, "..") == 0)
                    std::abort();
                start = end + 1;
            }
        }
    // A few letters through the offers, in no font (a height of 10).
    auto input = MNObjectsContainerNameTypographySuggestionsGeneratorInput::create();
    auto generator = std::make_shared<Clipart>();
    generator->setCharacterStringToClipartsPathMap(std::move(map));
    std::size_t tried = 0;
    for (const auto& [character, paths] : *generator->characterStringToClipartsPathMap()) {
        if (++tried > 4)
            break;
        input->nameComponent()->forceSetCompleteString(std::u16string(1, character));
        const auto letter = input->nameComponent()->firstLetter();
        const auto count = generator->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(letter, nullptr, nullptr);
        for (std::int64_t i = 0; i < count && i < 4; ++i)
            if (auto substitute = generator->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(letter, nullptr, i, nullptr))
                substitute->teardown();
    }
    input->teardown();
    generator->teardown();
    return 0;
}
