/*
 * Runs the start screen, from the platform login to the button that opens the game. doSendUid
 * waits for the platform, two HTTP replies then bring the account and the address of the game
 * server, and gameStart opens the connection. From there each callback stores its reply in
 * GameManager and sends the next request: player, login, bag, team, SP skills. Only enableStart
 * unlocks the button, and m_nextScreen, set with it, decides where the button leads. The callbacks
 * and update do nothing while m_gameManager is null, and gameStart is what sets it.
 */
#include "core/GameLogo.h"

#include <arpa/inet.h>
#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <utility>

#include "core/ClassFactory.h"
#include "core/GameCard.h"
#include "core/GameManager.h"
#include "core/Network.h"
#include "core/SceneSwitch.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "engine/PropertyList.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "net/ManagerHelper.h"
#include "net/MessageCenter.h"
#include "net/ReplyObserver.h"
#include "platform/KxParams.h"
#include "platform/KxUtils.h"
#include "platform/PluginChannel.h"
#include "platform/sdk/GameAnalytics.h"
#include "proto/Glimmerhold.pb.h"

namespace {

const char* const kLoginPath = "/user/any/login/";
const char* const kServerPath = "/select/server/";
const char* const kTipsFile = "netTips.xml";
constexpr int kNetworkDepth = 10;
// The player's lists are read up to these: the bag (its capacity is a few hundred cards), the team
// (a leader and twelve members) and the SP-skill slots (four).
constexpr int kMaxBagCards = 2000;
constexpr int kMaxTeamCards = 20;
constexpr int kMaxSpSlots = 20;

// The images of this screen, which onExit drops from the texture cache.
const char* const kTextures[] = {"loginbuttonNarmal.png", "loginbuttonClick.png", "loginbuttonDisable.png",
                                 "loginSprite.jpg",       "loginProgressBG.png",  "loginProgress.png"};

// A JSON object parsed from a reply body; false for anything else.
bool parseObject(const std::string& body, Json::Value* out) {
  Json::CharReaderBuilder builder;
  // Strict reading: text after the document, as in {"a":1} x, or a repeated key makes the parse
  // fail.
  builder["collectComments"] = false;
  builder["failIfExtra"] = true;
  builder["rejectDupKeys"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  if (!reader->parse(body.data(), body.data() + body.size(), out, &errors)) return false;
  // The callers look members up by name, which the JSON library allows only on an object or a null
  // value.
  return out->isObject();
}

// A JSON integer (not a real, not a text).
bool isJsonInteger(const Json::Value& v) {
  // Tests the stored type because the library's isInt also accepts a real without a fraction, such
  // as 5.0.
  return v.type() == Json::intValue || v.type() == Json::uintValue;
}

// Four decimal octets joined by points, nothing else (no byte after them, a NUL included).
bool isDottedIpv4(const std::string& text) {
  in_addr address{};
  // inet_pton reads only up to the first NUL, so a text with one inside has to be refused
  // separately.
  return text.find('\0') == std::string::npos && inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// A port from an integer or its decimal text; 0 when it is neither or outside 1 to 65535.
int portOf(const Json::Value& v) {
  long long port = 0;
  // asInt64 throws for an unsigned number above its range, so the range is tested first.
  if (isJsonInteger(v) && v.isInt64()) {
    port = v.asInt64();
  } else if (v.isString()) {
    const std::string text = v.asString();
    // Five characters are enough for 65535 and keep the sum small. "00080" gives 80, while
    // "000080" is refused for its length.
    if (text.empty() || text.size() > 5) return 0;
    for (char c : text) {
      if (c < '0' || c > '9') return 0;
      port = port * 10 + (c - '0');
    }
  } else {
    return 0;
  }
  // Five digits can still be too many: "70000" gives 0, which the caller takes as no port.
  return port >= 1 && port <= 65535 ? static_cast<int>(port) : 0;
}

}  // namespace

// ---- making and restarting

stage::Scene* GameLogo::scene() {
  stage::Scene* scene = stage::Scene::create();
  GameLogo* layer = GameLogo::create();
  if (layer != nullptr) scene->addChild(layer);
  return scene;
}

GameLogo* GameLogo::create() {
  auto* layer = new GameLogo();
  if (!layer->init()) {
    // Not yet autoreleased at this point, so a layer that fails to start is deleted directly.
    delete layer;
    return nullptr;
  }
  return stage::autoreleased(layer);
}

void GameLogo::restartAtStartScene() {
  switchScene(GameLogo::scene());
}

// init registers the observers, so a layer that is destroyed without ever entering the stage must
// take them back here; onExit would not have run.
GameLogo::~GameLogo() {
  stage::NotificationCenter::getInstance()->removeAllObservers(this);
  Network::detachCaller(this);
}

bool GameLogo::init() {
  setName(kLayerName);
  // 1 until doSendUid sees the finished platform login; while it is 1, a tap on the logo asks for
  // the login.
  m_waitingForPlatform = 1;
  // Counts the accepted login replies; getHttpString uses it to tell which reply it has.
  m_acceptedLogins = 0;

  // The hooks capture nothing, so they still work after this layer has gone.
  ManagerHelper::setRestartHook([] { GameLogo::restartAtStartScene(); });
  PluginChannel::setSessionRestartHook([](const std::string&) { GameLogo::restartAtStartScene(); });

  // Registered before any request goes out, so that no reply of the chain can arrive unheard.
  observeReply(this, &GameLogo::CreatePlayerCallBack);
  observeReply(this, &GameLogo::GetConnectCallBack);
  observeReply(this, &GameLogo::GetBagInfoCallBack);
  observeReply(this, &GameLogo::GetTeamInfoCallBack);
  observeReply(this, &GameLogo::getSpSkillCallBack);

  const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
  // The logo is itself the login button. One image serves all three states, so a tap does not
  // change its look.
  m_logo = stage::MenuItemImage::create("loginSprite.jpg", "loginSprite.jpg", "loginSprite.jpg", this,
                                        STAGE_SEL_NOTIFY(GameLogo::miStartaGain));
  m_logo->setName(kLogoName);
  m_logo->setPosition(visible.width / 2, visible.height / 2);
  stage::Menu* logoMenu = stage::Menu::create({m_logo.get()});
  logoMenu->setPosition(0, 0);
  addChild(logoMenu);

  // Asks once a second, first after one second, whether the platform login is done.
  schedule(STAGE_SEL_SCHEDULE(GameLogo::doSendUid), 1.0f);
  stage::SoundEngine::getInstance()->playBackgroundMusic("BGM1.mp3", true);
  return true;
}

void GameLogo::onEnter() {
  stage::Layer::onEnter();
  // The current view, so that what the game state routes to a screen reaches this one and no screen
  // that has gone.
  GameManager::getInstance()->setCurrentView(this);
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
}

void GameLogo::onExit() {
  stage::Layer::onExit();
  // Replies are cut off first, so that none reaches the layer while its parts are being taken
  // down.
  stage::NotificationCenter::getInstance()->removeAllObservers(this);
  Network::detachCaller(this);
  unscheduleUpdate();
  unschedule(STAGE_SEL_SCHEDULE(GameLogo::doSendUid));
  unschedule(STAGE_SEL_SCHEDULE(GameLogo::showRetry));
  removeAllChildren();
  // The members hold their nodes beyond removeAllChildren; letting them go comes before the
  // textures are dropped, so that the sprites no longer keep the images.
  m_network.reset();
  m_logo.reset();
  m_startButton.reset();
  m_progressBar.reset();
  m_progressLabel.reset();
  stage::TextureCache* textures = stage::TextureCache::getInstance();
  for (const char* texture : kTextures) textures->removeTextureForKey(texture);
  GameManager* gm = GameManager::getInstance();
  // The next screen may already have made itself the current view, and that must not be undone.
  if (gm->getCurrentView() == this) gm->setCurrentView(nullptr);
}

// Runs once a frame after gameStart has scheduled it, and drives the session with the game server.
void GameLogo::update(float) {
  if (m_gameManager == nullptr) return;
  if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->UpdateSession();
}

// ---- the platform

void GameLogo::miStartaGain(stage::Ref*) {
  // Taps after the platform login are ignored.
  if (m_waitingForPlatform == 1) PluginChannel::getInstance()->login();
}

void GameLogo::doSendUid(float) {
  KxParams* params = KxParams::getInstance();
  if (params->getString("canStartGame") != "OK") return;
  // The polling stops before the request is made, so the uid is sent only once.
  unschedule(STAGE_SEL_SCHEDULE(GameLogo::doSendUid));
  m_waitingForPlatform = 0;
  stage::log("@debug: the platform login is done; asking the user system");

  Network* network = newNetwork();
  const std::string uid = params->getString("any_uid");
  stage::UserDefault* store = stage::UserDefault::getInstance();
  // A first value; getAuthenticationData replaces it with the guid of the login reply.
  store->setStringForKey("guid", uid);
  store->flush();
  network->httpRequest(this, kLoginPath, Network::Params{{"uid", uid}});
}

// Each request gets its own Network layer, and m_network holds the latest one, so that showRetry
// can bring it back after it has left the stage.
Network* GameLogo::newNetwork() {
  Network* network = Network::create();
  addChild(network, kNetworkDepth);
  m_network = network;
  return network;
}

// ---- the user system

void GameLogo::getHttpString(const std::string& body) {
  // The stage is read from the counter, not from the body. A refused login reply leaves it at 0,
  // so the next body is again read as a login reply.
  if (m_acceptedLogins == 0) {
    getAuthenticationData(body);
  } else {
    getAddressData(body);
  }
}

void GameLogo::offerRetry() {
  // The layer removes itself when this call returns: it comes back in the next frame with its menu.
  scheduleOnce(STAGE_SEL_SCHEDULE(GameLogo::showRetry), 0);
}

void GameLogo::showRetry(float) {
  // onExit clears the member, and then there is nothing left to offer.
  if (!m_network) return;
  // A node can have only one parent, so it is added again only after it has left the old one.
  if (m_network->getParent() == nullptr) addChild(m_network.get(), kNetworkDepth);
  m_network->tryAgainMenu(stage::PropertyList::readFile(kTipsFile));
}

void GameLogo::getAuthenticationData(const std::string& body) {
  Json::Value reply;
  if (!parseObject(body, &reply)) {
    stage::log("the user system's login reply is no JSON object (%zu bytes)", body.size());
    offerRetry();
    return;
  }
  // Looking up a missing member adds it as null, so the type tests below also catch absent ones.
  const Json::Value& token = reply["token"];
  const Json::Value& osuserid = reply["osuserid"];
  const Json::Value& guid = reply["guid"];
  // The 32-bit test matters because osuserid is stored as an int further down.
  if (!token.isString() || !guid.isString() || !isJsonInteger(osuserid) || !osuserid.isInt()) {
    stage::log("the user system's login reply has no text token, no text guid or no 32-bit osuserid");
    offerRetry();
    return;
  }

  // Signed as a request is, without a path: every integer and text member but the token.
  Network::Params signedMembers;
  // Reals, booleans, nulls and nested values are left out of the signed text.
  for (const std::string& name : reply.getMemberNames()) {
    const Json::Value& v = reply[name];
    if (v.isString()) {
      signedMembers[name] = v.asString();
    } else if (isJsonInteger(v)) {
      // A number above the signed 64-bit range is read as unsigned, since asInt64 would throw.
      signedMembers[name] = v.isInt64() ? std::to_string(v.asInt64()) : std::to_string(v.asUInt64());
    }
  }
  const std::string expected =
      KxUtils::getSign(Network::generateSignStr(signedMembers, ""), KxUtils::kGameWord);
  // On a mismatch nothing is stored, the counter stays at 0 and the server address is not asked
  // for.
  if (!KxUtils::isSameSign(expected, token.asString())) {
    stage::log("==========Token is error!!!==========");
    return;
  }

  stage::UserDefault* store = stage::UserDefault::getInstance();
  // gameStart reads this value back and creates the player with it.
  store->setIntegerForKey("udid", osuserid.asInt());
  store->setStringForKey("guid", guid.asString());
  store->flush();
  // Counted before the request, so that its reply goes to getAddressData.
  ++m_acceptedLogins;
  newNetwork()->httpRequest(this, kServerPath);
}

void GameLogo::getAddressData(const std::string& body) {
  Json::Value reply;
  if (!parseObject(body, &reply)) {
    stage::log("the user system's address reply is no JSON object (%zu bytes)", body.size());
    offerRetry();
    return;
  }
  const Json::Value& error = reply["error"];
  // An error text ends the login with a dialog, whatever address comes with it. An empty text or
  // another type does not count as an error.
  if (error.isString() && !error.asString().empty()) {
    newNetwork()->showDialog(error.asString());
    return;
  }
  const Json::Value& ip = reply["ip"];
  // 0 stands for every kind of unusable port and is tested together with the ip.
  const int port = portOf(reply["port"]);
  if (!ip.isString() || !isDottedIpv4(ip.asString()) || port == 0) {
    stage::log("the user system's address reply has no dotted IPv4 ip or no port from 1 to 65535");
    offerRetry();
    return;
  }
  gameStart(ip.asString(), port);
}

// ---- the game server

void GameLogo::gameStart(const std::string& ip, int port) {
  // The button exists only after the first run, so it also marks that the connection was started.
  // A second address is ignored.
  if (m_startButton) {
    stage::log("gameStart: the game server is already known");
    return;
  }
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setStringForKey("ip", ip);
  store->setStringForKey("duan", std::to_string(port));
  store->flush();
  const int udid = store->getIntegerForKey("udid");

  // From here on update and the reply callbacks are active.
  m_gameManager = GameManager::getInstance();
  m_gameManager->contentserver();
  ManagerHelper::getInstance()->startOrOffConnect(true);
  scheduleUpdate();
  m_gameManager->m_deviceUserId = udid;
  if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->CreatePlayer(udid);

  stage::Sprite* background = stage::Sprite::create("loginProgressBG.png");
  background->setPosition(320, 60);
  addChild(background);

  m_startButton =
      stage::MenuItemImage::create("loginbuttonNarmal.png", "loginbuttonClick.png", "loginbuttonDisable.png",
                                   this, STAGE_SEL_NOTIFY(GameLogo::startGameClicked));
  m_startButton->setName(kStartButtonName);
  // Stays disabled until enableStart, so the player cannot go on before the data is there.
  m_startButton->setEnabled(false);
  stage::Menu* startMenu = stage::Menu::create({m_startButton.get()});
  startMenu->setPosition(320, 125);
  addChild(startMenu);

  m_progressBar = stage::ProgressTimer::create(stage::Sprite::create("loginProgress.png"));
  m_progressBar->setName(kProgressBarName);
  m_progressBar->setType(stage::ProgressTimerType::Bar);
  // With the midpoint at the left edge and change along x only, the bar grows from left to right
  // at full height.
  m_progressBar->setMidpoint(stage::Point(0, 0.5f));
  m_progressBar->setBarChangeRate(stage::Point(1, 0));
  m_progressBar->setPosition(320, 60);
  addChild(m_progressBar.get(), 99);

  m_progressLabel = stage::LabelTTF::create("0%", "Arial", 30);
  m_progressLabel->setName(kProgressLabelName);
  m_progressLabel->setPosition(580, 60);
  addChild(m_progressLabel.get(), 100);
  setProgress(0);
}

void GameLogo::setProgress(int percent) {
  m_progress = percent;
  if (m_progressBar) m_progressBar->setPercentage(static_cast<float>(percent));
  if (m_progressLabel) m_progressLabel->setString(std::to_string(percent) + "%");
}

// Called at the three ends of the login: no player yet, a player still in the course, and all
// lists received.
void GameLogo::enableStart(int nextScreen) {
  setProgress(100);
  m_nextScreen = nextScreen;
  if (m_startButton) m_startButton->setEnabled(true);
}

void GameLogo::CreatePlayerCallBack(const GH::CreatePlayer_res& reply) {
  if (m_gameManager == nullptr) return;
  // Any answer but 1 leads to the first-time course, and no login request is sent.
  if (reply.ret() != 1) {
    m_gameManager->m_playerExisted = 0;
    enableStart(kCourse);
    return;
  }
  setProgress(20);
  m_gameManager->m_playerExisted = 1;
  // The login request below sends this uid.
  m_gameManager->m_playerInfo.uid = reply.uid();
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setStringForKey("id", "rk7731p");
  store->flush();
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->login(m_gameManager->m_playerInfo.uid);
}

void GameLogo::GetConnectCallBack(const GH::Connection_res& reply) {
  if (m_gameManager == nullptr) return;
  // The chain ends here and the button stays disabled.
  if (reply.ret() < 0) {
    stage::log("Connection_res: ret %d, the login stops", reply.ret());
    return;
  }
  playInfo& player = m_gameManager->m_playerInfo;
  player.uid = reply.uid();
  player.name = reply.name();
  player.signature = reply.signature();  // absent: the empty text
  player.level = reply.level();
  player.bagMaxSize = reply.bagmaxsize();
  player.bagUsedSize = reply.bagusedsize();
  player.currentHp = reply.currenthp();
  player.totalHp = reply.totalhp();
  player.currentExp = reply.currentexp();
  player.totalExp = reply.totalexp();
  player.currentStrength = reply.currentstrength();
  player.totalStrength = reply.totalstrength();
  player.goldNum = reply.goldnum();
  player.moneyNum = reply.moneynum();
  player.currentSP = reply.currentsp();
  player.currentTotalSp = reply.currenttotalsp();
  player.playerCost = reply.playercost();
  player.mainCardId = reply.maincardid();  // absent: 0
  // The head picture comes from the template of the main card; when the tables lack it, the
  // earlier name stays.
  if (CardsProperties* main = m_gameManager->getCardProperty(player.mainCardId))
    player.headIcon = main->image_head;
  player.maxFriendNum = reply.maxfriendnum();
  player.friendship = reply.friendship();
  player.fightCapacity = reply.fightcapacity();
  player.accumulateDays = reply.accumulatedays();
  player.loginaward_friendship = reply.loginaward_friendship();
  player.loginaward_money = reply.loginaward_money();
  player.loginaward_dragon_stone = reply.loginaward_dragon_stone();
  player.loginaward_ret = reply.loginaward_ret();

  m_gameManager->m_courseFlag = reply.createplayer();
  // These two marks are only cleared here: a reply that does not clear them leaves them as they
  // were.
  if (reply.loginaward_ret() == 0) m_gameManager->m_loginAwardPending = 0;
  if (reply.accumulatedays() < 1) m_gameManager->m_dailyGiftPending = 0;

  sdk::GameAnalytics::setAccount(sdk::GameAnalytics::getDeviceId(), 0);
  KxParams* params = KxParams::getInstance();
  // The role is submitted after its parameters are filled in. Numbers are passed as texts.
  params->setString("playerId", std::to_string(player.uid));
  params->setString("playerName", player.name);
  params->setString("playerLevel", std::to_string(player.level));
  params->setString("serverId", "1");
  params->setString("serverName", "Sable Court");
  PluginChannel::getInstance()->submitLoginGameRole();
  stage::log("@debug: player %d level %d gold %d stones %d stamina %d/%d sp %d/%d course %d", player.uid,
             player.level, player.goldNum, player.moneyNum, player.currentStrength, player.totalStrength,
             player.currentSP, player.currentTotalSp, m_gameManager->m_courseFlag);

  // In course mode the bag, team and SP requests are skipped and the button is unlocked at once.
  if (!m_gameManager->isCourseMode()) {
    setProgress(40);
    if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->getCardsBag(player.uid);
  } else {
    enableStart(kCourseHome);
  }
}

void GameLogo::GetBagInfoCallBack(const GH::GetCardsBagInfo_res& reply) {
  if (m_gameManager == nullptr) return;
  if (reply.ret() < 0) {
    stage::log("get CardBag Failed");
    return;
  }
  GameManager* gm = m_gameManager;
  // The old cards go first, so that a second login does not mix two bags or take the new cards for
  // repeats.
  m_gameManager->emptyCardLists();
  for (const auto& data : readUpTo(reply.carddata(), kMaxBagCards, "bag cards")) {
    // The first entry with an index wins. A second one would replace the card in the table while
    // the list kept both.
    if (gm->m_bagCardTable.contains(data.cardindex())) {
      stage::log("the bag reply repeats bag index %d: skipped", data.cardindex());
      continue;
    }
    auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
    cell->cardId = data.id();
    cell->level = data.lv();
    cell->cardIndex = data.cardindex();
    cell->bagIndex = data.cardindex();
    cell->exp = data.exp();
    cell->skillLevel = data.skill_lv();
    // In no team until GetTeamInfoCallBack gives the card a place.
    cell->teamPosition = -1;
    stage::RefPtr<GameCard> card = ClassFactory::produceCard(cell.get());
    // Tested before anything is stored, so a skipped entry leaves no cell without a card behind.
    if (!card || card->getCardProperty() == nullptr) {
      stage::log("the bag reply names card template %d, which the tables lack: bag index %d skipped",
                 data.id(), data.cardindex());
      continue;
    }
    stage::log("card id = %d", cell->bagIndex);
    gm->m_bagCellTable.set(cell->bagIndex, cell.get());
    const CardsProperties& t = *card->getCardProperty();
    // Kinds 1 to 4 are counted as material, but only kind 1 goes into a list. The list is chosen
    // by quality plus ten times breed: quality 3 and breed 2 give 23. Where there is no such list,
    // the card is only counted.
    if (t.isMaterial >= 1 && t.isMaterial <= 4) {
      ++gm->m_playerInfo.materialCardNum;
      if (t.isMaterial == 1) {
        if (stage::RefVector<GameCard>* list = gm->evolutionMaterials(t.quality_id + t.breed * 10))
          list->pushBack(card.get());
      }
    }
    gm->m_bagCardList.pushBack(card.get());
    gm->m_bagCardTable.set(cell->bagIndex, card.get());
  }
  stage::log("received card num  = %d", static_cast<int>(gm->m_bagCardList.size()));
  setProgress(60);
  // The team reply names cards by bag index, so it is asked for only when the card table is full.
  if (MessageCenter* centre = gm->getMessageCenter()) centre->getTeamBag(gm->m_playerInfo.uid);
}

void GameLogo::GetTeamInfoCallBack(const GH::GetTeamCard_res& reply) {
  if (m_gameManager == nullptr) return;
  if (reply.ret() < 0) {
    stage::log("getTeamBag Failed~~~");
    return;
  }
  GameManager* gm = m_gameManager;
  // Members of the old team lose place and badge first; otherwise a card that has left the team
  // would keep both.
  for (GameCard* member : gm->m_teamList) {
    member->setTeamPosition(-1);
    member->removeTeamBadge();
    if (CardBagCell* cell = member->getCardBagCell()) cell->teamPosition = -1;
  }
  gm->m_teamList.clear();
  for (int bagIndex : readUpTo(reply.teambagindex(), kMaxTeamCards, "team cards")) {
    GameCard* card = gm->m_bagCardTable.get(bagIndex);
    if (card == nullptr) {
      stage::log("the team reply names bag index %d, which the bag lacks: skipped", bagIndex);
      continue;
    }
    if (gm->m_teamList.contains(card)) {
      stage::log("the team reply repeats bag index %d: skipped", bagIndex);
      continue;
    }
    // The place is the number of members taken so far, so skipped entries leave no gap. With the
    // indices 7, 99 and 4, where the bag lacks 99, card 7 gets place 0 and card 4 place 1.
    const int position = static_cast<int>(gm->m_teamList.size());
    // The place is kept in the cell and in the card, and both have to agree.
    if (CardBagCell* cell = card->getCardBagCell()) cell->teamPosition = position;
    card->addTeamBadge();
    card->setTeamPosition(position);
    gm->m_teamList.pushBack(card);
    stage::log("team bag  = %d", bagIndex);
  }
  setProgress(80);
  if (MessageCenter* centre = gm->getMessageCenter()) centre->getSpSkill(gm->m_playerInfo.uid);
}

void GameLogo::getSpSkillCallBack(const GH::getSpSkill_res& reply) {
  if (m_gameManager == nullptr) return;
  stage::log("sp skills received: %d", reply.skill_size());
  if (reply.ret() < 0) return;
  GameManager* gm = m_gameManager;
  gm->m_ownSpSlots.clear();
  for (const auto& slot : readUpTo(reply.skill(), kMaxSpSlots, "SP-skill slots")) {
    // An empty slot is kept as a record with id -1, so that the slots after it keep their places.
    if (slot.skillid() == -1) {
      auto empty = stage::RefPtr<SpSkill>::adopt(new SpSkill());
      empty->id = -1;
      gm->m_ownSpSlots.pushBack(empty.get());
      continue;
    }
    SpSkill* skill = gm->m_spSkillTable.get(slot.skillid());
    if (skill == nullptr) {
      stage::log("the SP reply names SP skill %d, which the tables lack: skipped", slot.skillid());
      continue;
    }
    // The slot refers to the record in the skill table and is no copy, so a change to it shows in
    // both.
    gm->m_ownSpSlots.pushBack(skill);
  }
  // The last reply of the chain: the button now leads to the home.
  enableStart(kHome);
}

// ---- the start button

void GameLogo::startGameClicked(stage::Ref*) {
  playButtonSound();
  switch (m_nextScreen) {
    case kCourse: {
      stage::Node* course = ScreenLinks::makeCourse();
      // Tested before the layer is hidden, so that without a course the start screen stays and can
      // be tapped again.
      if (course == nullptr) {
        stage::log("the first-time course cannot be opened: no course screen is registered");
        return;
      }
      // The course is added beside this layer in the same scene, so this layer is hidden and not
      // removed.
      setVisible(false);
      if (stage::Node* parent = getParent()) parent->addChild(course);
      break;
    }
    case kCourseHome:
      ScreenLinks::openScene(ScreenLinks::kCourseHomeScene);
      break;
    // kHome and any other value lead to the home.
    default:
      ScreenLinks::openScene(ScreenLinks::kHomeScene);
      break;
  }
}
