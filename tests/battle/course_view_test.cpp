// The first-time course's screens on stepped time with a recording transport: the fade and the
// guide's first steps, the name's width, the starting card under the finger, going back to the
// cards, the choice sent once, its reply and the reveal, and the home step on both layouts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleQuest.h"
#include "battle/Course.h"
#include "battle/CourseHome.h"
#include "battle/GuideLayer.h"
#include "core/GameManager.h"
#include "core/SceneSwitch.h"
#include "core/StringFileTexts.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Probe.h"
#include "net/ManagerHelper.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

// Walks the course with real touches, each helper carrying it one stage further: openCourse puts
// it on a scene, toTheName waits out the fade and reads guide step 1, nameAs gives a name, and
// toTheCards also reads step 2. They must run in that order, because a guide step holds the
// touches until its last page has been read. What the screens share (uid, name, main card, guide
// layer) lives in the manager gm, so resetState sets it back before a walk begins. RevealTest adds
// a reveal maker that notes the cards it is handed, which lets its tests follow a reply through to
// the reveal.
constexpr int kDevice = 4242;

class CourseViewTest : public ghtest::ScreenTest {
 protected:
  // The uid of 0 lets a test see whether a reply's 1001 has been stored, and the name Guest is
  // what the name box must show as its placeholder.
  void resetState() override {
    ScreenTest::resetState();
    gm->m_courseFlag = 0;
    gm->m_playerExisted = 0;
    gm->m_deviceUserId = kDevice;
    gm->m_playerInfo.uid = 0;
    gm->m_playerInfo.name = "Guest";
  }
  // ManagerHelper is a singleton and the home step leaves it ticking, so it is switched off here
  // rather than carried into the next test.
  void TearDown() override {
    ManagerHelper::getInstance()->startOrOffConnect(false);
    ScreenTest::TearDown();
  }

  // The course on a running scene, as the start scene places it.
  Course* openCourse() {
    stage::Scene* scene = runScene();
    auto* course = dynamic_cast<Course*>(ScreenLinks::makeCourse());
    if (course == nullptr) return nullptr;
    scene->addChild(course);
    step();
    return course;
  }
  // Asks the manager on every call instead of keeping a pointer: there is no guide before the fade
  // ends, and quest selection later puts its own in place of the course's.
  GuideLayer* guide() const { return dynamic_cast<GuideLayer*>(gm->getGuideLayer()); }
  // Taps through the pages of the guide's step.
  void readGuide() {
    ASSERT_NE(nullptr, guide());
    // One tap turns one page, and the tap on the last page ends the step and gives up the touch,
    // so a step of three pages needs exactly three taps. One tap more would go to the screen
    // below.
    const int pages = guide()->getPageCount();
    for (int i = 0; i < pages; ++i) tapAt(stage::Point(620, 20));  // where the screens have nothing
    ASSERT_FALSE(guide()->isTouchOn());
  }
  // The fade and guide step 1: the name panel.
  void toTheName() {
    advance(Course::kFadeSeconds + 0.1);
    readGuide();
  }
  void nameAs(Course* course, const std::string& name) {
    // The box is emptied first so that the typed name stands alone. The name then goes in through
    // typeText, where the length limit applies: twelve letters leave eight.
    course->getNameEditBox()->setText("");
    course->getNameEditBox()->typeText(name);
    course->getNameEditBox()->pressReturn();
    // Proves only that the button could be pressed. Whether the name was accepted shows in the
    // guide's step: 2 if taken, still 1 if refused.
    ASSERT_TRUE(tap("buttonSure"));
  }
  // The name given and guide step 2 read: the three cards.
  void toTheCards(Course* course) {
    toTheName();
    nameAs(course, "Lio");
    readGuide();
  }
  // The children of the breed layer are tagged by element: 0 water, 1 fire, 2 wood. The point is
  // found for hidden cards too, which the tests use to touch where a card would be.
  static stage::Point cardAt(Course* course, int element) {
    return centreOf(course->getBreedLayer()->getChildByTag(element));
  }
  // The course's cards in its card layer.
  static std::vector<int> shownCards(Course* course) {
    // Counts a child only if it carries a GameCard as user data and has no node name. The cast is
    // unchecked, so user data in this layer has to be a GameCard or null.
    std::vector<int> ids;
    for (stage::Node* child : course->getCardLayer()->getChildren())
      if (auto* card = static_cast<GameCard*>(child->getUserData());
          card != nullptr && child->getName().empty())
        ids.push_back(card->getCardProperty()->id);
    return ids;
  }
};

