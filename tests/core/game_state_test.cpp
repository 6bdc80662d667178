// The game state: its defaults and tables, the bag operations and the shared views.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/FriendLinks.h"
#include "core/NewWorkConnection.h"
#include "core/TipsLabel.h"
#include "core_state_fixture.h"
#include "engine/Probe.h"
#include "engine/Scene.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace coretest {
namespace {

using stage::RefPtr;
using stage::RefVector;

// The three bag containers hold the same cards, each under its cell's bag index.
void expectBagConsistent(GameManager* gm) {
  ASSERT_EQ(gm->m_bagCardTable.size(), gm->m_bagCardList.size());
  for (GameCard* card : gm->m_bagCardList) {
    const int key = card->getCardBagCell()->bagIndex;
    EXPECT_EQ(gm->m_bagCardTable.get(key), card) << key;
    EXPECT_EQ(gm->m_bagCellTable.get(key), card->getCardBagCell()) << key;
  }
}

// Whether any list of the game state (or the grid) still holds the card or its cell node.
std::vector<std::string> holdersOf(GameManager* gm, GameCard* card, stage::Node* gridCell,
                                   RecordingGrid* grid) {
  std::vector<std::string> found;
  if (gm->m_bagCardList.contains(card)) found.push_back("bag card list");
  for (const auto& entry : gm->m_bagCardTable)
    if (entry.second.get() == card) found.push_back("bag card table");
  if (gm->m_teamList.contains(card)) found.push_back("team list");
  if (gm->m_selectionList.contains(card)) found.push_back("selection list");
  if (gm->m_currentCardList.contains(card)) found.push_back("current-card list");
  if (gm->m_materialBackupList.contains(card)) found.push_back("material backup list");
  for (const auto& [key, list] : gm->m_evolutionMaterialTable)
    if (list.contains(card)) found.push_back("evolution list " + std::to_string(key));
  if (gridCell != nullptr && gm->m_darkenedCellList.contains(gridCell)) found.push_back("darkened-cell list");
  if (gridCell != nullptr && grid->cells.contains(gridCell)) found.push_back("grid");
  if (card->getCardNode()->getParent() != nullptr) found.push_back("card node parent");
  if (card->getCardNode()->getUserData() != nullptr) found.push_back("card node user data");
  return found;
}

TEST_F(GameStateTest, StartsWithItsDefaultsAndLoadedTables) {
  EXPECT_EQ(gm->m_viewType, 0);
  EXPECT_EQ(gm->m_screenCode, -1);
  EXPECT_EQ(gm->m_roomType, 1);
  EXPECT_EQ(gm->m_sortKey, 1);
  EXPECT_EQ(gm->m_keepSelectionFlag, -1);
  EXPECT_EQ(gm->m_missionStar, 1);
  EXPECT_EQ(gm->m_chatPartnerId, 1);
  EXPECT_EQ(gm->m_battleMode, 0);
  EXPECT_EQ(gm->m_courseFlag, 0);
  EXPECT_EQ(gm->m_loginAwardPending, 1);
  EXPECT_EQ(gm->m_dailyGiftPending, 1);
  for (int notSet : {gm->m_replacedTeamSlot, gm->m_selectedMissionId, gm->m_playerExisted, gm->m_deviceUserId,
                     gm->m_revivesUsed})
    EXPECT_EQ(notSet, -1);
  EXPECT_EQ(gm->m_playerInfo.uid, -1);
  EXPECT_EQ(gm->m_playerInfo.mainCardId, 26);

  std::set<int> keys;
  for (const auto& entry : gm->m_evolutionMaterialTable) keys.insert(entry.first);
  std::set<int> expected;
  for (int breed = 0; breed <= 3; ++breed)
    for (int quality = 0; quality <= 6; ++quality) expected.insert(quality + breed * 10);
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(gm->evolutionMaterials(7), nullptr);

  ASSERT_NE(gm->getCardProperty(26), nullptr);
  EXPECT_EQ(gm->getCardProperty(26)->image_head, "head_card_500.png");
  EXPECT_EQ(gm->getCardProperty(424242), nullptr);
  EXPECT_EQ(gm->getSkillProperty(424242), nullptr);
  EXPECT_EQ(gm->getQualityProperty(6)->max_level, 60);
  EXPECT_EQ(gm->getCardEvoleConfig().size(), 7u);
  EXPECT_FALSE(gm->m_textTable->evolutionCard.empty());

  gm->m_playerInfo.uid = 77;
  gm->m_roomType = 3;
  gm->m_viewType = 12;
  EXPECT_EQ(MessageCenter::gameState(), gm);
  EXPECT_EQ(MessageCenter::friendRoute(), gm);
  const GameStateLink& link = *gm;
  EXPECT_EQ(link.playerUserId(), 77);
  EXPECT_EQ(link.roomType(), 3);
  EXPECT_EQ(link.viewType(), 12);
  gm->m_playerInfo.uid = -1;
  gm->m_roomType = 1;
  gm->m_viewType = 0;
}

// Adding and destroying cards of every material kind over several qualities and elements: the bag
// containers, the material count and the evolution lists stay consistent, and a destroyed card is let
// go of by every list, by the grid and by its node.
TEST_F(GameStateTest, AddedAndDestroyedCardsKeepEveryListConsistent) {
  struct Case {
    int isMaterial, quality, breed;
    int materials;     // material-card count added
    int evolutionKey;  // the list the card joins; -1 none
  };
  const Case cases[] = {
      {0, 2, 0, 0, -1}, {1, 0, 0, 1, 0},  {1, 6, 2, 1, 26}, {1, 4, 3, 1, 34},
      {1, 2, 5, 1, -1},  // an element without a list: nothing joins, nothing breaks on the way out
      {2, 0, 1, 1, -1}, {3, 3, 1, 1, -1}, {4, 5, 2, 1, -1}, {5, 1, 0, 0, -1},
  };
  RecordingGrid* recording = grid();
  ASSERT_NE(recording, nullptr);

  // A team card that stays, so that the team's slots can be checked after the others come and go.
  RefPtr<GameCard> leader = makeCard(addTemplate(2, 0, 0)->id, 1);
  gm->cardsAdd(leader.get());
  gm->m_teamList.pushBack(leader.get());
  leader->getCardBagCell()->teamPosition = 0;

  int bagIndex = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE("isMaterial " + std::to_string(c.isMaterial) + ", quality " + std::to_string(c.quality) +
                 ", breed " + std::to_string(c.breed));
    recording->journal.clear();
    const int materialsBefore = gm->m_playerInfo.materialCardNum;
    RefPtr<GameCard> card = makeCard(addTemplate(c.quality, c.breed, c.isMaterial)->id, ++bagIndex);
    ASSERT_TRUE(card);
    gm->cardsAdd(card.get());
    gm->cardsAdd(card.get());  // the same card twice is one card

    expectBagConsistent(gm);
    EXPECT_EQ(gm->m_bagCardList.back(), card.get());
    EXPECT_EQ(gm->m_playerInfo.materialCardNum - materialsBefore, c.materials);
    for (const auto& [key, list] : gm->m_evolutionMaterialTable)
      EXPECT_EQ(list.contains(card.get()), key == c.evolutionKey) << "list " << key;
    EXPECT_EQ(recording->journal, std::vector<std::string>{"create " + std::to_string(bagIndex)});
    stage::Node* cell = card->getGridCell();
    ASSERT_NE(cell, nullptr);

    // The card screens and the team pick it up.
    gm->m_teamList.pushBack(card.get());
    card->getCardBagCell()->teamPosition = 1;
    gm->m_selectionList.pushBack(card.get());
    gm->m_currentCardList.pushBack(card.get());
    gm->m_materialBackupList.pushBack(card.get());
    gm->m_darkenedCellList.pushBack(cell);

    stage::LogCapture log;
    gm->destoryCards(card.get());
    EXPECT_EQ(holdersOf(gm, card.get(), cell, recording), std::vector<std::string>{});
    EXPECT_EQ(recording->journal.back(), "remove");
    expectBagConsistent(gm);
    // The cell stays in the cell table under its old key, marked destroyed.
    ASSERT_EQ(gm->m_bagCellTable.get(bagIndex), card->getCardBagCell());
    EXPECT_EQ(card->getCardBagCell()->bagIndex, -1);
    EXPECT_FALSE(gm->m_bagCardTable.contains(bagIndex));
    EXPECT_EQ(gm->m_playerInfo.materialCardNum - materialsBefore, c.materials);  // not lowered
    EXPECT_EQ(gm->m_teamList.size(), 1u);
    EXPECT_EQ(gm->m_teamList.at(0), leader.get());

    card.reset();
    stage::AutoreleasePool::current().drain();
    EXPECT_TRUE(log.contains("GameCard  delete  ******** "));  // nothing kept it
  }
  EXPECT_EQ(gm->m_bagCardList.size(), 1u);
}

