// The card draw and its reveal over the shipped resources: the five ways to draw, the replies, the
// result's cards, touches and OK.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "card_work_fixture.h"
#include "cards/CardLottery.h"
#include "cards/CardLotteryContent.h"
#include "cards/CardLotteryResult.h"
#include "cards/LotteryRules.h"
#include "engine/SceneValidator.h"
#include "home/PlayerInforScreen.h"
#include "proto/Glimmerhold.pb.h"

namespace cardtest {
namespace {

// Fixture for the draw screen. A case opens the draw scene, taps a button, delivers a reply built
// by hand with drawn(), then reads the player record in gm, the requests sent and the scene that
// is up. Charges, bag and result are driven by the reply, so a case that delivers none sees only
// the request and the waiting overlay.
class LotteryTest : public CardWorkTest {
 protected:
  // Loops over tables call this again inside a test, so that each row starts from the same record.
  // The base goes first because the values below must win. 5000 points and 6000 stones cover the
  // dearest draws, 1000 points and 2880 stones.
  void resetState() override {
    CardWorkTest::resetState();
    // With 1 here OK on the result returns to the draw screen; the value -1 sends it to the
    // course's home step instead.
    gm->m_playerExisted = 1;
    gm->m_playerInfo.friendship = 5000;
    gm->m_playerInfo.moneyNum = 6000;
    gm->m_playerInfo.bagUsedSize = 0;
  }

  // Returns null when the draw screen did not come up, so callers assert on it before using it.
  // The log capture ends with the inner block, which leaves later messages to the captures of the
  // test itself.
  CardLotteryContent* openDraw() {
    {
      stage::LogCapture quiet;
      EXPECT_TRUE(ScreenLinks::openScene(ScreenLinks::kCardDrawScene));
      step();
    }
    CardLottery* screen = screenOfKind<CardLottery>();
    return screen != nullptr ? screen->getContent() : nullptr;
  }

  // Slides the panel of the button in and taps the button.
  bool tapDraw(const std::string& button) {
    // rfind with start position 0 can match only at the front, so this is a prefix test:
    // "cardLotteryFriendMore" belongs to the friend panel, while "cardLotteryStoneOne" and
    // "stoneEleven" fall to the stone panel.
    const bool friendPanel = button.rfind("cardLotteryFriend", 0) == 0;
    if (!reachable(button)) {
      if (!tap(friendPanel ? "gotoLotteryFriend" : "gotoLotteryStone")) return false;
      // The panel slides in over time; the button is tapped once it has had 0.3 s to arrive.
      advance(0.3);
    }
    return tap(button);
  }

  // Each pair is a template id and the bag index given to that card. A ret of 1 is the success
  // here, unlike the sale and SP replies, where it is 0. An empty list makes a success that brings
  // no card.
  static GH::GetLotteryCard_res drawn(const std::vector<std::pair<int, int>>& cards, int ret = 1) {
    GH::GetLotteryCard_res reply;
    reply.set_ret(ret);
    for (const auto& [id, index] : cards) {
      GH::GetLotteryCard_res_cardProperties* entry = reply.add_carddata();
      entry->set_id(id);
      entry->set_cardindex(index);
    }
    return reply;
  }

