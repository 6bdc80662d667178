/*
 * Does the set-up a row's own init runs first.
 */
#include "battle/BattleQuestNodeBase.h"

bool BattleQuestNodeBase::init() {
  setBecomesCurrentView(false);
  return true;
}