TEST_F(GameStateTest, DestroyingATeamCardMovesTheLaterSlotsUp) {
  grid();
  const int id = addTemplate(1, 1, 0)->id;
  RefVector<GameCard> team;
  for (int slot = 0; slot < 3; ++slot) {
    RefPtr<GameCard> card = makeCard(id, 10 + slot);
    gm->cardsAdd(card.get());
    card->getCardBagCell()->teamPosition = slot;
    card->setTeamPosition(slot);
    gm->m_teamList.pushBack(card.get());
    team.pushBack(card.get());
  }
  stage::LogCapture log;
  gm->destoryCards(team.at(1));
  ASSERT_EQ(gm->m_teamList.size(), 2u);
  EXPECT_EQ(gm->m_teamList.at(1), team.at(2));
  EXPECT_EQ(team.at(2)->getCardBagCell()->teamPosition, 1);
  EXPECT_EQ(team.at(2)->getTeamPosition(), 1);
}

// A list of cards, here the game state's own selection list, is destroyed first to last and ends empty.
TEST_F(GameStateTest, DestroyingAListEmptiesIt) {
  grid();
  const int id = addTemplate(0, 0, 2)->id;
  for (int i = 0; i < 4; ++i) {
    RefPtr<GameCard> card = makeCard(id, 200 + i);
    gm->cardsAdd(card.get());
    gm->m_selectionList.pushBack(card.get());
  }
  stage::LogCapture log;
  gm->destoryCards(gm->m_selectionList);
  EXPECT_TRUE(gm->m_selectionList.empty());
  EXPECT_TRUE(gm->m_bagCardList.empty());
  EXPECT_TRUE(gm->m_bagCardTable.empty());
  stage::AutoreleasePool::current().drain();
  EXPECT_EQ(log.count("GameCard  delete"), 4u);
}