TEST_F(CourseViewTest, TheFadeThenTheGuideThenTheNamePanel) {
  Course* course = openCourse();
  ASSERT_NE(nullptr, course);
  EXPECT_EQ("", stage::SceneValidator::report("newPlayer.ccbi", course->sceneBindings()));
  for (stage::Layer* layer :
       {course->getNameLayer(), course->getBreedLayer(), course->getCardLayer(), course->getShowLayer()})
    EXPECT_FALSE(layer->isVisible());
  stage::EditBox* name = course->getNameEditBox();
  ASSERT_NE(nullptr, name);
  EXPECT_EQ(Course::kMaxNameLength, name->getMaxLength());
  EXPECT_EQ("Guest", name->getPlaceHolder());
  EXPECT_EQ(stage::Size(328, 52), name->getContentSize());
  EXPECT_EQ(stage::Point(320, 210), name->getPosition());
  EXPECT_EQ(stage::KeyboardReturnType::Done, name->getReturnType());
  EXPECT_EQ(course->getNameLayer(), name->getParent());

  // Together the two advances end 0.1 s after the fade: the first stops 0.2 s short, with room for
  // the frame openCourse has already run, and the second crosses the end. The guide must appear
  // between them.
  advance(Course::kFadeSeconds - 0.2);
  EXPECT_EQ(nullptr, guide());
  advance(0.3);
  ASSERT_NE(nullptr, guide());
  EXPECT_EQ(course, guide()->getParent());
  EXPECT_EQ(1, guide()->getStep());
  EXPECT_EQ(stage::Point(320, 694), guide()->getBackdrop()->getPosition());
  EXPECT_EQ(0, guide()->getBubble()->getScaleX());  // the entrance runs
  readGuide();
  EXPECT_TRUE(course->getNameLayer()->isVisible());
  EXPECT_TRUE(reachable(Course::kNameEditBoxName));
}

// The limit counts units, not bytes or characters. Four of the three-byte characters make 12 bytes
// and are taken, while five are refused although the box holds them all. That fits two units for
// each: 4 x 2 = 8 is allowed, 5 x 2 = 10 is not.
TEST_F(CourseViewTest, ANameOfAtMostEightUnitsIsTakenALongerOneGetsTheHint) {
  const std::string c3 = "\xE5\x90\x8D";  // a character of three bytes
  struct Case {
    std::string typed;
    std::string name;  // what the box holds
    bool taken;
  };
  const std::vector<Case> cases = {
      {"", "", false},
      {"abcdefgh", "abcdefgh", true},
      {"abcdefghijkl", "abcdefgh", true},  // twelve cannot be typed: eight at most
      {c3 + c3 + c3 + c3, c3 + c3 + c3 + c3, true},
      {c3 + c3 + c3 + c3 + c3, c3 + c3 + c3 + c3 + c3, false},
  };
  const size_t hintCount = stringFileTexts("dialogTipsLength").size();
  // With no hint texts loaded, the refused name would expect 0 hints and pass without showing any.
  ASSERT_GT(hintCount, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An accepted name moves the course on to step 2, so each case needs a new course and a
    // manager set back to its start.
    resetState();
    Course* course = openCourse();
    toTheName();
    nameAs(course, c.typed);
    EXPECT_EQ(c.name, course->getNameEditBox()->getText());
    EXPECT_EQ(c.taken ? 2 : 1, guide()->getStep());
    EXPECT_EQ(!c.taken, course->getNameLayer()->isVisible());
    // There are three outcomes: a taken name shows no hint, an empty one is refused silently, and
    // one that is too long puts up every text of dialogTipsLength.
    EXPECT_EQ(c.taken || c.typed.empty() ? 0u : hintCount, hintsOn(course));
  }
}

