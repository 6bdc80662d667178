// The event screens from hostile replies: the achievements, the rankings, the exchange shop and the
// special events. See ScreenHarness.h.

#include <vector>

#include "ScreenHarness.h"
#include "core/ScreenLinks.h"
#include "home/ExchangeShop.h"
#include "home/Rank.h"

namespace {

using ghfuzz::ScreenSession;

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"achievements", [](ScreenSession& s) { s.openScene(ScreenLinks::kAchievementScene); }},
    {"rankings", [](ScreenSession& s) { s.openWith(&GoToRankScene::gotoRankScene); }},
    {"exchange-shop", [](ScreenSession& s) { s.openWith(&GOTOExchangeShop::createExchangeShopView); }},
    {"special-events", [](ScreenSession& s) { s.openScene(ScreenLinks::kSpecialEventScene); }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