// After an evolution the fresh card takes the old card's place: the same team slot with the badge
// decided from that slot, the bag tables under the new bag index, the current card; the old card and
// its cell go once.
TEST_F(GameStateTest, RefreshedCardTakesTheOldCardsPlace) {
  struct Case {
    int oldTeamSlot;  // -1: not in the team
    int newBagIndex;  // the bag index the server gave the evolved card
  };
  const Case cases[] = {{1, 700}, {0, 303}, {-1, 701}, {2, 702}};
  RecordingGrid* recording = grid();
  const int before = addTemplate(2, 1, 0, 90999)->id;
  const int after = addTemplate(3, 1, 0)->id;

  for (const Case& c : cases) {
    SCOPED_TRACE("team slot " + std::to_string(c.oldTeamSlot) + ", new bag index " +
                 std::to_string(c.newBagIndex));
    RefVector<GameCard> team;
    for (int slot = 0; slot < 3; ++slot) {
      RefPtr<GameCard> card = makeCard(before, 300 + slot, 40);
      gm->cardsAdd(card.get());
      card->getCardBagCell()->teamPosition = slot;
      card->setTeamPosition(slot);
      card->addTeamBadge();
      gm->m_teamList.pushBack(card.get());
      team.pushBack(card.get());
    }
    RefPtr<GameCard> old = makeCard(before, 303, 40);
    gm->cardsAdd(old.get());
    if (c.oldTeamSlot >= 0) {
      // The old card stands in that slot instead of the card made for it.
      GameCard* replaced = team.at(static_cast<size_t>(c.oldTeamSlot));
      gm->m_teamList.replace(static_cast<size_t>(c.oldTeamSlot), old.get());
      replaced->getCardBagCell()->teamPosition = -1;
      old->getCardBagCell()->teamPosition = c.oldTeamSlot;
    }
    gm->m_selectionList.pushBack(old.get());
    gm->m_currentCardList.pushBack(old.get());
    stage::Node* oldCell = old->getGridCell();

    // The evolution screen's target card: the evolved template, the server's new bag index.
    RefPtr<GameCard> target = makeCard(after, c.newBagIndex, 1);
    RefPtr<CardBagCell> oldBagCell = old->getCardBagCell();
    recording->journal.clear();
    stage::LogCapture log;
    gm->gameCardRefreshed(target.get(), old.get());

    ASSERT_EQ(gm->m_currentCardList.size(), 1u);
    GameCard* fresh = gm->m_currentCardList.front();
    ASSERT_NE(fresh, target.get());
    EXPECT_EQ(fresh->getCardProperty()->id, after);
    EXPECT_EQ(fresh->getCardBagCell()->bagIndex, c.newBagIndex);
    EXPECT_EQ(gm->m_bagCardList.back(), fresh);
    expectBagConsistent(gm);
    EXPECT_EQ(gm->m_bagCardList.size(), 4u);
    if (c.newBagIndex != 303) {
      EXPECT_FALSE(gm->m_bagCellTable.contains(303));
    }
    EXPECT_EQ(oldBagCell->bagIndex, -1);

    ASSERT_EQ(gm->m_teamList.size(), 3u);
    if (c.oldTeamSlot >= 0) {
      EXPECT_EQ(gm->m_teamList.at(static_cast<size_t>(c.oldTeamSlot)), fresh);
      EXPECT_EQ(fresh->getTeamPosition(), c.oldTeamSlot);
      EXPECT_EQ(fresh->getCardBagCell()->teamPosition, c.oldTeamSlot);
      ASSERT_NE(fresh->getTeamBadge(), nullptr);
      EXPECT_EQ(fresh->getTeamBadge()->getParent(), fresh->getPicture());
      EXPECT_EQ(fresh->getTeamBadge()->getPosition(), stage::Point(72, 108));
      EXPECT_FLOAT_EQ(fresh->getTeamBadge()->getScale(), 0.6f);
    } else {
      EXPECT_FALSE(gm->m_teamList.contains(fresh));
      EXPECT_EQ(fresh->getTeamBadge(), nullptr);
      EXPECT_EQ(fresh->getTeamPosition(), -1);
    }
    EXPECT_EQ(holdersOf(gm, old.get(), oldCell, recording), std::vector<std::string>{});
    EXPECT_EQ(recording->journal,
              (std::vector<std::string>{"remove", "create " + std::to_string(c.newBagIndex)}));
    EXPECT_EQ(fresh->getGridCell(), recording->cells.back());

    old.reset();
    oldBagCell.reset();
    stage::AutoreleasePool::current().drain();
    EXPECT_EQ(log.count("GameCard  delete"), 1u);  // the old card, once
    clearBag();
  }
}

