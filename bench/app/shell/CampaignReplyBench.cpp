// Reading 10,000 campaign replies (binary and XML property lists, half of them broken) into
// campaigns or nothing, against libplist's bare parse of the same bytes with the plain check of
// the four strings. Both must give the same verdicts. One thread; no network.

#include "app/shell/QNAds.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string write(plist_t root, bool binary)
{
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    // Copied by length, not up to a terminator, because a binary property list can hold zero
    // bytes. The buffer libplist filled belongs to the caller, so it is freed once the copy
    // exists.
    std::string out(bytes, length);
    std::free(bytes);
    return out;
}

// Even indices complete, odd ones broken in four ways: truncated, a missing title, an array
// root, plain text.
const std::vector<std::string>& replies()
{
    // Built on the first call and kept for the whole process, so both benchmarks read the very
    // same bytes.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> made;
        for (int i = 0; i < 10000; ++i) {
            plist_t dictionary = plist_new_dict();
            const std::string id = "campaign-" + std::to_string(i);
            plist_dict_set_item(dictionary, "campaignID", plist_new_string(id.c_str()));
            if (i % 2 == 0 || i % 8 != 3)
                plist_dict_set_item(dictionary, "campaignTitle", plist_new_string("Spring Sale"));
            plist_dict_set_item(dictionary, "displayURL", plist_new_string("https://maker.example/page.html"));
            plist_dict_set_item(dictionary, "promotedURL", plist_new_string("https://maker.example/spring"));
            // The format changes every two indices, so it is tied to the kind of reply: remainders
            // 1 and 5 by 8 (truncated, array root) are written as binary, remainder 3 (no title)
            // as XML. Complete replies come in both: 0 and 4 binary, 2 and 6 XML.
            const bool binary = (i / 2) % 2 == 0;
            std::string bytes = write(dictionary, binary);
            // The dictionary owns the strings set into it, so this one call frees them as well.
            plist_free(dictionary);
            if (i % 8 == 1)
                bytes.resize(bytes.size() / 2);
            else if (i % 8 == 5) {
                plist_t array = plist_new_array();
                plist_array_append_item(array, plist_new_string(id.c_str()));
                bytes = write(array, binary);
                plist_free(array);
            } else if (i % 8 == 7)
                bytes = "<html>no campaign today</html>";
            made.push_back(std::move(bytes));
        }
        return made;
    }();
    return all;
}

bool bareVerdict(const std::string& bytes)
{
    plist_t root = nullptr;
    // A failed parse leaves root null, which the check below turns into a verdict of false.
    plist_from_memory(bytes.data(), std::uint32_t(bytes.size()), &root);
    bool complete = false;
    if (root && plist_get_node_type(root) == PLIST_DICT) {
        complete = true;
        for (const char* key : {"campaignID", "campaignTitle", "displayURL", "promotedURL"}) {
            // The node is borrowed from the dictionary and must not be freed here. It is null when
            // the key is absent, as for the title of reply 3.
            plist_t node = plist_dict_get_item(root, key);
            std::uint64_t length = 0;
            // The order matters: presence, then type, then the length, which only the string call
            // fills in. An empty string counts as missing.
            if (!node || plist_get_node_type(node) != PLIST_STRING || !plist_get_string_ptr(node, &length) || length == 0)
                complete = false;
        }
    }
    if (root)
        plist_free(root);
    return complete;
}

std::vector<bool> verdicts(bool ours)
{
    std::vector<bool> out;
    out.reserve(replies().size());
    for (const auto& bytes : replies())
        out.push_back(ours ? QNAdsCampaign::adsCampaignFromPropertyListBytes(bytes) != nullptr : bareVerdict(bytes));
    return out;
}

void run(benchmark::State& state, bool ours)
{
    // Besides comparing the two readers reply by reply, this untimed pass builds the replies,
    // which keeps their making out of the measured loop.
    if (verdicts(true) != verdicts(false)) {
        state.SkipWithError("the verdicts differ");
        return;
    }
    std::size_t campaigns = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the campaigns of one pass whatever the number
        // of iterations.
        campaigns = 0;
        for (bool found : verdicts(ours))
            campaigns += found;
        benchmark::DoNotOptimize(campaigns);
    }
    state.counters["campaigns"] = double(campaigns);
    state.counters["replies"] = double(replies().size());
}

void BM_CampaignReplies_Ours(benchmark::State& state) { run(state, true); }
void BM_CampaignReplies_BarePlistParse(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_CampaignReplies_BarePlistParse)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CampaignReplies_Ours)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
