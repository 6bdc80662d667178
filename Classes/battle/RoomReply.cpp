/*
 * Carries a room reply into the battle scene. convertRoomReply turns the message's lists into
 * model objects, and enterBattleRoom passes them with the start values to a scene factory, which
 * can be replaced through a maker held here. The reply's result code is handed on untested, so
 * callers must check it first.
 */
#include "battle/RoomReply.h"

#include <utility>

#include "battle/BattleRules.h"
#include "battle/GameScene.h"
#include "core/ServerList.h"
#include "proto/Glimmerhold.pb.h"

BattleParticipants convertRoomReply(const GH::createRoomOrJoinRoom_res& reply, int localUid) {
  BattleParticipants participants;
  // readUpTo bounds each list by a battle limit, so the reply's length alone does not decide how
  // many records are built.
  for (const GH::boss_card& boss : readUpTo(reply.boss(), BattleRules::kWaveEnemies, "room enemies")) {
    participants.bosses.pushBack(FightElementModel::fromBoss(boss));
    if (boss.isboss() != 0) ++participants.bossCount;
  }
  for (const GH::comrade& player : readUpTo(reply.friends(), BattleRules::kMaxListedPlayers, "room players"))
    participants.comrades.pushBack(FightingComrade::fromComrade(player, true));
  for (const auto& change : readUpTo(reply.playerchange(), BattleRules::kMaxListedPlayers, "room changes")) {
    FightingComrade* player = FightingComrade::fromComrade(change.player(), false);
    player->cupId = change.cupid();
    player->bout = change.bout();
    participants.changes.pushBack(player);
    // Later changes overwrite earlier ones: if the local player has changes with cupId 3 and then
    // 5, the result is 5. Without one it stays 0.
    if (change.player().uid() == localUid) participants.myCupId = change.cupid();
  }
  return participants;
}

namespace {

BattleFactoryMaker& factoryMaker() {
  // A function-local static is built on first use, so a maker can be set even during static
  // initialisation of another source file.
  static BattleFactoryMaker maker;
  return maker;
}

}  // namespace

void setBattleFactoryMaker(BattleFactoryMaker maker) {
  factoryMaker() = std::move(maker);
}

void enterBattleRoom(const GH::createRoomOrJoinRoom_res& reply, int localUid) {
  BattleParticipants participants = convertRoomReply(reply, localUid);
  GotoGameSceneView* factory = factoryMaker() ? factoryMaker()() : SceneFactory::make<GotoGameSceneView>();
  // A maker may return null; then no battle is entered and the running scene stays.
  if (factory == nullptr) return;
  // The start values go in before gotoGameSceneView, the call that enters the battle; set
  // afterwards, they would come too late for it.
  factory->cur_stp = reply.cur_stp();
  factory->total_stP = reply.total_stp();
  factory->cur_exp = reply.cur_exp();
  factory->total_exp = reply.total_exp();
  factory->cur_SP = reply.cur_sp();
  factory->total_sp = reply.total_sp();
  factory->gold = reply.gold();
  factory->gotoGameSceneView(reply.ret(), reply.type(), reply.curstatus(), reply.curround(),
                             participants.comrades, &participants.bosses, participants.bossCount,
                             participants.changes, participants.myCupId, reply.doubleevent());
}