// A newer server may name a template the tables lack: no card is made, nothing in the bag changes.
TEST_F(GameStateTest, UnknownTemplatesAreSkipped) {
  grid();
  stage::LogCapture log;
  EXPECT_EQ(ClassFactory::produceCard(makeCell(424242, 5).get()), nullptr);
  EXPECT_EQ(ClassFactory::produceCard(makeCell(-1, 5).get()), nullptr);
  EXPECT_TRUE(log.contains("no card template 424242"));
  gm->cardsAdd(nullptr);
  EXPECT_TRUE(gm->m_bagCardList.empty());

  RefPtr<GameCard> old = makeCard(addTemplate(1, 0, 0)->id, 9);
  gm->cardsAdd(old.get());
  RefPtr<GameCard> target = makeCard(addTemplate(2, 0, 0)->id, 10);
  target->getCardBagCell()->cardId = 424242;
  gm->gameCardRefreshed(target.get(), old.get());
  EXPECT_EQ(gm->m_bagCardTable.get(9), old.get());
  EXPECT_EQ(gm->m_bagCardList.size(), 1u);
}

TEST_F(GameStateTest, SharedViewMakersHandOutOneViewAndDetachIt) {
  stage::LogCapture quiet;
  stage::Scene* scene = runScene();
  const std::vector<std::function<stage::Layer*()>> makers = {
      [this] { return gm->getPlayerInfoInit(); },
      [this] { return gm->getCardBagInit(); },
      [this] { return gm->getCardInfoInit(); },
  };
  for (const auto& make : makers) {
    stage::Layer* view = make();
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    EXPECT_EQ(make(), view);
    EXPECT_EQ(view->getParent(), nullptr);
  }
  stage::LayerColor* cover = gm->getBalckLayerInit();
  EXPECT_EQ(cover->getOpacity(), 128);
  EXPECT_EQ(cover->getColor(), stage::Color3B(0, 0, 0));
  EXPECT_EQ(gm->getBalckLayerInit(), gm->getBlackLayerView());
  NewWorkConnection* overlay = gm->getConnectWaitingViewInit();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(gm->getConnectWaitingViewInit(), overlay);
  // Without a registered screen the frame's root is a plain layer (its named nodes bind to nothing).
  EXPECT_STREQ(gm->getPlayerInfoView()->kind(), "Layer");
  EXPECT_NE(stage::inspect::findByName(gm->getPlayerInfoView(), "menuMain"), nullptr);
  // The card bag comes from the registered loader.
  EXPECT_NE(dynamic_cast<TestBagView*>(gm->getCardBagView()), nullptr);
}

