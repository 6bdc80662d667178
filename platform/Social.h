#pragma once
// The social plug-in: leaderboards and achievements. Each call does nothing without one. Main thread
// only.

#include "platform/sdk/Framework.h"

class Social : public sdk::SocialListener {
 public:
  static Social* getInstance();
  static void purge();

  void submitScore();      // score 1 to "friend"
  void showLeaderboard();  // "friends"
  void showAchievements();
  void unlockAchievement();  // {"rank": "friends"}
  void onSocialResult(int code, const std::string& message) override;

 private:
  Social();
  ~Social() override;
};