TEST_F(CourseViewTest, TheCardUnderTheFingerIsChosenInTagOrder) {
  Course* course = openCourse();
  toTheName();
  nameAs(course, "Lio");
  // While the cards are hidden a touch on them does nothing.
  tapAt(cardAt(course, 1));
  EXPECT_EQ(0, course->getChosenCardId());
  readGuide();
  EXPECT_EQ("Lio", text("playerName"));
  ASSERT_TRUE(course->getBreedLayer()->isVisible());

  tapAt(stage::Point(225, cardAt(course, 0).y));  // between water and fire
  EXPECT_EQ(0, course->getChosenCardId());
  // Indexed by the card's tag. The ids are not evenly spaced (5514, 5524, 5544), so they cannot be
  // worked out from the tag.
  const int ids[3] = {5514, 5524, 5544};
  for (int element = 0; element < 3; ++element) {
    SCOPED_TRACE(element);
    tapAt(cardAt(course, element));
    EXPECT_EQ(ids[element], course->getChosenCardId());
    EXPECT_TRUE(course->getCardLayer()->isVisible());
    EXPECT_FALSE(course->getBreedLayer()->isVisible());
    EXPECT_EQ(std::vector<int>{ids[element]}, shownCards(course));
    EXPECT_EQ(named("cardImage")->getPosition(), course->getChosenCard()->getCardNode()->getPosition());
    EXPECT_EQ(3, guide()->getStep());
    EXPECT_EQ(element, guide()->getSelectedCard());
    auto* nameMenu = dynamic_cast<stage::Menu*>(course->getNameLayer()->getChildByTag(Course::kNameMenuTag));
    ASSERT_NE(nullptr, nameMenu);
    EXPECT_FALSE(nameMenu->isEnabled());
    // Touches the place of a different card (0 to 1, 1 to 2, 2 to 0), since touching the same one
    // again could not show a wrong change of choice.
    tapAt(cardAt(course, (element + 1) % 3));  // the cards are hidden now
    EXPECT_EQ(ids[element], course->getChosenCardId());
    readGuide();
    // Brings the three cards back for the next round. It has to follow readGuide, because the
    // guide takes every touch until step 3 has been read.
    ASSERT_TRUE(tap("buttonNo"));
  }
  // Where two cards lie under the finger, the lower tag wins.
  course->getBreedLayer()->getChildByTag(1)->setPosition(
      course->getBreedLayer()->getChildByTag(0)->getPosition());
  tapAt(cardAt(course, 0));
  EXPECT_EQ(5514, course->getChosenCardId());
}

TEST_F(CourseViewTest, BackAfterFireThenWoodShowsOnlyTheWoodCardAndItsTexts) {
  Course* course = openCourse();
  toTheCards(course);
  tapAt(cardAt(course, 1));
  readGuide();
  GameCard* fire = course->getChosenCard();
  ASSERT_NE(nullptr, fire);
  // Going back takes the card's node off the layer. This reference keeps the node alive so that
  // its missing parent can still be checked.
  stage::RefPtr<stage::Sprite> fireNode(fire->getCardNode());
  ASSERT_TRUE(tap("buttonNo"));
  EXPECT_FALSE(course->getCardLayer()->isVisible());
  EXPECT_TRUE(course->getBreedLayer()->isVisible());
  EXPECT_EQ(nullptr, fireNode->getParent());
  EXPECT_EQ(nullptr, course->getChosenCard());

  tapAt(cardAt(course, 2));
  EXPECT_EQ(5544, course->getChosenCardId());
  EXPECT_EQ(std::vector<int>{5544}, shownCards(course));
  // Step 3 again from its first page, with the wood card's text.
  EXPECT_TRUE(guide()->isTouchOn());
  // The step number is 3 both times, and showing the same step again normally does nothing. It is
  // the change of card that starts it over at page 1.
  EXPECT_EQ(1, guide()->getPage());
  EXPECT_EQ(gm->m_textTable->selectGreen, guide()->getText());
  readGuide();

  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_TRUE(course->getShowLayer()->isVisible());
  EXPECT_FALSE(course->getCardLayer()->isVisible());
  // The guide is only hidden behind the description, not removed: buttonCancel makes the same step
  // visible again.
  EXPECT_FALSE(guide()->isVisible());
  std::vector<stage::Node*> pictures;
  for (stage::Node* child : course->getShowLayer()->getChildren())
    if (stage::inspect::imageOf(child) == "guide_cardInfowood.png") pictures.push_back(child);
  ASSERT_EQ(1u, pictures.size());
  EXPECT_EQ(named("chooseCard")->getPosition(), pictures[0]->getPosition());
  ASSERT_TRUE(tap("buttonCancel"));
  EXPECT_TRUE(course->getCardLayer()->isVisible());
  EXPECT_FALSE(course->getShowLayer()->isVisible());
  EXPECT_TRUE(guide()->isVisible());
  ASSERT_TRUE(tap("buttonYes"));  // each visit adds a new picture
  size_t count = 0;
  for (stage::Node* child : course->getShowLayer()->getChildren())
    count += stage::inspect::imageOf(child) == "guide_cardInfowood.png" ? 1 : 0;
  EXPECT_EQ(2u, count);
  // Choosing, going back and opening the description are all local. The request goes out only with
  // buttonOk.
  EXPECT_TRUE(sentNames().empty());
}

