#pragma once
// The first-time course's battle as data: what each of its 62 steps does and the replies it hands
// the battle scene, built as the server would send them (every other field left at its default).
// Six rounds of ten steps against one room of four computer players (uids -1 to -4) and three waves;
// then the treasure (step 60) and the exit result (step 61). No engine here: TutorialBattle paces the
// steps and passes the replies to the scene's handlers.
//
// Round r (1 to 6) takes steps s = 10 (r - 1) to s + 9: s, s + 2, s + 4, s + 6 deal to computer
// players -1 to -4 (steps 20 and 40 bring the next wave first); s + 1, s + 3, s + 5, s + 7 are their
// played cards; s + 8 deals the local player's hand, whose third card the player plays; s + 9 is the
// round's report. A report's entries hold one 0 per target in their gold, experience and drop lists.

#include <string>

#include "proto/Glimmerhold.pb.h"

class TutorialScript {
 public:
  static constexpr int kSteps = 62;  // 0 to 61
  static constexpr int kRounds = 6;
  static constexpr int kComputers = 4;
  static constexpr int kTreasureStep = 60;
  static constexpr int kExitStep = 61;

  enum class Kind { ComputerDeal, ComputerCard, LocalDeal, Report, Treasure, Exit };
  // What the script waits for after a step: its own timer (1.0 s), the player's drag, a guide step's
  // end, a playback's end, or nothing more (the last step).
  enum class Next { Timer, Drag, Guide, Playback, End };
  struct Step {
    Kind kind = Kind::Exit;
    int round = 0;      // 1 to 6 (0 for the treasure and the exit)
    int uid = 0;        // the computer player of a deal or a played card
    bool wave = false;  // the next wave comes before the deal
    Next next = Next::End;
  };
  // The step (0 to 61); any other number is the last step.
  static Step at(int step);

  // The guide step a played-card notice starts at that script step (8, 10, 11), or 0.
  static int guideStepAtNotice(int scriptStep);
  // How long after a playback's end the script goes on (winStatus below 0: the next round).
  static float resumeAfterPlayback(int winStatus);

  // --- the replies
  // The room the course's quest enters: computer players -1 to -4 named robotName, then the local
  // player, all at level 1 and full health; enemies 450, 510 and 720; the player's stamina out of 30,
  // no experience out of 100 and no SP out of 100.
  static GH::createRoomOrJoinRoom_res room(const std::string& robotName, int localUid,
                                           const std::string& localName, int stamina);
  // The deal to a computer player: the thinking bubble moves to its seat.
  static GH::selectCard_res computerDeal(int uid, int localUid);
  // The card a computer player plays in the round.
  static GH::sendCard_res computerCard(int round, int uid);
  // The local player's hand of the round; its third card is the one to play.
  static GH::selectCard_res localDeal(int round, int localUid);
  // The round's report.
  static GH::FightMessage_res report(int round, int localUid);
  // The wave that comes at step 20 or 40 (none for another step).
  static GH::getCurrnetRoundBOSSDetail_res wave(int step);
  // The treasure: its text is the text table's "guideGetBaoWu".
  static GH::TreasureDrop_res treasure(const std::string& text);
  // The exit result: level 1, 50 experience, 1600 gold, 100 friend points, three drops.
  static GH::sendExitFight_res exitResult();
};
