/*
 * Works out seating, card layout, percentages, costs and gestures from the arguments alone, so
 * these calls need no order. Only PayoutRoll carries state: next advances its step count, and
 * value derives the number shown from it.
 */
#include "battle/BattleRules.h"

#include <algorithm>
#include <cstdlib>

std::vector<int> BattleRules::assignSeats(const std::vector<int>& ids, int localKey,
                                          std::vector<std::string>* unseated) {
  std::vector<int> seats(ids.size(), -1);
  bool taken[kSeats] = {false, false, false, false, false};
  // Seat 2 is left out so that it stays free for the local player wherever listed: ids 7, 8, 9
  // with local key 9 give seats 0, 1, 2.
  static const int kOthers[] = {0, 1, 3, 4};
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == localKey) {
      if (!taken[kLocalSeat]) {
        taken[kLocalSeat] = true;
        seats[i] = kLocalSeat;
      } else if (unseated != nullptr) {
        unseated->push_back("player " + std::to_string(ids[i]) +
                            " is listed twice; the second is not seated");
      }
      // Keeps a repeated local record from taking one of the other seats.
      continue;
    }
    for (int seat : kOthers) {
      if (taken[seat]) continue;
      taken[seat] = true;
      seats[i] = seat;
      break;
    }
    if (seats[i] < 0 && unseated != nullptr)
      unseated->push_back("player " + std::to_string(ids[i]) + " finds no free seat");
  }
  return seats;
}

stage::Point BattleRules::seatPoint(int seat) {
  if (seat == 3) return stage::Point(467, 340);
  if (seat == 4) return stage::Point(595, 340);
  // Seats 0 to 2 stand 130 apart, at 80, 210 and 340; the formula would put 3 and 4 at 470 and
  // 600, hence their own points.
  return stage::Point(static_cast<float>(80 + 130 * seat), 340);
}

float BattleRules::rowX(int n, int i) {
  static const float kStart[] = {320, 257, 195, 133, 70};
  // The range check also guards the table index; other counts start at 70.
  const float start = n >= 1 && n <= 5 ? kStart[n - 1] : 70;
  return start + 125.0f * static_cast<float>(i);
}

float BattleRules::dealtTableX(int n, int i) {
  switch (n) {
    case 2:
      return 257.0f + 126.0f * static_cast<float>(i);
    case 3:
      return 195.0f + 125.0f * static_cast<float>(i);
    case 4:
      return 133.0f + 125.0f * static_cast<float>(i);
    default:
      return 320.0f;
  }
}

std::vector<size_t> BattleRules::sortRow(const std::vector<int>& numbers) {
  std::vector<size_t> order(numbers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
  auto has = [&](int n) { return std::find(numbers.begin(), numbers.end(), n) != numbers.end(); };
  // Numbers 1, 12, 13, 5 sort to 1, 5, 12, 13 and are shown as 5, 12, 13, 1; several aces keep
  // their order.
  if (has(1) && has(12) && has(13)) {
    std::vector<size_t> aces;
    while (!order.empty() && numbers[order.front()] == 1) {
      aces.push_back(order.front());
      order.erase(order.begin());
    }
    order.insert(order.end(), aces.begin(), aces.end());
  }
  return order;
}

int BattleRules::barPercent(int current, int total) {
  if (total <= 0) return 0;
  // Below 0 the truncated quotient is clamped to 0 like the floor would be.
  const long long percent = static_cast<long long>(current) * 100 / total;
  // A current value above the total is cut: 150 of 100 gives 100.
  return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

int BattleRules::clampSp(int value) {
  return std::clamp(value, 0, 100);
}

int BattleRules::spCost(int consume, int halfSpMinutes) {
  // An odd cost rounds down: 15 becomes 7, and 1 becomes 0.
  return halfSpMinutes >= 1 ? consume / 2 : consume;
}

int BattleRules::remappedHandPosition(int position) {
  switch (position) {
    case 0:
      return 2;
    case 1:
      return 3;
    case 2:
      return 1;
    case 3:
      return 0;
    default:
      return position;
  }
}

BattleRules::Gesture BattleRules::shoutGesture(bool moved, const stage::Point& begin,
                                               const stage::Point& end) {
  const int across = static_cast<int>(end.x - begin.x);
  // Tested before the height band, so a tap counts at any y; the cast drops fractions, so 9.9
  // points across is still a tap.
  if (!moved || std::abs(across) < 10) return Gesture::Tap;
  if (begin.y < 60 || begin.y > 220) return Gesture::Nothing;
  if (across > 100) return Gesture::PreviousPage;
  if (across < -100) return Gesture::NextPage;
  return Gesture::Nothing;
}

int BattleRules::pageButton(int page) {
  switch (page) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
    case 5:
      return 3;
    case 6:
      return 4;
    default:
      return -1;
  }
}

int PayoutRoll::next() {
  if (step_ < kSteps) ++step_;
  return value();
}

int PayoutRoll::value() const {
  // The target is returned directly because the division loses its remainder: from 0 to 57 each
  // step adds 5, step 9 shows 45, and the formula would end at 50.
  if (step_ >= kSteps) return to_;
  // Between the two ends, so within the int range; the steps themselves are taken in 64 bits.
  const int64_t from = from_;
  return clampToInt(from + (static_cast<int64_t>(to_) - from) / kSteps * step_);
}
