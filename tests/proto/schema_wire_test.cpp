// The wire encoding of the message classes, byte for byte where the server relies on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "proto/Glimmerhold.pb.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes partial(const google::protobuf::Message& m) {
  Bytes out(m.ByteSizeLong());
  EXPECT_TRUE(m.SerializePartialToArray(out.data(), static_cast<int>(out.size())));
  return out;
}

template <typename M>
bool parse(M& m, const Bytes& b) {
  return m.ParseFromArray(b.data(), static_cast<int>(b.size()));
}

}  // namespace

TEST(SchemaWire, SmallRequestsEncodeAsTheServerExpects) {
  GH::Heartbeat_req heartbeat;
  heartbeat.set_uid(5);
  EXPECT_EQ(partial(heartbeat), (Bytes{0x08, 0x05}));

  GH::Connection_req login;
  login.set_uid(1);
  EXPECT_EQ(partial(login), (Bytes{0x08, 0x01}));
  login.set_uid(-1);  // sign-extended to ten bytes
  EXPECT_EQ(partial(login), (Bytes{0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));

  GH::Connection_res reply;  // ret is field 17: a two-byte tag
  reply.set_ret(1);
  EXPECT_EQ(partial(reply), (Bytes{0x88, 0x01, 0x01}));

  GH::Guide_req guide;  // written in number order whatever order the setters ran in
  guide.set_cardid(5514);
  guide.set_name("ab");
  guide.set_udid(7);
  EXPECT_EQ(partial(guide), (Bytes{0x08, 0x07, 0x12, 0x02, 'a', 'b', 0x18, 0x8A, 0x2B}));
}

TEST(SchemaWire, RepeatedInt32IsWrittenUnpackedAndReadInBothForms) {
  GH::Guide_res res;
  res.set_ret(1);
  res.add_cardid(1);
  res.add_cardid(2);
  EXPECT_EQ(partial(res), (Bytes{0x08, 0x01, 0x18, 0x01, 0x18, 0x02}));

  GH::Guide_res packed;
  ASSERT_TRUE(parse(packed, {0x08, 0x01, 0x1A, 0x02, 0x01, 0x02}));
  ASSERT_EQ(packed.cardid_size(), 2);
  EXPECT_EQ(packed.cardid(0), 1);
  EXPECT_EQ(packed.cardid(1), 2);

  GH::Guide_res mixed;  // one unpacked, then a packed block: arrival order kept
  ASSERT_TRUE(parse(mixed, {0x08, 0x01, 0x18, 0x09, 0x1A, 0x02, 0x03, 0x04}));
  ASSERT_EQ(mixed.cardid_size(), 3);
  EXPECT_EQ(mixed.cardid(0), 9);
  EXPECT_EQ(mixed.cardid(2), 4);
}

TEST(SchemaWire, HasBitsDecideWhatIsWritten) {
  GH::CreatePlayer_res res;
  EXPECT_EQ(res.ByteSizeLong(), 0u);
  res.set_ret(0);
  res.set_uid(0);  // set to zero is still written
  EXPECT_EQ(partial(res), (Bytes{0x08, 0x00, 0x10, 0x00}));

  GH::CreatePlayer_res back;
  ASSERT_TRUE(parse(back, {0x08, 0x00, 0x10, 0x00}));
  EXPECT_TRUE(back.has_uid());
  GH::CreatePlayer_res absent;
  ASSERT_TRUE(parse(absent, {0x08, 0x01}));
  EXPECT_FALSE(absent.has_uid());
  EXPECT_EQ(absent.uid(), 0);

  res.clear_uid();
  EXPECT_EQ(partial(res), (Bytes{0x08, 0x00}));
}

TEST(SchemaWire, EmptyPayloads) {
  GH::getCurrnetRoundBOSSDetail_res noRequired;
  EXPECT_TRUE(parse(noRequired, {}));
  GH::FightMessage_res_superLink link;
  EXPECT_TRUE(parse(link, {}));
  GH::Heartbeat_res withRequired;
  EXPECT_FALSE(parse(withRequired, {}));
}

TEST(SchemaWire, RoundTripWithEveryFieldKind) {
  GH::createRoomOrJoinRoom_res room;
  room.set_ret(1);
  room.set_type(2);
  room.set_content_1("héllo");
  GH::comrade* mate = room.add_friends();
  mate->set_uid(-3);
  mate->set_name("bot");
  mate->set_lv(12);
  mate->set_curhpprecent(100);
  mate->set_isknown(0);
  mate->set_betgold(0);
  GH::createRoomOrJoinRoom_res_playerChanged* change = room.add_playerchange();
  change->set_cupid(4);
  change->mutable_player()->set_name("late");
  change->set_bout(2);

  GH::createRoomOrJoinRoom_res back;
  Bytes bytes = partial(room);
  ASSERT_TRUE(back.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())));
  EXPECT_EQ(back.content_1(), "héllo");
  ASSERT_EQ(back.friends_size(), 1);
  EXPECT_EQ(back.friends(0).uid(), -3);
  EXPECT_EQ(back.friends(0).name(), "bot");
  ASSERT_EQ(back.playerchange_size(), 1);
  EXPECT_TRUE(back.playerchange(0).has_player());
  EXPECT_EQ(back.playerchange(0).player().name(), "late");
  EXPECT_EQ(back.SerializePartialAsString(), room.SerializePartialAsString());

  GH::someOneJoinIn_res joined;  // the reserved word gets an underscore
  joined.mutable_friend_()->set_uid(9);
  EXPECT_TRUE(joined.has_friend_());
}

