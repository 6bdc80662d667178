/*
 * Builds models from protobuf entries in layers: the fuller enemy factory starts from the wave
 * one, and the join factory from the general player one. Fields a factory does not set keep their
 * defaults, so an effect of 0 can mean either none or not copied. The models are autoreleased, so
 * whoever keeps one has to hold a reference.
 */
#include "battle/FightElementModel.h"

#include "proto/Glimmerhold.pb.h"

FightElementModel* FightElementModel::fromBoss(const GH::boss_card& boss) {
  FightElementModel* model = fromWaveBoss(boss);
  model->attBuf = boss.attbuf();
  model->defBuf = boss.defbuf();
  model->coma = boss.coma();
  model->silent = boss.silent();
  model->absorb = boss.absorb();
  return model;
}

FightElementModel* FightElementModel::fromWaveBoss(const GH::boss_card& boss) {
  auto* model = stage::makeAutoreleased<FightElementModel>();
  model->id = boss.cardid();
  model->curHpPrecent = boss.curhpprecent();
  model->isBoss = boss.isboss();
  model->index = boss.index();
  return model;
}

FightingComrade* FightingComrade::fromComrade(const GH::comrade& comrade, bool withEffects) {
  auto* player = stage::makeAutoreleased<FightingComrade>();
  player->id = comrade.uid();
  player->name = comrade.name();
  player->lv = comrade.lv();
  player->curHpPrecent = comrade.curhpprecent();
  player->isKnown = comrade.isknown();
  player->betGold = comrade.betgold();
  if (withEffects) {
    player->attBuf = comrade.attbuf();
    player->defBuf = comrade.defbuf();
    player->coma = comrade.coma();
    player->silent = comrade.silent();
    player->absorb = comrade.absorb();
  }
  return player;
}

FightingComrade* FightingComrade::fromJoin(const GH::comrade& comrade, int bout) {
  // The bets are copied here and then reset, so a joining player starts at 0 whatever the entry
  // says.
  FightingComrade* player = fromComrade(comrade, false);
  player->betGold = 0;
  player->bout = bout;
  return player;
}
