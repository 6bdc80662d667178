#pragma once
// The rules of the missions' and the gift bag's claims that need no engine: the order a mission tab
// lists its missions in, and the hints a claim reply's text lists make.
//
// The server sends a claim's texts as parallel lists (content_1, highLightContent, content_2), entry i
// of each making hint i. Nothing guarantees that the lists are as long as each other: the hints follow
// the list that drives them, and an entry another list lacks reads as the empty text.

#include <string>
#include <vector>

namespace ClaimRules {

// A reply's text list as the plain strings the hint rules take.
template <typename List>
std::vector<std::string> textList(const List& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

// The mission status the reward of which can be claimed.
constexpr int kClaimable = 2;

// The indexes of a tab's missions, by their statuses in reply order, in the order the tab lists them:
// the claimable ones first, in reply order, then all the others in reply order.
std::vector<size_t> missionOrder(const std::vector<int>& statuses);

// One hint per entry of content1: its text in white, the highlight at the same index in orange, the
// content2 entry at the same index in white.
std::vector<std::string> claimHints(const std::vector<std::string>& content1,
                                    const std::vector<std::string>& highlight,
                                    const std::vector<std::string>& content2);

// The hints of a claim-all reply, whose texts come in three forms: with both outer lists, one
// three-part hint per entry of content1; with content1 alone, a hint of content1 and the highlight
// per entry of content1; with content2 alone, a hint of the highlight and content2 per entry of
// content2; with neither, none.
std::vector<std::string> claimAllHints(const std::vector<std::string>& content1,
                                       const std::vector<std::string>& highlight,
                                       const std::vector<std::string>& content2);

}  // namespace ClaimRules
