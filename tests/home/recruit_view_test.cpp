// The recruit screen over the shipped resources, with a recording transport: its files, the notice
// and the code box by the player's level, the grid of recruited players, the recruiter, and the code's
// replies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/SceneValidator.h"
#include "home/CallOnYourFriend.h"
#include "home/GotoRecruit.h"
#include "home/PlayerNode.h"
#include "home/RecruitRules.h"
#include "meta_fixture.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// One player as a list reply carries it. The leader is a card template id, from which the card's
// head picture is found.
struct Player {
  std::string name;
  int level;
  int leader;
};

// Builds the reply that fills the screen: the first list becomes the grid of recruited players,
// the second the players who recruited this one. Leaving out the second gives a player whom nobody
// has recruited yet.
GH::InviteView_res listReply(const std::vector<Player>& recruited,
                             const std::vector<Player>& recruiters = {}) {
  GH::InviteView_res reply;
  for (const Player& p : recruited) {
    auto* entry = reply.add_invitedplayer();
    entry->set_playername(p.name);
    entry->set_playerlevel(p.level);
    entry->set_lastlogintime(0);
    entry->set_leadercardindex(p.leader);
  }
  for (const Player& p : recruiters) {
    auto* entry = reply.add_inviteme();
    entry->set_playername(p.name);
    entry->set_playerlevel(p.level);
    entry->set_lastlogintime(0);
    entry->set_leadercardindex(p.leader);
  }
  reply.set_shortid("A1B2");
  return reply;
}

// The recruiter's name, level and leader are filled in whatever ret is, so a test that sees no
// recruiter after a refusal knows that ret decided it and not missing data. The hint arrives in
// three pieces that the screen joins: ret 2 reads "Code 2."
GH::Invite_res codeReply(int ret) {
  GH::Invite_res reply;
  reply.set_ret(ret);
  reply.set_content_1("Code ");
  reply.set_highlightcontent(std::to_string(ret));
  reply.set_content_2(".");
  reply.set_playername("Eve");
  reply.set_playerlevel(22);
  reply.set_leadercardindex(101);
  return reply;
}

class RecruitTest : public ghtest::MetaScreenTest {
 protected:
  // The level is set before the scene is made, so the screen finds it in place from its first
  // step.
  CallOnYourFriend* openRecruit(int level) {
    gm->m_playerInfo.level = level;
    return openScene<CallOnYourFriend>(&goToCallOnYourFriendView::createScene);
  }
  // The notice closed, a code typed into the box.
  bool typeCode(CallOnYourFriend* screen, const std::string& code) {
    // Without a notice there is nothing to close, so the helper also works on a screen whose
    // notice is already gone. A notice that is there but can't be tapped is a failure.
    if (named("gotoRecruitInput") != nullptr && !tap("gotoRecruitInput")) return false;
    // Closing the notice does not always enable the box, so a locked one returns false here and no
    // text is put into it behind the player's back.
    if (!screen->getCodeBox()->isEnabled()) return false;
    screen->getCodeBox()->typeText(code);
    return true;
  }
};

TEST_F(RecruitTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::RefPtr<CallOnYourFriend> screen(CallOnYourFriend::create());
  EXPECT_EQ("", stage::SceneValidator::report("recruitInput.ccbi", screen->sceneBindings()));
  stage::RefPtr<GotoRecruit> notice(GotoRecruit::create());
  EXPECT_EQ("", stage::SceneValidator::report("recruit.ccbi", notice->sceneBindings()));
  stage::RefPtr<PlayerNode> card(PlayerNode::create());
  EXPECT_EQ("", stage::SceneValidator::report("recruitPlayerNode.ccbi", card->sceneBindings()));
}

