#pragma once
// The battle scene's small carriers: an integer in an engine list, a queued shout, a buff shown on a
// view, a player debuff being shown, and a card dropped in the battle.

#include <string>

#include "core/PlayingGameEffect.h"
#include "engine/Ref.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

class SingleTempInt : public stage::Ref {
 public:
  int value = -1;
};

// One queued shout line: the speaker's seat and the text.
class BarrageElement : public stage::Ref {
 public:
  static BarrageElement* create(int seat, const std::string& text);
  int seat = -1;
  std::string text;
};

// One status effect shown on a seat: its record id, rounds left, its type (at most one per type)
// and two icon sprites of one image, removed from their parents when the record goes.
class BuffObject : public stage::Ref {
 public:
  ~BuffObject() override;
  int ID = -1;
  int rounds = -1;
  int buffType = -1;
  int priority = -1;
  stage::RefPtr<stage::Sprite> icon1;
  stage::RefPtr<stage::Sprite> icon2;
};

// The player debuffs of one round report: the icons it placed, and the player, effect id and rounds
// of the last effect listed; the curse animation for effect 1 on the local player. Its icons and
// animation leave the screen when it goes.
class DebuffElement : public stage::Ref {
 public:
  ~DebuffElement() override;
  int rounds = 0;
  int effect_id = 0;
  int effect_player_id = 0;
  stage::RefVector<stage::Sprite> icons;
  stage::RefPtr<PlayingGameEffect> effect;
};

// A card the battle dropped: its template and its bag index.
class CardDrop : public stage::Ref {
 public:
  int cardId = -1;
  int cardIndex = -1;
};
