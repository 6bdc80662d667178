// The card screens from hostile replies: the card bag in modes 0, 4 and 5, the card team, the card
// book, and the card work (draws, sale, strengthening, evolution, SP equipment); the sale also with
// cards picked in the bag, as a player opens it. See ScreenHarness.h.

#include <string>
#include <vector>

#include "ScreenHarness.h"
#include "cards/CardEvolve.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"

namespace {

using ghfuzz::ScreenSession;

void bag(ScreenSession& s, int mode) {
  s.gm()->m_viewType = mode;
  s.openScene(ScreenLinks::kCardBagScene);
}

// The bag's sale picking with each of its first cards tapped (those in a team are not taken), then
// the sale.
void saleOfPicked(ScreenSession& s) {
  bag(s, 0);
  s.tapWhenReachable("oneclicksell");
  int tapped = 0;
  for (const std::string& row : s.reachableRows())
    if (row.rfind("cardCell", 0) == 0 && tapped < 6 && s.tapWhenReachable(row, 1)) ++tapped;
  s.tapWhenReachable("button_sell");
}

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"bag-0", [](ScreenSession& s) { bag(s, 0); }},
    {"bag-4", [](ScreenSession& s) { bag(s, 4); }},
    {"bag-5", [](ScreenSession& s) { bag(s, 5); }},
    {"team", [](ScreenSession& s) { s.openScene(ScreenLinks::kCardTeamScene); }},
    {"book", [](ScreenSession& s) { s.openScene(ScreenLinks::kCardBookScene); }},
    {"draw", [](ScreenSession& s) { s.openScene(ScreenLinks::kCardDrawScene); }},
    {"sale", [](ScreenSession& s) { s.openScene(ScreenLinks::kCardSellScene); }},
    {"strengthen", [](ScreenSession& s) { s.openScene(ScreenLinks::kCardUpgradeScene); }},
    {"evolution", [](ScreenSession& s) { s.openWith(&GotoCardEvolveView::createCardEvolveScene); }},
    {"sp-equipment", [](ScreenSession& s) { s.openScene(ScreenLinks::kSpEquipScene); }},
    {"sale-picked", saleOfPicked},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