class RevealTest : public CourseViewTest {
 protected:
  void resetState() override {
    CourseViewTest::resetState();
    revealed.clear();
    // The maker notes card ids instead of GameCard pointers, so the record stays readable whatever
    // becomes of the cards. The fixture holds a reference to the layer it returns, which keeps the
    // layer valid for the checks on its parent.
    ScreenLinks::setLotteryResultMaker(
        [this](bool multiple, const std::vector<GameCard*>& cards) -> stage::Node* {
          std::vector<int> ids;
          for (GameCard* card : cards) ids.push_back(card->getCardProperty()->id);
          revealed.push_back({multiple, ids});
          reveal = stage::Layer::create();
          reveal->setName("reveal");
          return reveal.get();
        });
  }
  void TearDown() override {
    reveal.reset();
    CourseViewTest::TearDown();
  }
  // The choice of the fire card, at its description.
  Course* toTheDescription() {
    Course* course = openCourse();
    toTheCards(course);
    tapAt(cardAt(course, 1));
    readGuide();
    tap("buttonYes");
    return course;
  }
  // The uid is 1001 even when ret reports a failure, so a test can tell that a failed reply's uid
  // is not stored.
  static GH::Guide_res reply(int ret, const std::vector<int>& cards) {
    GH::Guide_res r;
    r.set_ret(ret);
    r.set_uid(1001);
    for (int id : cards) r.add_cardid(id);
    return r;
  }
  struct Reveal {
    bool multiple;
    std::vector<int> ids;
  };
  std::vector<Reveal> revealed;
  stage::RefPtr<stage::Layer> reveal;
};

TEST_F(RevealTest, OkSendsTheChoiceOnceAndAFailedReplyChangesNothing) {
  Course* course = toTheDescription();
  const size_t bag = gm->m_bagCardList.size();
  ASSERT_TRUE(tap("buttonOk"));
  ASSERT_TRUE(tap("buttonOk"));
  EXPECT_EQ(std::vector<std::string>{"GH.Guide_req"}, sentNames());
  const auto request = lastSent<GH::Guide_req>();
  EXPECT_EQ(kDevice, request.udid());
  EXPECT_EQ("Lio", request.name());
  EXPECT_EQ(5524, request.cardid());
  // The main card and the name are stored as soon as the request is sent, while the uid stays 0
  // until a good reply brings it.
  EXPECT_EQ(5524, gm->m_playerInfo.mainCardId);
  EXPECT_EQ("Lio", gm->m_playerInfo.name);
  EXPECT_FALSE(overlayShown());

  deliver(reply(0, {5524}));
  EXPECT_TRUE(course->isVisible());
  EXPECT_NE(nullptr, course->getChosenCard());
  EXPECT_TRUE(revealed.empty());
  EXPECT_EQ(0, gm->m_playerInfo.uid);
  ASSERT_TRUE(tap("buttonOk"));
  // A failed reply does not allow a second request, yet the course goes on waiting: the good reply
  // below is still accepted.
  EXPECT_EQ(1u, sentCount("GH.Guide_req"));

  // The good reply: the known cards are revealed on the course's scene; none goes into the bag.
  stage::LogCapture log;
  deliver(reply(1, {5524, 99999, 101}));
  EXPECT_TRUE(
      log.contains("the course's reply names card 99999, which the tables lack: left out of the reveal"));
  ASSERT_EQ(1u, revealed.size());
  EXPECT_TRUE(revealed[0].multiple);
  // The known cards keep the reply's order once 99999 has been dropped.
  EXPECT_EQ((std::vector<int>{5524, 101}), revealed[0].ids);
  EXPECT_EQ(1001, gm->m_playerInfo.uid);
  EXPECT_FALSE(course->isVisible());
  EXPECT_EQ(nullptr, course->getChosenCard());
  // The reveal has to be a sibling of the course, not its child, because the course is hidden by
  // now and would hide it too.
  EXPECT_EQ(course->getParent(), reveal->getParent());
  EXPECT_EQ(bag, gm->m_bagCardList.size());
  deliver(reply(1, {5524}));  // a second reply is not this course's
  EXPECT_EQ(1u, revealed.size());
}

// The reply is a good one, but buttonOk has not been pressed. Taking it would reveal cards for a
// choice that was never sent.
TEST_F(RevealTest, AReplyBeforeTheChoiceIsNotTheCourses) {
  Course* course = toTheDescription();
  deliver(reply(1, {5524}));
  EXPECT_TRUE(revealed.empty());
  EXPECT_TRUE(course->isVisible());
}