// The request goes out as soon as the screen is on stage, and the overlay stays up until the list
// reply arrives. The box already exists behind the notice but is disabled, and the marker is
// hidden, since neither is settled until the notice closes.
TEST_F(RecruitTest, ComingOnStageAsksForTheListBehindTheNoticeWithTheBoxDisabled) {
  CallOnYourFriend* screen = openRecruit(12);
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(screen, gm->getCurrentView());
  EXPECT_EQ(1u, sentCount("GH.InviteView_req"));
  EXPECT_EQ(ghtest::kPlayerUid, lastSent<GH::InviteView_req>().uid());
  EXPECT_TRUE(overlayShown());
  auto* notice = stage::inspect::childOfKind<GotoRecruit>(screen);
  ASSERT_NE(nullptr, notice);
  EXPECT_EQ(CallOnYourFriend::kNoticeZ, notice->getZOrder());
  stage::EditBox* box = screen->getCodeBox();
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(box, named(CallOnYourFriend::kBoxName));
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(stage::Point(235, 831), box->getPosition());
  EXPECT_EQ(stage::Size(410, 70), box->getContentSize());
  EXPECT_EQ(8, box->getMaxLength());
  EXPECT_EQ(40, box->getFontSize());
  EXPECT_EQ(CallOnYourFriend::kBoxTag, box->getTag());
  EXPECT_FALSE(screen->getMarker()->isVisible());
  EXPECT_EQ(stage::Point(550, 831), screen->getMarker()->getPosition());
  deliver(listReply({}));
  EXPECT_FALSE(overlayShown());

  // The box takes eight characters; an empty box sends nothing.
  ASSERT_TRUE(tap("buttonSure"));
  // The notice is still open at this point and the box has no text yet; the tap lands, but no
  // request follows.
  EXPECT_EQ(0u, sentCount("GH.Invite_req"));
  // Ten characters are typed, and the last two are dropped by the limit of 8.
  ASSERT_TRUE(typeCode(screen, "ABCDEFGHIJ"));
  EXPECT_EQ("ABCDEFGH", box->getText());
}

// Level 19 is the last that may enter a code. The marker is the opposite of the box: where the box
// stays locked the marker shows, so exactly one of the two conditions holds after the notice
// closes.
TEST_F(RecruitTest, ClosingTheNoticeUnlocksTheBoxBelowLevelTwenty) {
  struct Case {
    int level;
    bool unlocked;
  };
  for (const Case c : {Case{19, true}, Case{20, false}, Case{35, false}}) {
    SCOPED_TRACE(c.level);
    resetState();
    CallOnYourFriend* screen = openRecruit(c.level);
    ASSERT_NE(nullptr, screen);
    deliver(listReply({}));
    ASSERT_TRUE(tap("gotoRecruitInput"));
    EXPECT_EQ(nullptr, stage::inspect::childOfKind<GotoRecruit>(screen));
    EXPECT_EQ(c.unlocked, screen->getCodeBox()->isEnabled());
    EXPECT_EQ(c.unlocked, screen->isCodeAllowed());
    EXPECT_EQ(!c.unlocked, screen->getMarker()->isVisible());
  }
}

