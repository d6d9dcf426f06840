// Feeds bytes to the reader of the campaign server's reply; whatever it accepts must be a
// campaign whose identifier can name a settings key and whose promoted page is https.
//
//   build-fuzz/fuzz/fuzz_campaign_reply -max_total_time=300 corpus/ tests/fixtures/app/campaigns
//
// The seeds are written by the campaign tests with MONDREL_WRITE_FUZZ_SEEDS set to a folder.

#include "app/shell/QNAds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto campaign =
        QNAdsCampaign::adsCampaignFromPropertyListBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!campaign)
        return 0;
    if (!QNAdsCampaign::isAcceptableCampaignID(campaign->campaignID) || campaign->campaignTitle.empty() ||
        campaign->promotedURL.rfind("https://", 0) != 0 || campaign->displayURL.empty())
        std::abort();
    if (campaign->campaignDiscaredKeyForPreferences() != "QNAdsCampaign_" + campaign->campaignID + "_Discarded")
        std::abort();
    return 0;
}
