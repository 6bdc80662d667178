// The records of other players: which fields each source fills and which keep their defaults, and the
// home's friend list (kind 3) in GameManager's friend table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FriendInfo.h"
#include "core/GameManager.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace {

class FriendRecordsTest : public ghtest::ScreenTest {
 protected:
  static GH::FriendProperties entry(int id, int mainCardId, int hasMessage = 0) {
    GH::FriendProperties e;
    e.set_friendid(id);
    e.set_level(14);
    e.set_name("Bo" + std::to_string(id));
    e.set_headiconname("head_of_the_entry.png");
    e.set_lefttime(75);
    e.set_hasmessage(hasMessage);
    e.set_maincardid(mainCardId);
    e.set_fightcapacity(4200 + id);
    e.set_applytime(33);
    return e;
  }
};

// The filler table: every source's fields, and the defaults of the fields it does not fill.
TEST_F(FriendRecordsTest, EachSourceFillsItsOwnFields) {
  struct Row {
    const char* source;
    stage::RefPtr<FriendInfo> record;
    std::string head;
    int leftTime, hasMessage, fightCapacity, applyTime, prise, deprise;
  };
  GH::searchFriend_res_FriendSearched found;
  found.set_friendid(7);
  found.set_level(14);
  found.set_name("Bo7");
  found.set_headiconname("head_of_the_entry.png");
  found.set_lefttime(75);
  found.set_maincardid(101);
  GH::getTeammate_res_Teammate mate;
  mate.set_friendid(7);
  mate.set_level(14);
  mate.set_name("Bo7");
  mate.set_headiconname("head_of_the_entry.png");
  mate.set_lefttime(75);
  mate.set_isfriend(1);
  mate.set_maincardid(101);
  mate.set_prise(4);
  mate.set_deprise(2);
  stage::RefPtr<Teammate> teammate(Teammate::of(mate));

  const std::string templateHead = gm->getCardProperty(101)->image_head;
  ASSERT_NE("head_of_the_entry.png", templateHead);
  const Row rows[] = {
      // kind 0 takes the template's head even though the entry has one
      {"friends screen list", FriendInfo::ofFriendsScreenList(entry(7, 101, 2)), templateHead, 75, 2, -1, 33,
       0, 0},
      {"the home's list", FriendInfo::ofHomeList(entry(7, 101, 2)), "head_of_the_entry.png", -1, 2, 4207, 0,
       0, 0},
      {"a search result", FriendInfo::ofSearch(found), "head_of_the_entry.png", 75, 0, -1, 0, 0, 0},
      {"a teammate", teammate.get(), "head_of_the_entry.png", -1, 0, -1, 0, 4, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.source);
    const FriendInfo& f = *r.record;
    EXPECT_EQ(7, f.friendId);
    EXPECT_EQ(14, f.level);
    EXPECT_EQ("Bo7", f.name);
    EXPECT_EQ(101, f.mainCardId);
    EXPECT_EQ(r.head, f.headIconName);
    EXPECT_EQ(r.leftTime, f.leftTime);
    EXPECT_EQ(r.hasMessage, f.hasMessage);
    EXPECT_EQ(r.fightCapacity, f.fightCapacity);
    EXPECT_EQ(r.applyTime, f.applyTime);
    EXPECT_EQ(r.prise, f.prise);
    EXPECT_EQ(r.deprise, f.deprise);
    EXPECT_EQ(-1, f.kind);
  }
  EXPECT_EQ(1, teammate->isFriend);
  EXPECT_EQ(0, Teammate::create()->isFriend);
}

// A main card the tables lack: the friends screen's record gets no head picture, the rest is filled.
TEST_F(FriendRecordsTest, AFriendWithoutTemplateHasNoHeadPicture) {
  stage::LogCapture log;
  stage::RefPtr<FriendInfo> f(FriendInfo::ofFriendsScreenList(entry(8, 999999)));
  EXPECT_EQ("", f->headIconName);
  EXPECT_EQ("Bo8", f->name);
  EXPECT_EQ(75, f->leftTime);
}

// The home's list refills the friend table while the home is on stage (screen code 0), in the list's
// order with the list's fields; off the home, and after a failed list, the table stays as it was.
TEST_F(FriendRecordsTest, TheHomesListRefillsTheFriendTableOnlyOnTheHome) {
  GH::GetFriendBag_res list;
  list.set_requesttype(3);
  list.set_ret(0);
  *list.add_frienddata() = entry(2003, 305);
  *list.add_frienddata() = entry(2001, 101, 1);

  gm->m_friendTable.set(99, FriendInfo::create());
  gm->m_screenCode = 6;
  deliver(list);
  ASSERT_EQ(1u, gm->m_friendTable.size());
  EXPECT_TRUE(gm->m_friendTable.contains(99));

  gm->m_screenCode = 0;
  list.set_ret(-1);
  deliver(list);
  EXPECT_TRUE(gm->m_friendTable.contains(99));

  list.set_ret(0);
  deliver(list);
  EXPECT_EQ((std::vector<int>{2003, 2001}), gm->m_friendTable.keys());
  const FriendInfo* f = gm->m_friendTable.get(2001);
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(2001, f->friendId);
  EXPECT_EQ("head_of_the_entry.png", f->headIconName);
  EXPECT_EQ(14, f->level);
  EXPECT_EQ("Bo2001", f->name);
  EXPECT_EQ(1, f->hasMessage);
  EXPECT_EQ(101, f->mainCardId);
  EXPECT_EQ(6201, f->fightCapacity);
  EXPECT_EQ(-1, f->leftTime);
  EXPECT_EQ(0, f->applyTime);

  // An empty list empties it.
  list.clear_frienddata();
  deliver(list);
  EXPECT_TRUE(gm->m_friendTable.empty());
}

}  // namespace
