/*
 * Turns a number of minutes into a last-login text and builds the profile popup from a server
 * reply. Both depend on things set up beforehand: the text table held by GameManager, and the
 * popup maker behind ScreenLinks.
 */
#include "core/FriendHelpers.h"

#include "core/FriendInfo.h"
#include "core/FriendLinks.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "engine/Log.h"
#include "proto/Glimmerhold.pb.h"

std::string lastLoginText(int minutes, int monthMinutes) {
  const GameConfig* texts = GameManager::getInstance()->m_textTable.get();
  if (texts == nullptr) return std::string();
  // Tests run from the largest unit down and the divisions drop the remainder. 10050 minutes is a
  // month text under kRowMonthMinutes but 6 days under kFriendMonthMinutes.
  if (minutes >= monthMinutes) return texts->month;
  if (minutes >= 1440) return std::to_string(minutes / 1440) + texts->day;
  if (minutes >= 60) return std::to_string(minutes / 60) + texts->hour;
  if (minutes == 0 || (minutes < 0 && monthMinutes != kFriendMonthMinutes)) return texts->ingame;
  return std::to_string(minutes) + texts->minute;
}

FriendDetailLink* showFriendDetail(const GH::FriendDetail_res& reply, stage::Node* parent, int z,
                                   const stage::Point& position, stage::Layer* opener) {
  stage::Node* popup = parent != nullptr ? ScreenLinks::makePopup(ScreenLinks::kFriendDetailPopup) : nullptr;
  // The cast of a null popup is null too, so one test covers a missing parent, no popup made and a
  // popup of another type.
  auto* detail = dynamic_cast<FriendDetailLink*>(popup);
  if (detail == nullptr) {
    stage::log("the profile of %s cannot be shown", reply.friendid().c_str());
    return nullptr;
  }
  parent->addChild(popup, z);
  popup->setPosition(position);
  detail->setOpener(opener);
  stage::RefVector<FriendCardTeam> cards;
  // Entries beyond kMaxProfileCards are not read, which bounds the work a long reply can cause.
  for (const GH::FriendDetail_res_cardData& card :
       readUpTo(reply.friendcard(), kMaxProfileCards, "profile cards"))
    cards.pushBack(FriendCardTeam::create(card.id(), card.lv(), card.skill_lv(), card.cardindex()));
  detail->initData(reply.friendname(), reply.friendsignature(), reply.friendfightcapacity(), reply.friendid(),
                   reply.friendlevel(), reply.lefttimes(), reply.popularitynum());
  detail->initCard(cards);
  return detail;
}
