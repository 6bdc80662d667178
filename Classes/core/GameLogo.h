#pragma once
// The start scene: from the platform login to the start button.
//
// The chain:
//  1. Waiting for the platform: the logo button (a tap asks the SDK to log in again) and a 1-second
//     poll of KxParams "canStartGame". Once it is "OK", the SDK user id ("any_uid") is stored under
//     "guid" and posted to the user system ("/user/any/login/", uid).
//  2. The login reply must be a JSON object with "guid" (text), "osuserid" (a 32-bit integer) and
//     "token" (text). Its token must be the signature of the reply's other integer and text members
//     (signed as requests are, without a path; all 32 digits compared). Only then are "osuserid"
//     (as "udid") and "guid" stored and "/select/server/" posted. A token that does not match is
//     logged and the scene waits (only quitting helps).
//  3. The address reply: a non-empty "error" text is shown in a dialog whose only button quits;
//     otherwise "ip" must be a dotted IPv4 address and "port" 1 to 65535 (an integer or its decimal
//     text). They are stored ("ip", "duan"), the game state is taken, the game server connected, the
//     15-second tick and this scene's reply pump started, and CreatePlayer_req sent.
//  4. CreatePlayer_res, Connection_res, GetCardsBagInfo_res, GetTeamCard_res, getSpSkill_res move the
//     progress bar through 0, 20, 40, 60, 80 and 100 % and fill the game state; 100 % enables the
//     start button. A negative ret stops the chain where it is.
// A user-system reply that cannot be used (not a JSON object, members of the wrong kind) is a failed
// request: a log line, the "fail" text with the retry and exit buttons of its Network layer (retry
// sends the same request again), nothing stored.
//
// Filling the bag: every card list of the game state is emptied first (the bag tables and list, the
// evolution material lists, the team, the selection, current-card, darkened and backup lists, the bag
// grid), so that a restart refills them without doubles. Cards whose template the tables lack,
// repeated bag indexes, team entries the bag lacks and SP ids the tables lack are skipped with a log
// line.
//
// The start button opens, by the next screen: the first-time course (a node from ScreenLinks' course
// maker, added to this scene while this layer hides and keeps pumping), the course's home step
// (ScreenLinks::kCourseHomeScene) or the home screen (ScreenLinks::kHomeScene).
//
// Restart: creating a start scene installs the connection tick's restart hook and the SDK bridge's
// session-restart hook; both replace the running scene with a new start scene, which runs the whole
// chain again (the SDK step is already satisfied).
//
// On stage the scene is GameManager's current view. Main thread only.

#include <string>

#include "core/NetworkString.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

class GameManager;
class Network;

namespace GH {
class CreatePlayer_res;
class Connection_res;
class GetCardsBagInfo_res;
class GetTeamCard_res;
class getSpSkill_res;
}  // namespace GH

class GameLogo : public stage::Layer, public NetworkString {
 public:
  // What the start button opens.
  enum NextScreen { kCourse = 0, kCourseHome = 1, kHome = 2 };

  // Node names (for the rig and the desktop host).
  static constexpr const char* kLayerName = "GameLogo";
  static constexpr const char* kLogoName = "logo";
  static constexpr const char* kStartButtonName = "startButton";
  static constexpr const char* kProgressBarName = "progressBar";
  static constexpr const char* kProgressLabelName = "progressLabel";

  // A new scene holding a new start scene.
  static stage::Scene* scene();
  static GameLogo* create();
  ~GameLogo() override;
  const char* kind() const override { return "GameLogo"; }

  // Replaces the running scene with a new start scene (or runs it when none runs).
  static void restartAtStartScene();

  void onEnter() override;
  void onExit() override;
  // The reply pump, once the game server is known.
  void update(float dt) override;

  // NetworkString: the login reply while no login was accepted, the address reply afterwards.
  void getHttpString(const std::string& body) override;
  void getAuthenticationData(const std::string& body);
  void getAddressData(const std::string& body);

  void doSendUid(float dt);
  void miStartaGain(stage::Ref* sender);
  void gameStart(const std::string& ip, int port);
  void startGameClicked(stage::Ref* sender);

  // The chain's replies (typed observers, registered at creation).
  void CreatePlayerCallBack(const GH::CreatePlayer_res& reply);
  void GetConnectCallBack(const GH::Connection_res& reply);
  void GetBagInfoCallBack(const GH::GetCardsBagInfo_res& reply);
  void GetTeamInfoCallBack(const GH::GetTeamCard_res& reply);
  void getSpSkillCallBack(const GH::getSpSkill_res& reply);

  // --- state
  int getWaitingForPlatform() const { return m_waitingForPlatform; }
  int getAcceptedLogins() const { return m_acceptedLogins; }
  int getNextScreen() const { return m_nextScreen; }
  int getProgress() const { return m_progress; }
  stage::MenuItemImage* getStartButton() const { return m_startButton.get(); }

 private:
  GameLogo() = default;
  bool init();
  Network* newNetwork();
  // The failed request's layer offers its retry menu once it has finished with this reply.
  void offerRetry();
  void showRetry(float dt);
  void setProgress(int percent);
  void enableStart(int nextScreen);

  int m_waitingForPlatform = 1;
  int m_acceptedLogins = 0;
  int m_nextScreen = kHome;
  int m_progress = 0;
  GameManager* m_gameManager = nullptr;  // taken when the game server is known
  stage::RefPtr<Network> m_network;      // the layer of the latest user-system request
  stage::RefPtr<stage::MenuItemImage> m_logo;
  stage::RefPtr<stage::MenuItemImage> m_startButton;
  stage::RefPtr<stage::ProgressTimer> m_progressBar;
  stage::RefPtr<stage::LabelTTF> m_progressLabel;
};
