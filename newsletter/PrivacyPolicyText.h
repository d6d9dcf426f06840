#pragma once

// The sheet's privacy-policy sentence: the words between two "@@" markers carry the link; with
// one marker or more than two, every marker goes and the link falls on the first occurrence of
// the privacy-policy words; without a usable address the sentence stays as written.

#include <cstddef>
#include <optional>
#include <string>

namespace newsletter {

struct PrivacyPolicyText {
    std::string text;
    // Byte range of the link in text, when there is one.
    std::optional<std::size_t> linkStart;
    std::size_t linkLength = 0;

    static PrivacyPolicyText make(const std::string& summary, const std::string& linkWords, bool addressIsUsable);
};

} // namespace newsletter