TEST_F(GameStateTest, HintsGoWhereThereIsALayer) {
  // No layer, no current view, no scene: the hint is dropped.
  {
    stage::LogCapture log;
    gm->addhint("nowhere", nullptr, 0);
    EXPECT_TRUE(log.contains("hint dropped"));
  }
  stage::Scene* scene = runScene();
  gm->addhint("on the scene", nullptr, 0);
  auto* hint = dynamic_cast<TipsLabel*>(scene->getChildren().back());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getZOrder(), 2000);
  EXPECT_EQ(hint->getTipsPosition(), stage::Point(320, 768));  // 640 x 960: (640 / 2, 960 / 5 x 4)
  EXPECT_EQ(hint->getDuration(), 2);

  stage::Layer* view = stage::Layer::create();
  scene->addChild(view);
  gm->setCurrentView(view);
  gm->addhint("on the current view", nullptr, 1);
  ASSERT_EQ(view->getChildrenCount(), 1u);

  stage::Layer* layer = stage::Layer::create();
  scene->addChild(layer);
  gm->addhint("mode 1", layer, 1);
  gm->addhint("another mode", layer, 0);
  ASSERT_EQ(layer->getChildrenCount(), 2u);
  EXPECT_EQ(static_cast<TipsLabel*>(layer->getChildren().at(0))->getTipsPosition(), stage::Point(320, 750));
  EXPECT_EQ(static_cast<TipsLabel*>(layer->getChildren().at(1))->getTipsPosition(), stage::Point(0, 400));
}

// The friend traffic that MessageCenter routes goes to the current view when that view takes it: the
// home's list to a home, the friends screen's lists and notices to a friends screen, chat notices to a
// chat.
class FriendScreen : public stage::Layer,
                     public FriendTrafficRoute,
                     public FriendsScreenLink,
                     public ChatLink {
 public:
  void friendListForFriendsScreen(const GH::GetFriendBag_res&) override { lines.push_back("not routed"); }
  void friendListForHome(const GH::GetFriendBag_res&) override { lines.push_back("home"); }
  void friendMessageForFriendList(int) override { lines.push_back("not routed"); }
  void friendMessageForChat(int) override { lines.push_back("not routed"); }
  void friendListArrived(const GH::GetFriendBag_res& reply) override {
    lines.push_back("friends " + std::to_string(reply.requesttype()));
  }
  void friendMessageArrived(int id) override { lines.push_back("list " + std::to_string(id)); }
  void hasMessageComeIn(int id) override { lines.push_back("chat " + std::to_string(id)); }
  std::vector<std::string> lines;
};

TEST_F(GameStateTest, FriendTrafficGoesToTheCurrentViewThatTakesIt) {
  GH::GetFriendBag_res reply;
  reply.set_requesttype(2);
  FriendTrafficRoute& route = *gm;
  route.friendListForFriendsScreen(reply);  // no current view: nowhere
  gm->setCurrentView(stage::Layer::create());
  route.friendMessageForChat(4);  // a view that does not take it: nowhere

  RefPtr<FriendScreen> screen = RefPtr<FriendScreen>::adopt(new FriendScreen());
  gm->setCurrentView(screen.get());
  gm->m_screenCode = 0;  // the home's list goes to the view only while the home is on stage
  route.friendListForFriendsScreen(reply);
  route.friendListForHome(reply);
  route.friendMessageForFriendList(5);
  route.friendMessageForChat(6);
  EXPECT_EQ(screen->lines, (std::vector<std::string>{"friends 2", "home", "list 5", "chat 6"}));
}

