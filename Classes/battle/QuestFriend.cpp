/*
 * Turns one friend-room entry into a list row and its join button into a request. The row is
 * produced from its scene file, then initData looks up the mission and dungeon records and fills
 * the labels and pictures. A tap on the button looks the mission up again from the stored room
 * type and quest id, compares stamina, and hands the outcome to the list, so the row itself sends
 * nothing. The list must be set before a tap can have an effect.
 */
#include "battle/QuestFriend.h"

#include "battle/BattleQuest.h"
#include "battle/FriendBattleList.h"
#include "battle/QuestRules.h"
#include "battle/QuestViewHelpers.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"

namespace {

const char* eventIconFile(int roomEvent) {
  switch (roomEvent) {
    case 1:
      return "doubleget.png";
    case 2:
      return "doublemon.png";
    case 3:
      return "doublefri.png";
    default:
      return nullptr;  // an empty sprite
  }
}

void setText(stage::LabelTTF* label, const std::string& text) {
  if (label != nullptr) label->setString(text);
}

}  // namespace

bool QuestFriend::init() {
  GH_BIND_MEMBER("questName", m_questName);
  GH_BIND_MEMBER("friendName", m_friendName);
  GH_BIND_MEMBER("dungeonName", m_dungeonName);
  GH_BIND_MEMBER("playerNumber", m_playerNumber);
  GH_BIND_MEMBER("questCost", m_questCost);
  GH_BIND_MEMBER("waveNumber", m_waveNumber);
  GH_BIND_MEMBER("buttonJoin", m_buttonJoin);
  bindMenuHandler("joinBattle", STAGE_SEL_NOTIFY(QuestFriend::joinCallback));
  setBecomesCurrentView(false);
  setShared(true);  // moved from cell to cell: keeps its children off stage
  return true;
}

// The mission's star serves twice: as the key of the dungeon record, and through roomStars as the
// number of stars drawn. The ids are stored only once both records are found, so a refused new row
// keeps -1, -1 and 0.
bool QuestFriend::initData(int questId, const std::string& name, int round, int friendCount, int friendId,
                           int isAvailable, int vitality, int mainCardId, int roomType, int roomEvent) {
  GameManager* gm = GameManager::getInstance();
  MessionModel* mission = BattleQuest::missionRecordOf(roomType, questId);
  DungeonModel* dungeon = mission != nullptr ? gm->m_dungeonTable.get(mission->star) : nullptr;
  // A missing mission leaves the dungeon null as well, so this single test covers both, and
  // everything below may use either pointer. The log line tells the two cases apart by testing the
  // mission.
  if (dungeon == nullptr) {
    stage::log("friend rooms: the room of %d (room type %d, mission %d) has no %s record; left out", friendId,
               roomType, questId, mission == nullptr ? "mission" : "dungeon");
    return false;
  }
  m_roomType = roomType;
  m_questId = questId;
  m_friendId = friendId;
  setName("room" + std::to_string(friendId));

  const char* icon = eventIconFile(roomEvent);
  m_eventIcon = icon != nullptr ? stage::Sprite::create(icon) : stage::Sprite::create();
  m_eventIcon->setPosition(420, 30);
  addChild(m_eventIcon.get());

  if (CardsProperties* card = gm->getCardProperty(mainCardId)) {
    m_picture = namedPicture(card->image_head, cardPart(mainCardId, "head"));
    if (m_picture) {
      m_picture->setPosition(70, 62);
      addChild(m_picture.get());
    }
  }

  setText(m_questName.get(), dungeon->name);
  setText(m_friendName.get(), name);
  setText(m_dungeonName.get(), mission->name);
  setText(m_playerNumber.get(), std::to_string(friendCount));
  setText(m_questCost.get(), std::to_string(vitality));
  setText(m_waveNumber.get(), std::to_string(round));
  // Only the value 1 enables the button; other values leave the row listed but not joinable.
  if (m_buttonJoin) m_buttonJoin->setEnabled(isAvailable == 1);

  addStarIcons(this, QuestRules::roomStars(mission->star));
  return true;
}

void QuestFriend::joinCallback(stage::Ref*) {
  playButtonSound();
  if (m_list == nullptr) return;
  const MessionModel* mission = BattleQuest::missionRecordOf(m_roomType, m_questId);
  if (mission == nullptr) return;
  // Stamina equal to the cost is enough: with a cost of 10, 10 joins and 9 goes to vitalityLack.
  // The return keeps a refused tap from also asking for the room.
  if (GameManager::getInstance()->m_playerInfo.currentStrength < mission->cost) {
    m_list->vitalityLack();
    return;
  }
  m_list->joinRoom(m_roomType, m_questId, m_friendId);
}

QuestFriend* CreateQuestFriendItem::createQuestFriendItem() {
  stage::Node* node =
      ClassFactory::produceViewNode("questFriend.ccbi", "questFriend", CardQuestFriendLoader::loader());
  return dynamic_cast<QuestFriend*>(node);
}