// Each row is 125 high and the first row's centre lies 65 below the grid's top. Three players need
// two rows, so the height is 250, the first row stands at 185 and the third player at 60. An odd
// last player takes the left place, and an empty list still keeps the height of one row.
TEST_F(RecruitTest, TheRecruitedPlayersStandTwoARowFromTheTop) {
  struct Case {
    int players;
    float height;
    std::vector<stage::Point> places;
  };
  const Case cases[] = {
      {0, 125, {}},
      {2, 125, {{160, 60}, {480, 60}}},
      {3, 250, {{160, 185}, {480, 185}, {160, 60}}},
      {5, 375, {{160, 310}, {480, 310}, {160, 185}, {480, 185}, {160, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players);
    EXPECT_FLOAT_EQ(c.height, RecruitRules::gridHeight(c.players));
    resetState();
    CallOnYourFriend* screen = openRecruit(12);
    ASSERT_NE(nullptr, screen);
    std::vector<Player> players;
    for (int i = 0; i < c.players; ++i) players.push_back({"P" + std::to_string(i + 1), 10 + i, 101});
    deliver(listReply(players));
    stage::ScrollView* view = screen->getScrollView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(stage::Point(0, 108), view->getPosition());
    EXPECT_EQ(stage::Size(640, 480), view->getViewSize());
    stage::Node* grid = view->getContainer();
    EXPECT_EQ(stage::Size(640, c.height), grid->getContentSize());
    // The container is placed by its bottom edge, so the view's height less the grid's puts their
    // tops level: a grid of 125 stands at 355, one of 375 at 105.
    EXPECT_EQ(stage::Point(0, 480 - c.height), grid->getPosition());
    ASSERT_EQ(c.places.size(), screen->getCards().size());
    // Cards keep the order of the reply, while their node names count from 1.
    for (size_t i = 0; i < c.places.size(); ++i) {
      PlayerNode* card = screen->getCards().at(i);
      EXPECT_EQ(grid, card->getParent());
      EXPECT_EQ(c.places[i], card->getPosition());
      EXPECT_EQ("recruit" + std::to_string(i + 1), card->getName());
      EXPECT_EQ("P" + std::to_string(i + 1),
                stage::inspect::textOf(stage::inspect::findByName(card, "playerName")));
    }
  }
}

// Head and mark are decided separately: level 20 gets a head but no mark, and a leader without a
// template loses the head but keeps the mark that level 30 earns. Note that the mark starts at 21,
// while the code box already locks at 20.
TEST_F(RecruitTest, APlayerCardShowsTheHeadAndFromLevelTwentyOneTheMark) {
  CallOnYourFriend* screen = openRecruit(12);
  ASSERT_NE(nullptr, screen);
  deliver(listReply({{"Fay", 21, 101}, {"Gus", 20, 203}, {"Hal", 30, 999}}));
  ASSERT_EQ(3u, screen->getCards().size());
  PlayerNode* fay = screen->getCards().at(0);
  ASSERT_NE(nullptr, fay->getHead());
  EXPECT_EQ(gm->getCardProperty(101)->image_head, stage::inspect::imageOf(fay->getHead()));
  EXPECT_EQ(stage::Point(-90, 0), fay->getHead()->getPosition());
  ASSERT_NE(nullptr, fay->getMarker());
  EXPECT_EQ("areadyget1.png", stage::inspect::imageOf(fay->getMarker()));
  EXPECT_TRUE(fay->getMarker()->isVisible());
  EXPECT_EQ("21", stage::inspect::textOf(stage::inspect::findByName(fay, "playerLevel")));
  EXPECT_EQ(nullptr, screen->getCards().at(1)->getMarker());
  EXPECT_EQ(nullptr, screen->getCards().at(2)->getHead());  // a template the tables lack
  EXPECT_NE(nullptr, screen->getCards().at(2)->getMarker());
}

// Unlike an id that the tables lack, this template is found but has no picture name. The card must
// still be built with its name and mark, and the normal card between the two odd ones must be
// unaffected.
TEST_F(RecruitTest, ALeaderWhoseTemplateNamesNoHeadLeavesTheCardWithoutOne) {
  auto odd = stage::RefPtr<CardsProperties>::adopt(new CardsProperties());
  odd->id = 77781;
  odd->name = "Odd Leader";
  gm->m_cardTemplateTable.set(odd->id, odd.get());  // its image_head empty
  CallOnYourFriend* screen = openRecruit(12);
  ASSERT_NE(nullptr, screen);
  stage::LogCapture log;
  ghtest::deliverReply(listReply({{"Ida", 22, 77781}, {"Jon", 12, 101}, {"Kim", 21, 77781}}));
  ASSERT_EQ(3u, screen->getCards().size());
  for (size_t i : {0u, 2u}) {
    PlayerNode* card = screen->getCards().at(i);
    EXPECT_EQ(nullptr, card->getHead()) << i;
    EXPECT_NE(nullptr, card->getMarker()) << i;
  }
  EXPECT_EQ("Ida",
            stage::inspect::textOf(stage::inspect::findByName(screen->getCards().at(0), "playerName")));
  EXPECT_NE(nullptr, screen->getCards().at(1)->getHead());
  // Two cards use this template, yet the message is expected once, not once for each card.
  EXPECT_EQ(1u, log.count("card 77781's head: the image name is empty; left out"));
}

// A single recruiter locks the box and shows the marker even at level 12, which alone would allow
// a code. Two entries count as no recruiter: none is drawn and the box opens as usual.
TEST_F(RecruitTest, TheRecruiterShowsOnlyWhenTheListNamesExactlyOne) {
  for (int recruiters : {1, 2}) {
    SCOPED_TRACE(recruiters);
    resetState();
    CallOnYourFriend* screen = openRecruit(12);
    ASSERT_NE(nullptr, screen);
    // The trailing underscore keeps this list from hiding the fixture's named(), which is called
    // further down.
    std::vector<Player> named_(static_cast<size_t>(recruiters), Player{"Eve", 22, 101});
    deliver(listReply({}, named_));
    ASSERT_TRUE(tap("gotoRecruitInput"));
    stage::Node* recruiter = named(CallOnYourFriend::kRecruiterName);
    EXPECT_EQ(recruiters == 1, recruiter != nullptr);
    if (recruiter != nullptr) {
      EXPECT_EQ(stage::Point(475, 705), recruiter->getPosition());
      EXPECT_EQ(CallOnYourFriend::kCardsZ, recruiter->getZOrder());
    }
    EXPECT_EQ(recruiters != 1, screen->getCodeBox()->isEnabled());
    EXPECT_EQ(recruiters == 1, screen->getMarker()->isVisible());
  }
}

// Every code reply shows its hint; only ret 1 names the recruiter and closes the box, after which the
// button sends nothing, whatever the box holds.
TEST_F(RecruitTest, OnlyAnAcceptedCodeNamesTheRecruiterAndEndsTheCodes) {
  // The accepted reply comes last because it ends the codes; the refusals before it must leave the
  // box open for another try. The code is typed once and stays in the box through all three
  // rounds.
  CallOnYourFriend* screen = openRecruit(12);
  ASSERT_NE(nullptr, screen);
  deliver(listReply({}));
  ASSERT_TRUE(typeCode(screen, "K7Q2"));
  size_t sent = 0;
  for (int ret : {0, 2, 1}) {
    SCOPED_TRACE(ret);
    const size_t clicksBefore = clicks();
    ASSERT_TRUE(tap("buttonSure"));
    EXPECT_EQ(clicksBefore, clicks());  // the button plays no sound
    // The expected total grows by one each round, so a refused code may be sent again unchanged.
    EXPECT_EQ(++sent, sentCount("GH.Invite_req"));
    EXPECT_EQ("K7Q2", lastSent<GH::Invite_req>().shortid());
    EXPECT_TRUE(overlayShown());
    deliver(codeReply(ret));
    EXPECT_FALSE(overlayShown());
    std::vector<TipsLabel*> hints = hintLabelsOn(screen);
    // Reading the last hint needs a list that isn't empty, so the test stops here otherwise. The
    // last one is compared because hints of earlier rounds may still be on the screen.
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(stage::Point(320, 600), hints.back()->getTipsPosition());
    EXPECT_EQ(CallOnYourFriend::kHintZ, hints.back()->getZOrder());
    EXPECT_EQ("Code " + std::to_string(ret) + ".", hintsOn(screen).back());
    EXPECT_EQ(ret == 1, named(CallOnYourFriend::kRecruiterName) != nullptr);
    EXPECT_EQ(ret != 1, screen->getCodeBox()->isEnabled());
    EXPECT_EQ(ret != 1, screen->isCodeAllowed());
  }
  EXPECT_TRUE(screen->getMarker()->isVisible());
  EXPECT_EQ("K7Q2", screen->getCodeBox()->getText());
  // The box still holds K7Q2, so the missing request comes from the accepted code and not from an
  // empty box.
  ASSERT_TRUE(tap("buttonSure"));
  EXPECT_EQ(sent, sentCount("GH.Invite_req"));
}

// The layout is chosen before the screen opens. Box, marker and button all move up by 176, and the
// scroll view grows by the same amount, from 480 to 656, so the list takes up the added height.
TEST_F(RecruitTest, OnTheTallLayoutTheBoxAndItsButtonMoveUp) {
  setUpLayout(true);
  CallOnYourFriend* screen = openRecruit(12);
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(stage::Point(235, 831 + 176), screen->getCodeBox()->getPosition());
  EXPECT_EQ(stage::Point(550, 831 + 176), screen->getMarker()->getPosition());
  // The button's own origin in world space is its lower edge, so half its height is added to
  // compare its centre with the box's y.
  EXPECT_FLOAT_EQ(831 + 176, named("buttonSure")->convertToWorldSpace(stage::Point()).y +
                                 named("buttonSure")->getContentSize().height / 2);
  deliver(listReply({{"Fay", 21, 101}}));
  EXPECT_EQ(stage::Size(640, 656), screen->getScrollView()->getViewSize());
}

}  // namespace