// The course's guide layer and the home screen are reached through what their subsystems register.
class TestGuide : public stage::Layer, public GuideLayerLink {
 public:
  static TestGuide* create() { return stage::autoreleased(new TestGuide()); }
  void initData(int step) override { lines.push_back("step " + std::to_string(step)); }
  void setContentPosition(const stage::Point& p) override {
    lines.push_back(std::string("at ") + (getParent() != nullptr ? "added " : "alone ") +
                    std::to_string(int(p.x)));
  }
  void beginGuide() override { lines.push_back("begin"); }
  std::vector<std::string> lines;
};

TEST_F(GameStateTest, GuideLayerAndHomeSceneComeFromTheirRegisteredMakers) {
  stage::Scene* scene = runScene();
  {
    stage::LogCapture log;
    gm->addGuideLayer(scene, stage::Point(10, 20), 5);
    EXPECT_EQ(gm->getGuideLayer(), nullptr);
    EXPECT_TRUE(log.contains("guide step 5 is not shown"));
    EXPECT_FALSE(ScreenLinks::openScene(ScreenLinks::kHomeScene));
  }
  ScreenLinks::setGuideLayerMaker([] { return TestGuide::create(); });
  gm->addGuideLayer(scene, stage::Point(10, 20), 5);
  auto* guide = dynamic_cast<TestGuide*>(gm->getGuideLayer());
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getParent(), scene);
  EXPECT_EQ(guide->getZOrder(), 999);
  EXPECT_EQ(guide->lines, (std::vector<std::string>{"step 5", "at added 10"}));
  gm->removeGuideLayer();
  EXPECT_EQ(guide->getParent(), nullptr);
  EXPECT_EQ(gm->getGuideLayer(), guide);  // still kept

  gm->addGuideHand(scene, stage::Point(100, 200), 1);
  stage::Sprite* hand = gm->getGuideHand();
  ASSERT_NE(hand, nullptr);
  gm->addGuideHand(scene, stage::Point(0, 0), 0);  // one hand at a time
  EXPECT_EQ(gm->getGuideHand(), hand);
  EXPECT_FLOAT_EQ(hand->getScale(), 0.8f);
  EXPECT_EQ(hand->getZOrder(), 100);
  gm->setGuideHand(stage::Point(5, 6));
  EXPECT_EQ(hand->getPosition(), stage::Point(5, 6));
  gm->removeGuideHand();
  EXPECT_EQ(gm->getGuideHand(), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);

  int opened = 0;
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, [&opened] { ++opened; });
  EXPECT_TRUE(ScreenLinks::openScene(ScreenLinks::kHomeScene));
  EXPECT_EQ(opened, 1);
  ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, nullptr);
  ScreenLinks::setGuideLayerMaker(nullptr);
}

TEST_F(GameStateTest, EnteringAGuideLayerBeginsTheCurrentOne) {
  stage::Scene* scene = runScene();
  ScreenLinks::setGuideLayerMaker([] { return TestGuide::create(); });
  gm->enterGuideLayer(scene, stage::Point(10, 20), 6);
  auto* guide = dynamic_cast<TestGuide*>(gm->getGuideLayer());
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getParent(), scene);
  EXPECT_EQ(guide->lines, (std::vector<std::string>{"step 6", "at added 10", "begin"}));

  // No new layer: the one kept from before begins again.
  ScreenLinks::setGuideLayerMaker(nullptr);
  {
    stage::LogCapture log;
    gm->enterGuideLayer(scene, stage::Point(10, 20), 7);
    EXPECT_TRUE(log.contains("guide step 7 is not shown"));
  }
  EXPECT_EQ(gm->getGuideLayer(), guide);
  EXPECT_EQ(guide->lines, (std::vector<std::string>{"step 6", "at added 10", "begin", "begin"}));
  gm->removeGuideLayer();
}

}  // namespace
}  // namespace coretest
