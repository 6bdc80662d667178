// The SP-skill screen over the shipped resources: the slot rows, the owned list, putting on, replacing
// and taking off skills as the replies name them, and the slots written back when the screen goes.

#include <string>
#include <vector>

#include "card_work_fixture.h"
#include "cards/SpEquip.h"
#include "cards/SpRules.h"
#include "engine/SceneValidator.h"
#include "proto/Glimmerhold.pb.h"

namespace cardtest {
namespace {

// Fixture for the SP screen. The slots in gm fill the rows when the screen opens, the owned reply
// builds the list, and each manage reply changes one row and the list's buttons. The rows reach gm
// again only when the screen goes, so until then the tests read the rows and not the record.
class SpTest : public CardWorkTest {
 protected:
  void resetState() override {
    CardWorkTest::resetState();
    // Rows 0 and 2 hold skills 4 and 7; rows 1 and 3 are empty. ownedReply() marks the same two
    // skills as worn, so the two must be changed together.
    setSlots({4, -1, 7, -1});
  }

  // An id without a record in the skill table, such as -1, becomes a blank record, so that the
  // list keeps one entry per slot and positions do not shift. The screen reads a blank one as
  // skill -1.
  void setSlots(const std::vector<int>& ids) {
    gm->m_ownSpSlots.clear();
    for (int id : ids) {
      if (SpSkill* record = gm->m_spSkillTable.get(id)) {
        gm->m_ownSpSlots.pushBack(record);
      } else {
        // adopt takes over the reference that new created and drops it when this block ends; from
        // then on the blank record lives by the list's own reference.
        auto empty = stage::RefPtr<SpSkill>::adopt(new SpSkill());
        gm->m_ownSpSlots.pushBack(empty.get());
      }
    }
  }

  // Opening also sends the request for the owned skills. It is left unanswered here, so the
  // overlay is up and there is no list until the test delivers a reply.
  SpEquip* openSp() {
    {
      stage::LogCapture quiet;
      EXPECT_TRUE(ScreenLinks::openScene(ScreenLinks::kSpEquipScene));
      step();
    }
    return screenOfKind<SpEquip>();
  }

  // The owned skills 1 to 6 and 7; 4 and 7 sit in slots.
  static GH::getOwnSpSkill_res ownedReply(int ret = 0) {
    GH::getOwnSpSkill_res reply;
    reply.set_ret(ret);
    for (int id : {1, 2, 3, 4, 5, 6, 7}) {
      GH::getOwnSpSkill_res_ownSpSkill* owned = reply.add_skill();
      owned->set_skillid(id);
      owned->set_isequip(id == 4 || id == 7 ? 1 : 0);
    }
    return reply;
  }
  // Type 1 puts a skill on and type 0 takes it off. The slot counts from 0, and a ret of 0 is the
  // success.
  static GH::manageSpSkill_res managed(int type, int skillId, int slot, int ret = 0) {
    GH::manageSpSkill_res reply;
    reply.set_ret(ret);
    reply.set_requesttype(type);
    reply.set_skillid(skillId);
    reply.set_skillindex(slot);
    return reply;
  }