TEST(SchemaWire, UnsetRequiredFieldsAreLeftOutNotFatal) {
  GH::GuideComplete_req req;  // uid and status both required
  req.set_status(2);
  EXPECT_FALSE(req.IsInitialized());
  Bytes bytes = partial(req);
  EXPECT_EQ(bytes, (Bytes{0x10, 0x02}));

  GH::GuideComplete_req back;
  EXPECT_FALSE(parse(back, bytes));  // the full parse reports the missing field ...
  EXPECT_EQ(back.status(), 2);       // ... and keeps what it read
  EXPECT_FALSE(back.has_uid());
  EXPECT_EQ(back.uid(), 0);
  EXPECT_TRUE(back.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())));
}

TEST(SchemaWire, UnknownAndMisfitFieldsAreKept) {
  // Field 3 is not declared in a bag card: kept and written back after the known fields.
  GH::GetCardsBagInfo_res_cardProperties card;
  const Bytes withThree = {0x18, 0x63, 0x08, 0x01, 0x10, 0x02, 0x20, 0x01, 0x28, 0x00, 0x30, 0x07};
  ASSERT_TRUE(parse(card, withThree));
  EXPECT_EQ(card.cardindex(), 7);
  EXPECT_EQ(partial(card), (Bytes{0x08, 0x01, 0x10, 0x02, 0x20, 0x01, 0x28, 0x00, 0x30, 0x07, 0x18, 0x63}));

  // A declared number with the wrong wire type is unknown; the required field stays unset.
  GH::Connection_req misfit;
  EXPECT_FALSE(parse(misfit, {0x0A, 0x01, 0x41}));
  EXPECT_FALSE(misfit.has_uid());
  EXPECT_EQ(partial(misfit), (Bytes{0x0A, 0x01, 0x41}));

  // A singular field that comes twice keeps the last value.
  GH::Connection_req twice;
  ASSERT_TRUE(parse(twice, {0x08, 0x01, 0x08, 0x02}));
  EXPECT_EQ(twice.uid(), 2);

  // Cut short: the parse fails.
  GH::Guide_req cut;
  EXPECT_FALSE(parse(cut, {0x08, 0x01, 0x12, 0x05, 'a'}));
}