TEST_F(CourseViewTest, WithoutARevealTheReplyOpensTheHomeStep) {
  ScreenLinks::setLotteryResultMaker(nullptr);
  openCourse();
  Course* course = screenOfKind<Course>();
  toTheCards(course);
  tapAt(cardAt(course, 0));
  readGuide();
  ASSERT_TRUE(tap("buttonYes"));
  ASSERT_TRUE(tap("buttonOk"));
  stage::LogCapture log;
  GH::Guide_res r;
  r.set_ret(1);
  r.set_uid(1001);
  r.add_cardid(5514);
  deliver(r);
  EXPECT_TRUE(log.contains("the starting cards are not revealed: the course goes on to its home step"));
  // The change of scene takes effect with the next frame, so the home step cannot be found before
  // this.
  step();
  EXPECT_NE(nullptr, screenOfKind<CourseHome>());
}

TEST_F(CourseViewTest, TheHomeStepOnBothLayouts) {
  struct Case {
    bool tall;
    stage::Point guide;
    stage::Point picture;
    stage::Point hand;
  };
  // On the tall layout the guide moves up by 176 (694 to 870), while the picture and the hand both
  // move by 94 (640 to 734 and 160 to 254), so one common offset would not do.
  const std::vector<Case> cases = {
      {false, {320, 694}, {320, 640}, {130, 160}},
      {true, {320, 870}, {320, 734}, {130, 254}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tall);
    setUpLayout(c.tall);
    gm->m_playerInfo.mainCardId = 5524;
    gm->m_playerInfo.name = "Lio";
    ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCourseHomeScene));
    step();
    CourseHome* home = screenOfKind<CourseHome>();
    ASSERT_NE(nullptr, home);
    EXPECT_EQ("", stage::SceneValidator::report("guidehome.ccbi", home->sceneBindings()));
    ASSERT_NE(nullptr, guide());
    EXPECT_EQ(home, guide()->getParent());
    EXPECT_EQ(4, guide()->getStep());
    EXPECT_EQ(c.guide, guide()->getBackdrop()->getPosition());
    ASSERT_NE(nullptr, home->getCardPicture());
    EXPECT_EQ("guide_card_fire.png", stage::inspect::imageOf(home->getCardPicture()));
    EXPECT_EQ(c.picture, home->getCardPicture()->getPosition());
    ASSERT_NE(nullptr, gm->getGuideHand());
    EXPECT_EQ(c.hand, gm->getGuideHand()->getPosition());
    EXPECT_EQ(home, gm->getGuideHand()->getParent());
    EXPECT_EQ("Lio", text("playerName"));
    EXPECT_EQ("Lio", text("playerName2"));
    EXPECT_TRUE(ManagerHelper::getInstance()->isTicking());

    // Step 4 read: it slides out; the quest button opens quest selection for the course.
    readGuide();
    advance(0.4);
    EXPECT_EQ(c.guide + stage::Point(640, 0), guide()->getBackdrop()->getPosition());
    // Held past the change of scene. Without the reference the old layer could be freed and its
    // address reused, and the comparison with the new guide would mean nothing.
    stage::RefPtr<stage::Layer> homeGuide(gm->getGuideLayer());
    // Starts from a value other than 1, so the 1 found afterwards must come from the quest button.
    gm->m_roomType = 3;
    ASSERT_TRUE(tap("guide_quest"));
    EXPECT_EQ(1, gm->m_roomType);
    step();
    EXPECT_NE(nullptr, screenOfKind<BattleQuest>());
    EXPECT_EQ(nullptr, homeGuide->getParent());
    EXPECT_NE(homeGuide.get(), gm->getGuideLayer());  // quest selection shows its own, step 5
  }
}

// Card 26 is not one of the three starting cards, so there is no picture to choose for it, and the
// step must still open.
TEST_F(CourseViewTest, TheHomeStepShowsNoPictureForAnotherMainCard) {
  gm->m_playerInfo.mainCardId = 26;
  ASSERT_TRUE(ScreenLinks::openScene(ScreenLinks::kCourseHomeScene));
  step();
  CourseHome* home = screenOfKind<CourseHome>();
  ASSERT_NE(nullptr, home);
  EXPECT_EQ(nullptr, home->getCardPicture());
  switchScene(stage::Scene::create());
  step();
  // Leaving the home step clears the manager's hand, but its guide layer stays set and has merely
  // lost its parent.
  EXPECT_EQ(nullptr, gm->getGuideHand());
  EXPECT_EQ(nullptr, gm->getGuideLayer()->getParent());
}

}  // namespace
