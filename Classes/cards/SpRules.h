#pragma once
// SP-skill equipment's rules without the engine: where the slot rows stand, and what a reply of
// manageSpSkill_res changes.

class SpRules {
 public:
  // The row of slot i (from 0) in the slots' container: 770 - 220 i; it shows the number i + 1.
  static float slotRowY(int index) { return 770.0f - 220.0f * static_cast<float>(index); }

  struct Change {
    enum class Kind { None, TakeOff, PutOn };
    Kind kind = Kind::None;
    int slot = -1;
    int skillId = -1;
    int freedSkill = -1;  // the skill that leaves the slot and may be put on again; -1 none
  };
  // The change a reply names (requestType 0 takes skillId off slot skillIndex, 1 puts it on; any
  // other type, or a slot outside the rows, changes nothing). A put-on from the replace button frees
  // the skill that was in the slot.
  static Change change(int requestType, int skillId, int skillIndex, int slotCount, bool replacing,
                       int skillInSlot);
};
