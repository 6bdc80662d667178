/*
 * Orders missions and assembles claim hints, working only on the lists passed in. claimAllHints
 * hands the case with both outer lists to claimHints and builds the two shorter forms itself. In
 * every hint a colour tag follows the text it colours.
 */
#include "home/ClaimRules.h"

namespace {

const char* const kWhite = "<255;255;255>";
const char* const kOrange = "<255;183;001>";

// The empty text is static so that the returned reference stays valid after the call.
const std::string& entry(const std::vector<std::string>& list, size_t i) {
  static const std::string kEmpty;
  return i < list.size() ? list[i] : kEmpty;
}

}  // namespace

namespace ClaimRules {

// Two passes keep the reply order within each group: statuses 1, 2, 3, 2 give the indexes 1, 3, 0,
// 2.
std::vector<size_t> missionOrder(const std::vector<int>& statuses) {
  std::vector<size_t> order;
  for (size_t i = 0; i < statuses.size(); ++i)
    if (statuses[i] == kClaimable) order.push_back(i);
  for (size_t i = 0; i < statuses.size(); ++i)
    if (statuses[i] != kClaimable) order.push_back(i);
  return order;
}

std::vector<std::string> claimHints(const std::vector<std::string>& content1,
                                    const std::vector<std::string>& highlight,
                                    const std::vector<std::string>& content2) {
  std::vector<std::string> hints;
  for (size_t i = 0; i < content1.size(); ++i)
    hints.push_back(content1[i] + kWhite + entry(highlight, i) + kOrange + entry(content2, i) + kWhite);
  return hints;
}

std::vector<std::string> claimAllHints(const std::vector<std::string>& content1,
                                       const std::vector<std::string>& highlight,
                                       const std::vector<std::string>& content2) {
  // Past this line at most one outer list has entries, so only one of the loops below can add
  // hints.
  if (!content1.empty() && !content2.empty()) return claimHints(content1, highlight, content2);
  std::vector<std::string> hints;
  for (size_t i = 0; i < content1.size(); ++i)
    hints.push_back(content1[i] + kWhite + entry(highlight, i) + kOrange);
  for (size_t i = 0; content1.empty() && i < content2.size(); ++i)
    hints.push_back(entry(highlight, i) + kOrange + content2[i] + kWhite);
  return hints;
}

}  // namespace ClaimRules
