/*
 * Turns a server reply's type and slot index into a plain Change value, holding no state, so that
 * the caller alone applies it.
 */
#include "cards/SpRules.h"

SpRules::Change SpRules::change(int requestType, int skillId, int skillIndex, int slotCount, bool replacing,
                                int skillInSlot) {
  Change c;
  if (skillIndex < 0 || skillIndex >= slotCount) return c;
  if (requestType == 0) {
    c.kind = Change::Kind::TakeOff;
  } else if (requestType == 1) {
    c.kind = Change::Kind::PutOn;
    // An empty slot passes -1 here, which reads as nothing freed.
    if (replacing) c.freedSkill = skillInSlot;
  } else {
    return c;
  }
  c.slot = skillIndex;
  c.skillId = skillId;
  return c;
}