  CardLotteryResult* result() const { return screenOfKind<CardLotteryResult>(); }
  // Gives the node names in the order shown. The list is empty both when no result is up and when
  // the result has no cards, so a test that expects none must check result() first.
  std::vector<std::string> shownCardNames() const {
    std::vector<std::string> out;
    if (CardLotteryResult* r = result())
      for (GameCard* copy : r->getShownCards()) out.push_back(copy->getCardNode()->getName());
    return out;
  }
};

// Neither object is put into a scene: the validator compares the file with the binding table
// alone. The RefPtr keeps each object alive while its table is read.
TEST_F(LotteryTest, TheDrawFilesBindTheirScreensTables) {
  stage::RefPtr<CardLotteryContent> content(CardLotteryContent::create());
  EXPECT_EQ("", stage::SceneValidator::report("newCardLottery.ccbi", content->sceneBindings()));
  stage::RefPtr<CardLotteryResult> reveal(CardLotteryResult::create());
  EXPECT_EQ("", stage::SceneValidator::report("cardLotteryView.ccbi", reveal->sceneBindings()));
}

// The way number and the request type are separate numberings: way 0 sends type 1 and way 7 sends
// type 8, so one can't be worked out from the other by a fixed offset.
TEST_F(LotteryTest, TheFiveWaysTable) {
  struct Row {
    int way, type, friendPoints, stones;
    bool multiple;
    int effect;
  };
  const Row rows[] = {{0, 1, 100, 0, false, 86},
                      {1, 2, 1000, 0, true, 86},
                      {2, 3, 1000, 0, false, 86},
                      {4, 4, 0, 288, false, 87},
                      {7, 8, 0, 2880, true, 87}};
  // The size check catches a way added to the rules but not to these rows, which the loop alone
  // would not notice.
  ASSERT_EQ(5u, LotteryRules::ways().size());
  for (const Row& r : rows) {
    SCOPED_TRACE("way " + std::to_string(r.way));
    const LotteryRules::Way* w = LotteryRules::wayOf(r.way);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(r.type, w->requestType);
    EXPECT_EQ(r.friendPoints, w->friendPoints);
    EXPECT_EQ(r.stones, w->stones);
    EXPECT_EQ(r.multiple, w->multiple);
    EXPECT_EQ(r.effect, w->effectId);
  }
  // These are the gaps between the ways and the values just outside them. 8 is a valid request
  // type but no way, so mixing up the two numberings fails here.
  for (int unknown : {-1, 3, 5, 6, 8}) EXPECT_EQ(nullptr, LotteryRules::wayOf(unknown));
  // The badge tells how many draws of 100 points the balance pays for, rounded down: 250 gives 2
  // and 99 gives 0.
  EXPECT_EQ(2, LotteryRules::badgeCount(250));
  EXPECT_EQ(0, LotteryRules::badgeCount(99));
  EXPECT_EQ(0, LotteryRules::badgeCount(-150));  // a copy driven below 0 shows no badge
}

// Each button as the player uses it: its request type, its price off the record, its effect, and the
// result 1.9 s later, single or multiple.
TEST_F(LotteryTest, EachDrawButtonSendsItsTypeChargesItsPriceAndShowsItsResult) {
  // friendPoints and stones are the balances left after the draw, not the prices: 5000 - 100 =
  // 4900 for the first row, 6000 - 2880 = 3120 for the last.
  struct Row {
    std::string button;
    int type, friendPoints, stones;
    bool multiple;
    std::string effectPicture;
  };
  const Row rows[] = {{"cardLotteryFriendOne", 1, 4900, 6000, false, "sfx_draw_friend.png"},
                      {"cardLotteryFriendMore", 2, 4000, 6000, true, "sfx_draw_friend.png"},
                      {"cardLotteryFriendMater", 3, 4000, 6000, false, "sfx_draw_friend.png"},
                      {"cardLotteryStoneOne", 4, 5000, 5712, false, "sfx_draw_stone.png"},
                      {"stoneEleven", 8, 5000, 3120, true, "sfx_draw_stone.png"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    // Without a fresh state the second row would start from 4900 points and find two requests sent
    // instead of one.
    resetState();
    CardLotteryContent* content = openDraw();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(5, gm->m_screenCode);
    EXPECT_EQ(11, gm->m_viewType);
    EXPECT_EQ("5000", text("friendPoint"));
    EXPECT_EQ("6000", text("playerStoneNumber"));
    ASSERT_TRUE(tapDraw(r.button));
    ASSERT_EQ(1u, sentCount("GH.GetLotteryCard_req"));
    EXPECT_EQ(r.type, lastSent<GH::GetLotteryCard_req>().type());
    EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::GetLotteryCard_req>().uid());
    EXPECT_TRUE(overlayShown());

    // Every button gets the same two cards, so what the result shows depends on the way drawn and
    // not on how many cards came.
    deliver(drawn({{101, 40}, {203, 41}}));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(r.friendPoints, gm->m_playerInfo.friendship);
    EXPECT_EQ(r.stones, gm->m_playerInfo.moneyNum);
    EXPECT_EQ(r.multiple, content->isMultiple());
    step();
    EXPECT_TRUE(showsImage(r.effectPicture));

    // The count is taken after the reply, when the effect is already running. No switch within 1.8
    // s and a result after 0.15 s more pin the change of scene between 1.8 and about 1.95 s.
    const uint64_t switchesAtDraw = director()->getSceneSwitchCount();
    advance(1.8);
    EXPECT_EQ(switchesAtDraw, director()->getSceneSwitchCount());
    advance(0.15);
    ASSERT_NE(result(), nullptr) << stage::inspect::dumpTree(director()->getRunningScene());
    EXPECT_EQ(r.multiple, result()->isMultiple());
    EXPECT_EQ(11, gm->m_viewType);
    // A single draw shows the first card of the reply and leaves out the second, although both
    // were delivered.
    if (r.multiple) {
      EXPECT_EQ((std::vector<std::string>{"lotteryCard40", "lotteryCard41"}), shownCardNames());
    } else {
      EXPECT_EQ(std::vector<std::string>{"lotteryCard40"}, shownCardNames());
    }
  }
}

// Neither 0 nor 2 counts as a success. After a refusal the screen must be free again, or the
// player could not draw a second time.
TEST_F(LotteryTest, ARefusalShowsTheServersTextsChargesNothingAndLetsThePlayerDrawAgain) {
  for (int ret : {0, 2}) {
    SCOPED_TRACE("ret " + std::to_string(ret));
    resetState();
    CardLotteryContent* content = openDraw();
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(tapDraw("cardLotteryStoneOne"));
    // The refusal carries a card on purpose: the bag must stay empty because of ret, not because
    // the reply has nothing to add.
    GH::GetLotteryCard_res refusal = drawn({{101, 40}}, ret);
    refusal.set_content_1("Not enough ");
    refusal.set_highlightcontent("stones");
    refusal.set_content_2(" for this draw.");
    deliver(refusal);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(std::vector<std::string>{"Not enough stones for this draw."}, hints());
    EXPECT_EQ(6000, gm->m_playerInfo.moneyNum);
    EXPECT_EQ(5000, gm->m_playerInfo.friendship);
    EXPECT_EQ(0u, gm->m_bagCardList.size());
    EXPECT_FALSE(content->isBusy());
    // The stone panel is still in place, so a plain tap reaches the button. This second request
    // gets no reply, and the 2 s that follow would be enough for a result to open if the refusal
    // had started one.
    ASSERT_TRUE(tap("cardLotteryStoneOne"));
    EXPECT_EQ(2u, sentCount("GH.GetLotteryCard_req"));
    advance(2.0);
    EXPECT_EQ(nullptr, result());  // no result without a success
  }
}

// The numbers follow from 350 points and 6 used places: one draw at 100 leaves 250 points and a
// badge of 2, and two accepted cards make 8 used places.
TEST_F(LotteryTest, ASuccessPutsTheCardsInTheBagUnderTheirIndexesAndLaterTapsSendNothing) {
  gm->m_playerInfo.friendship = 350;
  gm->m_playerInfo.bagUsedSize = 6;
  {
    stage::LogCapture quiet;
    gm->getCardBagInit();  // the grid follows the bag from the start
  }
  CardLotteryContent* content = openDraw();
  ASSERT_NE(content, nullptr);
  ASSERT_TRUE(tapDraw("cardLotteryFriendOne"));
  {
    stage::LogCapture log;
    deliver(drawn({{101, 70}, {77777, 71}, {305, 72}}));  // 77777: no such template
    EXPECT_TRUE(log.contains("card draw: card 77777 (bag index 71) has no template; it is left out"));
  }
  // The card without a template is skipped by itself; the one after it still gets in. It takes no
  // place in the bag and does not change the price, which is per draw.
  EXPECT_EQ(2u, gm->m_bagCardList.size());
  // Cards are looked up by the bag index from the reply, not by template id. A new card starts at
  // level 1 and skill level 1, without experience and in no team.
  for (const auto& [index, templateId] : std::vector<std::pair<int, int>>{{70, 101}, {72, 305}}) {
    GameCard* card = gm->m_bagCardTable.get(index);
    ASSERT_NE(card, nullptr) << index;
    const CardBagCell* cell = card->getCardBagCell();
    EXPECT_EQ(templateId, cell->cardId);
    EXPECT_EQ(1, cell->level);
    EXPECT_EQ(1, cell->skillLevel);
    EXPECT_EQ(0, cell->exp);
    EXPECT_EQ(index, cell->cardIndex);
    EXPECT_EQ(-1, cell->teamPosition);
    EXPECT_NE(card->getGridCell(), nullptr);  // the bag grid follows
  }
  EXPECT_EQ(nullptr, gm->m_bagCardTable.get(71));
  EXPECT_EQ(8, gm->m_playerInfo.bagUsedSize);
  EXPECT_EQ("8/50", text("playerCardNum"));
  EXPECT_EQ(250, gm->m_playerInfo.friendship);
  EXPECT_EQ("2", text("friendPP"));
  EXPECT_TRUE(reachable("friendPP"));
  EXPECT_EQ("250", text("friendPoint"));

  // Until the scene changes every draw button is a click and nothing more.
  advance(1.0);
  // One second has passed, and the slide to the stone panel below adds 0.3 s, so all four taps
  // land before the result opens at 1.9 s. The taps must succeed as clicks; only the request is
  // held back.
  for (const char* button : {"cardLotteryFriendOne", "cardLotteryFriendMore", "cardLotteryFriendMater"})
    ASSERT_TRUE(tap(button));
  ASSERT_TRUE(tapDraw("stoneEleven"));
  EXPECT_EQ(1u, sentCount("GH.GetLotteryCard_req"));
  EXPECT_FALSE(overlayShown());
}

// Plain int arithmetic would overflow here, which is undefined in C++. The charge and the count
// must stop at the limit: the minimum less 100 stays the minimum, and the maximum plus one card
// stays the maximum.
TEST_F(LotteryTest, ChargesAndTheBagCountAtTheIntLimitsStayThere) {
  // The server may have set the player's numbers to anything between the request and its reply.
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  for (const char* button : {"cardLotteryFriendOne", "cardLotteryStoneOne"}) {
    SCOPED_TRACE(button);
    resetState();
    ASSERT_NE(openDraw(), nullptr);
    ASSERT_TRUE(tapDraw(button));
    // Set after the tap, so that the request still goes out on the full balances and only the
    // handling of the reply meets the limits.
    gm->m_playerInfo.friendship = kMin;
    gm->m_playerInfo.moneyNum = kMin;
    gm->m_playerInfo.bagUsedSize = kMax;
    deliver(drawn({{101, 40}}));
    EXPECT_EQ(kMin, gm->m_playerInfo.friendship);
    EXPECT_EQ(kMin, gm->m_playerInfo.moneyNum);
    EXPECT_EQ(kMax, gm->m_playerInfo.bagUsedSize);
  }
}

// A material draw may bring several cards yet is not a multiple draw: all three enter the bag and
// raise the count from 0 to 3, but the result shows only the card with index 80.
TEST_F(LotteryTest, AMaterialDrawOfThreeCountsThreeAndShowsTheFirst) {
  openDraw();
  ASSERT_TRUE(tapDraw("cardLotteryFriendMater"));
  deliver(drawn({{9001, 80}, {9002, 81}, {9101, 82}}));
  EXPECT_EQ(3u, gm->m_bagCardList.size());
  EXPECT_EQ(3, gm->m_playerInfo.bagUsedSize);
  advance(2.0);
  ASSERT_NE(result(), nullptr);
  EXPECT_EQ(std::vector<std::string>{"lotteryCard80"}, shownCardNames());
  stage::Node* card = named("lotteryCard80");
  ASSERT_NE(card, nullptr);
  EXPECT_FLOAT_EQ(0.8f, card->getScale());  // 0.5, up to 1.1, back to 0.8
  EXPECT_EQ(stage::Point(320, 160), card->getPosition());
}

// The price depends on ret and not on the cards received: 5000 - 1000 = 4000 even with an empty
// list. The result must cope with having nothing to show and still let the player leave.
TEST_F(LotteryTest, ASuccessWithoutCardsChargesOpensAnEmptyResultAndItsOkWorks) {
  openDraw();
  ASSERT_TRUE(tapDraw("cardLotteryFriendMore"));
  deliver(drawn({}));
  EXPECT_EQ(4000, gm->m_playerInfo.friendship);
  advance(2.0);
  ASSERT_NE(result(), nullptr);
  EXPECT_TRUE(shownCardNames().empty());
  advance(6.0);  // past the (empty) scroll-in
  ASSERT_TRUE(tap("buttonOK"));
  step();
  EXPECT_NE(screenOfKind<CardLottery>(), nullptr);
}

TEST_F(LotteryTest, OkLeadsBackToTheDrawOrToTheCoursesHomeStep) {
  for (int existed : {1, -1}) {
    SCOPED_TRACE("player existed " + std::to_string(existed));
    resetState();
    gm->m_playerExisted = existed;
    int courseHome = 0;
    // The replacement only counts and opens no scene, so the draw screen is expected to be absent
    // in that pass. The lambda refers to the local counter and must not be called after the pass
    // ends.
    ScreenLinks::setSceneOpener(ScreenLinks::kCourseHomeScene, [&courseHome] { ++courseHome; });
    GameCard* card = addCard(101, 5);
    // Opens the result directly from a card already in the bag, so neither a request nor the draw
    // effect is involved.
    SceneFactory::make<CreateLotteryResultView>()->goToLotteryResultScene(false, {card});
    step();
    ASSERT_NE(result(), nullptr);
    ASSERT_TRUE(tap("buttonOK"));
    step();
    EXPECT_EQ(existed == 1 ? 0 : 1, courseHome);
    EXPECT_EQ(existed == 1, screenOfKind<CardLottery>() != nullptr);
  }
}

TEST_F(LotteryTest, AMultipleResultIgnoresTapsWhileItScrollsInAndAScrollOpensNoCard) {
  std::vector<GameCard*> cards = {addCard(101, 5), addCard(203, 6), addCard(305, 7)};
  SceneFactory::make<CreateLotteryResultView>()->goToLotteryResultScene(true, cards);
  step();
  CardLotteryResult* reveal = result();
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ("GetNewCard", reveal->getAnimationManager()->getRunningTimelineName());
  EXPECT_EQ(stage::Size(690, 0), reveal->getContainer()->getContentSize());
  // The strip starts at x 640 and moves left by its own width. With three cards it is 690 wide, so
  // it comes to rest at 640 - 690 = -50, as checked below.
  EXPECT_EQ(640, reveal->getContainer()->getPositionX());

  // Three seconds in, the strip is still moving; a tap on a card must not open the detail yet.
  advance(3.0);
  ASSERT_NE(named("lotteryCard6"), nullptr);
  tapAt(centreOf(named("lotteryCard6")));
  EXPECT_FALSE(popup()->isVisible());

  advance(2.1);
  EXPECT_EQ(640 - 690, reveal->getContainer()->getPositionX());
  EXPECT_EQ("GetNewCard", reveal->getAnimationManager()->getRunningTimelineName());  // it loops
  // The card has travelled with the strip, so its centre is read again. Pressing there and
  // dragging 120 to the left is a scroll, and letting go must not count as a tap on the card.
  const stage::Point at = centreOf(named("lotteryCard6"));
  director()->getTouchDispatcher()->press(at);
  director()->getTouchDispatcher()->drag(stage::Point(at.x - 120, at.y), 6);
  director()->getTouchDispatcher()->release();
  step();
  EXPECT_FALSE(popup()->isVisible());

  advance(1.0);
  // The scroll moved the card once more, hence another fresh centre. This plain tap is the one
  // that opens the detail, which shows a copy recognised by its bag index.
  tapAt(centreOf(named("lotteryCard6")));
  ASSERT_TRUE(popup()->isVisible());
  ASSERT_NE(popup()->getCardCopy(), nullptr);
  EXPECT_EQ(6, popup()->getCardCopy()->getCardBagCell()->bagIndex);
}

TEST_F(LotteryTest, TheCoursesRevealComesFromTheRegisteredMaker) {
  GameCard* card = addCard(5514, 9);
  // The maker returns a bare node, not a scene, and the caller sees only the base type; the cast
  // proves which class was registered.
  stage::RefPtr<stage::Node> reveal(ScreenLinks::makeLotteryResult(true, {card}));
  auto* layer = dynamic_cast<CardLotteryResult*>(reveal.get());
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->isMultiple());
  // Drops the registrations, so the next call finds no maker, logs it and returns null. It has to
  // come after the checks that need the maker.
  ScreenLinks::clear();
  stage::LogCapture log;
  EXPECT_EQ(nullptr, ScreenLinks::makeLotteryResult(false, {card}));
  EXPECT_TRUE(log.contains("no card-draw result maker is registered"));
}

}  // namespace
}  // namespace cardtest
