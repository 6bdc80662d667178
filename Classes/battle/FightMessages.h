#pragma once
// A round report as the battle scene keeps it while it plays it back: one queued entry per attack
// (NormalMessage) and per poker combination (SuperLinkMessage), the level-ups and the player effects.
// Every list copies its wire list in wire order and length; reading past its end gives 0 (at()).

#include <vector>

#include "engine/Ref.h"

namespace GH {
class FightMessage_res_fightInfo;
class FightMessage_res_superLink;
class FightMessage_res_someOneUpgrade;
class FightMessage_res_playerEffect;
}  // namespace GH

// The element i of a list, or 0 past its end.
int at(const std::vector<int>& list, size_t i);

class messageBase : public stage::Ref {
 public:
  int messageType = 0;  // 0 an attack (NormalMessage), 1 a combination (SuperLinkMessage)
  int fromPlayer = 0;   // 1 a player's entry, 0 an enemy's
};

class NormalMessage : public messageBase {
 public:
  static NormalMessage* create(const GH::FightMessage_res_fightInfo& info, int fromPlayer);

  int fightInfo_PlayerId = 0;  // a player's uid, or an enemy's index
  std::vector<int> fightInfo_targetId;
  int fightInfo_isSkill = 0;
  std::vector<int> fightInfo_effectValue;
  std::vector<int> fightInfo_effectResult;
  std::vector<int> fightInfo_gold;
  std::vector<int> fightInfo_exp;
  std::vector<int> fightInfo_isDropCard;
  std::vector<int> fightInfo_GoodEffecttargetId;
  std::vector<int> fightInfo_GoodEffecttargetValue;
  std::vector<int> fightInfo_GoodEffecttargetResult;
  std::vector<int> bufRemovedId;
  std::vector<int> bufRemovedTargetId;
  std::vector<int> fightInfo_SkillEffectTargetId;
};

class SuperLinkMessage : public messageBase {
 public:
  // Only the players for whom `hasPlayedCard` holds are kept.
  template <typename HasPlayedCard>
  static SuperLinkMessage* create(const GH::FightMessage_res_superLink& link, HasPlayedCard hasPlayedCard);

  std::vector<int> superLink_PlayerId;
  std::vector<int> superLink_targetId;
  std::vector<int> superLink_effectValue;
  std::vector<int> superLink_effectResult;
  std::vector<int> superLink_gold;
  std::vector<int> superLink_exp;
  std::vector<int> superLink_isDropCard;

 private:
  static SuperLinkMessage* copyLists(const GH::FightMessage_res_superLink& link);
  static const std::vector<int> playerIds(const GH::FightMessage_res_superLink& link);
};

class SomeOneGrade : public stage::Ref {
 public:
  static SomeOneGrade* create(const GH::FightMessage_res_someOneUpgrade& upgrade);
  int someOne_PlayerId = -1;
  int someOne_grade = 0;
  int max_exp = 0;
};

class debuffInfoElement : public stage::Ref {
 public:
  static debuffInfoElement* create(const GH::FightMessage_res_playerEffect& effect);
  int effect_player_id = 0;
  int effect_id = 0;
  int effect_round = 0;
};

template <typename HasPlayedCard>
SuperLinkMessage* SuperLinkMessage::create(const GH::FightMessage_res_superLink& link,
                                           HasPlayedCard hasPlayedCard) {
  SuperLinkMessage* entry = copyLists(link);
  for (int uid : playerIds(link))
    if (hasPlayedCard(uid)) entry->superLink_PlayerId.push_back(uid);
  return entry;
}
