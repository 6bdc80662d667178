/*
 * Puts the client's shared singletons into a known state and then stages a start scene on them.
 * resetClient() runs the one-time setup on its first call and clears what an earlier input left
 * behind; startScene() builds on that state, so it is called after it. The returned StartScene
 * holds references to the agent and the message centre, while its logo pointer is valid only as
 * long as the scene lives.
 */
#include "ClientHarness.h"

#include "FuzzSupport.h"
#include "core/GameManager.h"
#include "core/Network.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/SoundEngine.h"
#include "engine/UserDefault.h"
#include "net/ManagerHelper.h"
#include "platform/KxParams.h"
#include "platform/KxUser.h"
#include "platform/KxUtils.h"
#include "platform/sdk/Framework.h"

namespace ghfuzz {
namespace {

const char* const kLoginEntries[] = {"canStartGame", "any_uid",  "playerId",   "playerName",
                                     "playerLevel",  "serverId", "serverName", "playerYuanbo"};

void setUpOnce() {
  stage::LogCapture quiet;
  stage::FileUtils::getInstance()->setResourceRoot(resourcesDir());
  stage::FileUtils::getInstance()->setWritablePath(scratchDir());
  // Reads the scratch file at once, so values an earlier run saved there are loaded.
  stage::UserDefault::getInstance()->setFilePath(scratchFile("UserDefault.json"));
  UserSystemSettings settings;
  settings.host = "127.0.0.1";
  settings.port = 9;  // nothing listens: a request is refused at once
  settings.secretFirst = "fuzz-first";
  settings.secretSecond = "fuzz-second";
  KxUtils::setUserSystemSettings(settings);
  Network::setTimeoutSeconds(1);
  KxUser::getInstance()->setUUID("0f8fad5b-d9cb-469f-a165-70867728950e");
  // Comes last, once the resource root and the other settings are in place.
  GameManager::getInstance();  // the configuration tables, once
}

}  // namespace

void resetClient() {
  // The static's initialiser runs setUpOnce() on the first call only.
  static const bool ready = (setUpOnce(), true);
  (void)ready;
  stage::Director* director = stage::Director::getInstance();
  director->reset();
  stage::HttpClient::destroyInstance();
  director->reset();  // what the dropped requests released
  director->setFrameSize(640, 1136);
  director->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ShowAll);
  ManagerHelper::getInstance()->startOrOffConnect(false);
  ManagerHelper::getInstance()->setMessageCenter(nullptr);
  GameManager::getInstance()->restoreDefaults();
  for (const char* key : kLoginEntries) KxParams::getInstance()->deleteKey(key);
  sdk::CallLog::instance().clear();
  stage::SoundEngine::getInstance()->reset();
}

StartScene startScene() {
  StartScene out;
  // adopt() takes over the reference that new created, so releasing the RefPtr is enough.
  out.agent = stage::RefPtr<SocketAgent>::adopt(new SocketAgent());
  out.centre = stage::RefPtr<MessageCenter>::adopt(new MessageCenter(out.agent.get()));
  GameManager::getInstance()->m_messageCenter = out.centre;
  stage::Director* director = stage::Director::getInstance();
  stage::Scene* scene = GameLogo::scene();
  director->runWithScene(scene);
  // A step of zero time lets the director take up the scene, which the isRunning() check below
  // relies on.
  director->step(0);
  out.logo = dynamic_cast<GameLogo*>(scene->getChildByName(GameLogo::kLayerName));
  GH_FUZZ_CHECK(out.logo != nullptr && out.logo->isRunning());
  return out;
}

}  // namespace ghfuzz