  // Node names count the slots from 0, although the number shown in the row starts at 1. The
  // result is null when the node is missing or is of another class.
  SpEquipCell* slotRow(int index) const {
    return dynamic_cast<SpEquipCell*>(named("spSlot" + std::to_string(index)));
  }
  SpSkillCell* skillRow(int id) const {
    return dynamic_cast<SpSkillCell*>(named("spSkill" + std::to_string(id)));
  }
  // Taps the button of that name inside the row.
  bool tapIn(stage::Node* row, const std::string& button) {
    // The search starts at the row because the rows share their button names; a search of the
    // whole scene could hit the button of another row.
    if (!stage::inspect::tapNode(stage::inspect::findByName(row, button))) return false;
    step();
    return true;
  }
  std::vector<int> slotIds() const {
    std::vector<int> out;
    for (SpSkill* slot : gm->m_ownSpSlots) out.push_back(slot->id);
    return out;
  }
};

TEST_F(SpTest, TheFilesBindTheirTables) {
  stage::RefPtr<SpEquip> screen(SpEquip::create());
  EXPECT_EQ("", stage::SceneValidator::report("spequip.ccbi", screen->sceneBindings()));
  stage::RefPtr<SpEquipCell> slot(SpEquipCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("spequipNode.ccbi", slot->sceneBindings()));
  stage::RefPtr<SpSkillCell> owned(SpSkillCell::create());
  EXPECT_EQ("", stage::SceneValidator::report("spSkillNode.ccbi", owned->sceneBindings()));
}

TEST_F(SpTest, OneRowPerSlotNumberedFromOneEmptySlotsWithoutPicture) {
  SpEquip* screen = openSp();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(8, gm->m_screenCode);
  EXPECT_TRUE(overlayShown());
  EXPECT_EQ(1u, sentCount("GH.getOwnSpSkill_req"));
  ASSERT_EQ(4u, screen->getSlotRows().size());
  // The rows lie 220 apart from the top down: slot i is at 770 - 220 * i, so slot 3 comes out at
  // 110.
  const float ys[] = {770, 550, 330, 110};
  for (int i = 0; i < 4; ++i) {
    SpEquipCell* row = slotRow(i);
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(screen->getContainer(), row->getParent());
    EXPECT_EQ(stage::Point(320, ys[i]), row->getPosition());
    EXPECT_FLOAT_EQ(ys[i], SpRules::slotRowY(i));
    EXPECT_EQ(std::to_string(i + 1), stage::inspect::textOf(stage::inspect::findByName(row, "spNumber")));
    // Follows setSlots({4, -1, 7, -1}): the odd rows are empty. Each row carries both menus and
    // shows just one of them, according to whether it holds a skill.
    const bool empty = i % 2 == 1;
    EXPECT_EQ(empty ? -1 : (i == 0 ? 4 : 7), row->getSkillId());
    EXPECT_EQ(empty, row->getChildByTag(SpEquipCell::kEmptyMenuTag)->isVisible());
    EXPECT_EQ(!empty, row->getChildByTag(SpEquipCell::kFilledMenuTag)->isVisible());
    EXPECT_EQ(!empty, row->getSpImage()->isVisible());
  }
  EXPECT_EQ("sp_04.png", stage::inspect::imageOf(slotRow(0)->getSpImage()));
  EXPECT_EQ("sp_07.png", stage::inspect::imageOf(slotRow(2)->getSpImage()));

  deliver(ownedReply());
  EXPECT_FALSE(overlayShown());
  SkillList* list = screen->getSkillList();
  ASSERT_NE(list, nullptr);
  // x 640 is one screen width to the right, so the list is out of view until its layer slides by
  // -640.
  EXPECT_EQ(stage::Point(640, 100), list->getPosition());
  EXPECT_EQ(7u, list->getRows().size());
  EXPECT_EQ(stage::Size(640, 510), list->getTable()->getViewSize());
  // A skill that sits in a slot has its button disabled, so it can't be put on a second time.
  EXPECT_FALSE(list->rowOf(4)->isEquipEnabled());
  EXPECT_TRUE(list->rowOf(5)->isEquipEnabled());
  EXPECT_FALSE(reachable("spButtonEquip"));  // the list waits out of sight
}

TEST_F(SpTest, PuttingASkillOnAnEmptySlot) {
  SpEquip* screen = openSp();
  deliver(ownedReply());
  ASSERT_TRUE(tapIn(slotRow(1), "buttonEquip"));
  EXPECT_EQ(1, screen->getSelectIndex());
  // The other rows slide away to the left. The chosen one changes its parent, keeps its x and
  // moves to y 700, above the list, to stay in sight while the player picks.
  EXPECT_EQ(screen, slotRow(1)->getParent());  // lifted out of the container
  EXPECT_FALSE(slotRow(1)->getChildByTag(SpEquipCell::kEmptyMenuTag)->isVisible());
  advance(0.25);
  EXPECT_EQ(stage::Point(320, 700), slotRow(1)->getPosition());
  // One screen width to the left: 320 - 640 = -320.
  EXPECT_EQ(stage::Point(320 - 640, 770), slotRow(0)->getPosition());
  EXPECT_FALSE(screen->getSlotView()->isTouchEnabled());
  EXPECT_FALSE(reachable("spView"));
  ASSERT_TRUE(named("spLayer")->isVisible());
  EXPECT_FLOAT_EQ(-640, named("spLayer")->getPositionX());  // "Default Timeline" slid the list in
  SpSkillCell* two = skillRow(2);
  ASSERT_NE(two, nullptr);
  ASSERT_TRUE(stage::inspect::isReachable(stage::inspect::findByName(two, "spButtonEquip")))
      << stage::inspect::describeReach(
             stage::inspect::reachOf(stage::inspect::findByName(two, "spButtonEquip")));
  ASSERT_TRUE(tapIn(two, "spButtonEquip"));
  ASSERT_EQ(1u, sentCount("GH.manageSpSkill_req"));
  // The request names the skill picked from the list and the slot chosen before it, counted from
  // 0.
  const GH::manageSpSkill_req request = lastSent<GH::manageSpSkill_req>();
  EXPECT_EQ(1, request.requesttype());
  EXPECT_EQ(2, request.skillid());
  EXPECT_EQ(1, request.skillindex());
  EXPECT_TRUE(overlayShown());

  deliver(managed(1, 2, 1));
  EXPECT_FALSE(overlayShown());
  // Row, picture and list button change when the reply comes, not at the tap. The row returns to
  // the container at once, while the slide back to its place takes the time advanced below.
  EXPECT_EQ(2, slotRow(1)->getSkillId());
  EXPECT_EQ("sp_02.png", stage::inspect::imageOf(slotRow(1)->getSpImage()));
  EXPECT_FALSE(screen->getSkillList()->rowOf(2)->isEquipEnabled());
  EXPECT_EQ(screen->getContainer(), slotRow(1)->getParent());
  EXPECT_TRUE(slotRow(1)->getChildByTag(SpEquipCell::kFilledMenuTag)->isVisible());
  EXPECT_FALSE(named("spLayer")->isVisible());
  advance(0.35);
  EXPECT_EQ(stage::Point(320, 550), slotRow(1)->getPosition());
  EXPECT_EQ(stage::Point(320, 770), slotRow(0)->getPosition());
  EXPECT_TRUE(screen->getSlotView()->isTouchEnabled());
  EXPECT_TRUE(reachable("spView"));
}

// The reply names only the skill that came in. The one that left must be taken from the row before
// it is overwritten: here 4 makes room for 1 and can then be put on again.
TEST_F(SpTest, ReplacingFreesTheSkillThatLeftTheSlot) {
  SpEquip* screen = openSp();
  deliver(ownedReply());
  ASSERT_TRUE(tapIn(slotRow(0), "buttonReplace"));
  // The flag tells the reply's handler that a skill has to be freed; it must be cleared
  // afterwards, or a later plain equip would free one as well.
  EXPECT_TRUE(screen->isReplacing());
  advance(0.25);
  ASSERT_TRUE(tapIn(skillRow(1), "spButtonEquip"));
  EXPECT_EQ(1, lastSent<GH::manageSpSkill_req>().skillid());
  EXPECT_EQ(0, lastSent<GH::manageSpSkill_req>().skillindex());
  deliver(managed(1, 1, 0));
  EXPECT_FALSE(screen->isReplacing());
  EXPECT_EQ(1, slotRow(0)->getSkillId());
  EXPECT_TRUE(screen->getSkillList()->rowOf(4)->isEquipEnabled());
  EXPECT_FALSE(screen->getSkillList()->rowOf(1)->isEquipEnabled());
  EXPECT_TRUE(slotRow(0)->getChildByTag(SpEquipCell::kFilledMenuTag)->isVisible());
}

// Taking off sends its request straight from the row, without the list. The reply empties the row
// and enables the skill's button in the list again.
TEST_F(SpTest, TakingASkillOffEmptiesItsSlot) {
  SpEquip* screen = openSp();
  deliver(ownedReply());
  ASSERT_TRUE(tapIn(slotRow(2), "buttonReload"));
  const GH::manageSpSkill_req request = lastSent<GH::manageSpSkill_req>();
  EXPECT_EQ(0, request.requesttype());
  EXPECT_EQ(7, request.skillid());
  EXPECT_EQ(2, request.skillindex());
  deliver(managed(0, 7, 2));
  EXPECT_EQ(-1, slotRow(2)->getSkillId());
  EXPECT_FALSE(slotRow(2)->getSpImage()->isVisible());
  EXPECT_TRUE(slotRow(2)->getChildByTag(SpEquipCell::kEmptyMenuTag)->isVisible());
  EXPECT_FALSE(slotRow(2)->getChildByTag(SpEquipCell::kFilledMenuTag)->isVisible());
  EXPECT_TRUE(screen->getSkillList()->rowOf(7)->isEquipEnabled());
}

TEST_F(SpTest, RepliesOfAnotherTypeOrForASlotOutsideTheRowsChangeNothing) {
  SpEquip* screen = openSp();
  deliver(ownedReply());
  // logged is true for the two slots outside the rows. An unexpected type and a refusal are passed
  // over without that message.
  struct Row {
    std::string what;
    GH::manageSpSkill_res reply;
    bool logged;
  };
  const Row rows[] = {{"another requestType", managed(2, 3, 1), false},
                      {"a slot past the rows", managed(1, 3, 4), true},
                      {"a slot below 0", managed(0, 4, -1), true},
                      {"a refusal", managed(1, 3, 1, -1), false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A new capture for each row, so a message from the previous reply can't satisfy the check.
    stage::LogCapture log;
    deliver(r.reply);
    EXPECT_EQ(r.logged, log.contains("SP skills: the reply names slot"));
    EXPECT_EQ((std::vector<int>{4, -1, 7, -1}),
              (std::vector<int>{slotRow(0)->getSkillId(), slotRow(1)->getSkillId(), slotRow(2)->getSkillId(),
                                slotRow(3)->getSkillId()}));
    EXPECT_TRUE(screen->getSkillList()->rowOf(3)->isEquipEnabled());
  }
  // Slot 4 with four rows is one past the last, index 3, so there is no change to apply.
  EXPECT_EQ(SpRules::Change::Kind::None, SpRules::change(1, 3, 4, 4, false, -1).kind);
  // The skill in the slot is reported as freed only while replacing; the same call without the
  // flag gives -1.
  EXPECT_EQ(4, SpRules::change(1, 3, 0, 4, true, 4).freedSkill);
  EXPECT_EQ(-1, SpRules::change(1, 3, 0, 4, false, 4).freedSkill);
}

TEST_F(SpTest, LeavingWritesTheSlotsBackInRowOrderASkillWithoutRecordAsEmpty) {
  SpEquip* screen = openSp();
  deliver(ownedReply());
  ASSERT_TRUE(tapIn(slotRow(1), "buttonEquip"));
  // The row takes the id from the reply without looking for a record, so it holds 99 until the
  // slots are written back.
  deliver(managed(1, 99, 1));  // 99: not in the SP table
  EXPECT_EQ(99, slotRow(1)->getSkillId());
  EXPECT_FALSE(slotRow(1)->getSpImage()->isVisible());  // no record, no picture
  // These two replies follow no tap: the slot comes from the reply, not from the row selected on
  // the screen.
  deliver(managed(1, 6, 3));
  deliver(managed(0, 4, 0));
  ASSERT_NE(screen, nullptr);
  stage::LogCapture quiet;
  ScreenLinks::openScene(ScreenLinks::kCardBagScene);
  step();
  EXPECT_EQ(nullptr, screenOfKind<SpEquip>());
  // Slot 0 was emptied, slot 1 held 99, which has no record and so becomes empty, slot 2 was left
  // alone and slot 3 received 6.
  EXPECT_EQ((std::vector<int>{-1, -1, 7, 6}), slotIds());
  // The slot must point at the table's own record, not at a copy of it.
  EXPECT_EQ(gm->m_spSkillTable.get(7), gm->m_ownSpSlots.at(2));
}

TEST_F(SpTest, WithoutAnOwnedListTheListButtonsDoNothing) {
  SpEquip* screen = openSp();
  // A refused reply lifts the overlay but builds no list. Sliding the slots away would then leave
  // the player with nothing to choose from, so the buttons that lead to the list must leave the
  // screen as it is.
  deliver(ownedReply(-1));
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(nullptr, screen->getSkillList());
  ASSERT_TRUE(tap("spView"));
  // The taps themselves succeed; the checks below show that no row was lifted or moved, no
  // replacing was begun and no request sent.
  ASSERT_TRUE(tapIn(slotRow(1), "buttonEquip"));
  ASSERT_TRUE(tapIn(slotRow(0), "buttonReplace"));
  advance(0.3);
  EXPECT_FALSE(named("spLayer")->isVisible());
  EXPECT_TRUE(reachable("spView"));
  EXPECT_EQ(screen->getContainer(), slotRow(1)->getParent());
  EXPECT_EQ(stage::Point(320, 770), slotRow(0)->getPosition());
  EXPECT_FALSE(screen->isReplacing());
  EXPECT_EQ(0u, sentCount("GH.manageSpSkill_req"));
  ASSERT_TRUE(tapIn(slotRow(0), "buttonReload"));  // taking off needs no list
  EXPECT_EQ(1u, sentCount("GH.manageSpSkill_req"));
}

TEST_F(SpTest, BrowsingShowsTheListWithoutItsButtonsAndReturnSlidesTheSlotsBack) {
  SpEquip* screen = openSp();
  deliver(ownedReply());
  ASSERT_TRUE(tap("spView"));
  EXPECT_EQ(SpEquip::kBrowseMode, screen->getListMode());
  // While browsing no slot row is lifted above the list, and the table is 740 high instead of the
  // 510 it starts with.
  EXPECT_EQ(stage::Size(640, 740), screen->getSkillList()->getTable()->getViewSize());
  advance(0.25);
  // Here the whole slot view moves, whereas choosing a slot moves the rows one by one. Its touches
  // are off while it is away.
  EXPECT_EQ(-640, screen->getSlotView()->getPositionX());
  EXPECT_FALSE(screen->getSlotView()->isTouchEnabled());
  EXPECT_FALSE(reachable("spButtonEquip"));
  // The row itself is in reach although its button is not, so the list is on screen and only the
  // putting on is withheld.
  EXPECT_TRUE(reachable("spSkill1"));
  ASSERT_TRUE(tap("buttonReturn"));
  advance(0.25);
  EXPECT_EQ(0, screen->getSlotView()->getPositionX());
  EXPECT_TRUE(reachable("spView"));
  EXPECT_FALSE(named("spLayer")->isVisible());
}

}  // namespace
}  // namespace cardtest
