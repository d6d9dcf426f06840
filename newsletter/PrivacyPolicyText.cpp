/*
 * Cuts the summary at every "@@", joins the pieces again without the markers, and reports the link
 * as a byte offset and length into the joined text.
 */
#include "newsletter/PrivacyPolicyText.h"

#include <vector>

namespace newsletter {

PrivacyPolicyText PrivacyPolicyText::make(const std::string& summary, const std::string& linkWords, bool addressIsUsable)
{
    PrivacyPolicyText result {summary, std::nullopt, 0};
    if (!addressIsUsable)
        return result;
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t marker = summary.find("@@", from);
        parts.push_back(summary.substr(from, marker == std::string::npos ? std::string::npos : marker - from));
        if (marker == std::string::npos)
            break;
        from = marker + 2;
    }
    std::string joined;
    for (const auto& part : parts)
        joined += part;
    result.text = joined;
    // Two markers make three parts: "See @@our policy@@." gives parts[1] = "our policy", so
    // linkStart is 4 and linkLength 10 in "See our policy.".
    const std::string& searched = parts.size() == 3 ? parts[1] : linkWords;
    if (searched.empty())
        return result;
    const std::size_t found = joined.find(searched);
    if (found == std::string::npos)
        return result;
    result.linkStart = found;
    result.linkLength = searched.size();
    return result;
}

} // namespace newsletter
