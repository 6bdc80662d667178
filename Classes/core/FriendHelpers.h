#pragma once
// Steps the friend screens share: the last-login text of a row or a profile, and showing a profile
// reply in a new popup.

#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

class FriendDetailLink;
namespace GH {
class FriendDetail_res;
}

// Month thresholds of the last-login text: the friend row's and the profile's, and the other rows'.
constexpr int kFriendMonthMinutes = 10080;
constexpr int kRowMonthMinutes = 10040;

// A friend list, a search's results and a profile's cards are read up to these many entries (the
// friend limit is a few dozen, a profile shows a team of a dozen cards).
constexpr int kMaxListedFriends = 500;
constexpr int kMaxProfileCards = 30;

// The text for minutes since the last login (or since an application), from the text table: at or
// above monthMinutes the "month" text, from 1440 the days ("%d" then the "day" text), from 60 the
// hours, from 1 the minutes, at 0 the "ingame" text. A negative value shows its minutes under the
// friend row's threshold (kFriendMonthMinutes) and the "ingame" text under any other.
std::string lastLoginText(int minutes, int monthMinutes);

// A new profile popup from the registered maker, added to the parent at z and the position, filled
// from the reply (its ret is not looked at): texts, numbers, title, last login and one card per
// friendCard entry; its close tells the opener. Null, with a log line, when no popup can be made.
FriendDetailLink* showFriendDetail(const GH::FriendDetail_res& reply, stage::Node* parent, int z,
                                   const stage::Point& position, stage::Layer* opener);
