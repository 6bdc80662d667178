#pragma once
// Where the battle scene hands over to the first-time course's script and guide. In course mode
// (GameManager's course flag 0) the scene makes one BattleCourse from the registered maker when it is
// created and calls it at the moments below; online, and without a maker, nothing is called. The
// course builds the battle's replies itself and passes them to the scene's typed handlers (the same
// ones the server's replies reach), and resumes its script from these hooks.
//
// The scene already does what the course changes inside the battle itself: every deal puts it into
// the running battle, only hand position 2 can be picked, no battle request, heartbeat or bet is
// sent, the menu panel stays open once opened, the pointing hand (tag 304) follows the panel, no boss
// entrance plays and no exit follows the treasure.

#include <functional>
#include <memory>

class GameScene;

class BattleCourse {
 public:
  virtual ~BattleCourse() = default;

  // The room is set up: the script's first step is due 0.5 seconds later.
  virtual void roomReady(GameScene& scene) = 0;
  // The hand has been laid out: the course's hint over the card to play.
  virtual void handLaidOut(GameScene& scene) = 0;
  // The local player's card went on the table: the hint goes, the script resumes 1.5 seconds later.
  virtual void cardPlayed(GameScene& scene) = 0;
  // A played-card notice has been handled (the guide's explanations start at some of them).
  virtual void playedCardNoticed(GameScene& scene) = 0;
  // A playback ended with this winStatus (below 0 the next round, above 0 the next wave).
  virtual void playbackEnded(GameScene& scene, int winStatus) = 0;
  // The treasure is shown: the guide takes over and no exit follows.
  virtual void treasureShown(GameScene& scene) = 0;
  // The help picture was closed.
  virtual void helpClosed(GameScene& scene) = 0;
  // The scene leaves the stage (the guide layer goes).
  virtual void sceneLeft(GameScene& scene) = 0;

  using Maker = std::function<std::unique_ptr<BattleCourse>()>;
  // The course's maker (the course screens register it); an empty maker unregisters.
  static void setMaker(Maker maker);
  static std::unique_ptr<BattleCourse> make();
};
