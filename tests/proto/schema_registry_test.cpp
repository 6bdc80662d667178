// The schema as the running client sees it: lookup by full type name through the generated pool and
// factory, with no generated class named anywhere in this binary's sources.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pb = google::protobuf;

namespace {

// Returns null for an unknown name. The pool owns the descriptor, so callers must not delete it.
const pb::Descriptor* find(const std::string& name) {
  return pb::DescriptorPool::generated_pool()->FindMessageTypeByName(name);
}

// Lists each top-level type followed by the types nested directly in it. Going one level down is
// enough because the first test asserts that nested types contain none of their own. If the file
// is not registered, the list is empty.
std::vector<const pb::Descriptor*> allTypes() {
  const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName("Glimmerhold.proto");
  std::vector<const pb::Descriptor*> out;
  if (file == nullptr) return out;
  for (int i = 0; i < file->message_type_count(); ++i) {
    const pb::Descriptor* top = file->message_type(i);
    out.push_back(top);
    for (int j = 0; j < top->nested_type_count(); ++j) out.push_back(top->nested_type(j));
  }
  return out;
}

}  // namespace

// Pins the schema by its totals, so adding or removing a message or field means updating the
// numbers here.
TEST(SchemaRegistry, HoldsExactlyTheDeclaredTypesAndFields) {
  const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName("Glimmerhold.proto");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->package(), "GH");
  EXPECT_EQ(file->message_type_count(), 144);
  EXPECT_EQ(file->enum_type_count(), 0);
  EXPECT_EQ(file->service_count(), 0);
  EXPECT_EQ(file->extension_count(), 0);
  EXPECT_EQ(file->dependency_count(), 0);

  std::vector<const pb::Descriptor*> types = allTypes();
  // 144 top-level types plus 31 nested ones.
  EXPECT_EQ(types.size(), 175u);

  std::map<std::string, int> byKind;
  int fields = 0;
  int highest = 0;
  for (const pb::Descriptor* d : types) {
    EXPECT_LE(d->field_count(), 32) << d->full_name();
    for (int i = 0; i < d->nested_type_count(); ++i)
      EXPECT_EQ(d->nested_type(i)->nested_type_count(), 0) << d->full_name();
    int previous = 0;
    for (int i = 0; i < d->field_count(); ++i) {
      const pb::FieldDescriptor* f = d->field(i);
      ++fields;
      // Fields are visited in declaration order, and previous starts at 0, below the lowest legal
      // number. Numbers declared as 1, 3, 2 would fail at the 2.
      EXPECT_GT(f->number(), previous) << d->full_name() << "." << f->name() << " out of order";
      previous = f->number();
      highest = std::max(highest, f->number());
      // True only when the schema spells out a default, not for the implicit zero or empty text.
      EXPECT_FALSE(f->has_default_value()) << f->full_name();
      EXPECT_FALSE(f->is_packed()) << f->full_name();
      std::string label = f->is_required() ? "required" : f->is_repeated() ? "repeated" : "optional";
      std::string type = f->type() == pb::FieldDescriptor::TYPE_INT32     ? "int32"
                         : f->type() == pb::FieldDescriptor::TYPE_STRING  ? "string"
                         : f->type() == pb::FieldDescriptor::TYPE_MESSAGE ? "message"
                                                                          : "other";
      // Counts under keys such as "required int32". A field of another type would land under
      // "other" and add a key that the expected map lacks.
      ++byKind[label + " " + type];
    }
  }
  // The sum of the eight counts below. Optional message has no entry there, which means the schema
  // has no such field.
  EXPECT_EQ(fields, 661);
  EXPECT_EQ(highest, 30);
  std::map<std::string, int> expected = {
      {"required int32", 406}, {"optional int32", 65},  {"repeated int32", 45},  {"required string", 36},
      {"optional string", 53}, {"repeated string", 12}, {"required message", 4}, {"repeated message", 40},
  };
  EXPECT_EQ(byKind, expected);
}

TEST(SchemaRegistry, FieldNumbersRunWithoutGapsBarTheThreeKnownOnes) {
  // Each entry lists the numbers that are present, not the missing ones: cardProperties lacks 3,
  // and SendMessageToFriend_res has a single field, numbered 3.
  const std::map<std::string, std::vector<int>> gaps = {
      {"GH.GetCardsBagInfo_res.cardProperties", {1, 2, 4, 5, 6}},
      {"GH.SendMessageToFriend_res", {3}},
      {"GH.NoticeToFriend_res", {2, 3}},
  };
  for (const pb::Descriptor* d : allTypes()) {
    std::vector<int> numbers;
    for (int i = 0; i < d->field_count(); ++i) numbers.push_back(d->field(i)->number());
    auto known = gaps.find(d->full_name());
    if (known != gaps.end()) {
      EXPECT_EQ(numbers, known->second) << d->full_name();
      continue;
    }
    // Elsewhere the field at index i must carry number i + 1, so numbering starts at 1 and follows
    // declaration order.
    for (size_t i = 0; i < numbers.size(); ++i)
      EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << d->full_name();
  }
}

// Sorts the top-level types by suffix into requests, replies and plain records, which together
// make up the 144: 67 + 74 + 3.
TEST(SchemaRegistry, RequestsAndRepliesShareTheirConventions) {
  int requests = 0, replies = 0, withUid = 0, withRet = 0;
  std::set<std::string> records;
  const pb::FileDescriptor* file = pb::DescriptorPool::generated_pool()->FindFileByName("Glimmerhold.proto");
  ASSERT_NE(file, nullptr);
  for (int i = 0; i < file->message_type_count(); ++i) {
    const pb::Descriptor* d = file->message_type(i);
    const std::string& n = d->name();
    // The length test demands at least one character before the suffix and keeps the subtraction
    // from wrapping on short names.
    auto ends = [&](const char* s) { return n.size() > 4 && n.compare(n.size() - 4, 4, s) == 0; };
    if (ends("_req")) {
      ++requests;
      // Looks up the field numbered 1, whatever its place in the declaration. It must be required,
      // and be called uid except in the two requests named below.
      const pb::FieldDescriptor* first = d->FindFieldByNumber(1);
      ASSERT_NE(first, nullptr) << n;
      EXPECT_TRUE(first->is_required()) << n;
      if (first->name() == "uid")
        ++withUid;
      else
        EXPECT_TRUE(n == "CreatePlayer_req" || n == "Guide_req") << n;
      // Swaps the last four characters, so Guide_req needs a Guide_res. The reverse is not
      // demanded: with 74 replies to 67 requests, seven replies have no request of their own.
      EXPECT_NE(find("GH." + n.substr(0, n.size() - 4) + "_res"), nullptr) << "no reply for " << n;
    } else if (ends("_res")) {
      ++replies;
      if (d->FindFieldByName("ret") != nullptr) ++withRet;
    } else {
      records.insert(n);
    }
  }
  EXPECT_EQ(requests, 67);
  EXPECT_EQ(replies, 74);
  EXPECT_EQ(withUid, 65);
  EXPECT_EQ(withRet, 65);
  EXPECT_EQ(records, (std::set<std::string>{"FriendProperties", "comrade", "boss_card"}));

  // ret away from field 1 where the server puts it there.
  const std::map<std::string, int> retNumber = {
      {"GH.CardEvolve_res", 2},   {"GH.GetFriendBag_res", 3}, {"GH.CardStrength_res", 7},
      {"GH.UpdateIndex_res", 15}, {"GH.Connection_res", 17},  {"GH.getCoinAchievement_res", 2},
  };
  for (const auto& [name, number] : retNumber) {
    const pb::Descriptor* d = find(name);
    ASSERT_NE(d, nullptr) << name;
    ASSERT_NE(d->FindFieldByName("ret"), nullptr) << name;
    EXPECT_EQ(d->FindFieldByName("ret")->number(), number) << name;
  }
}

TEST(SchemaRegistry, FindsTypesByExactFullNameOnly) {
  struct Case {
    const char* name;
    bool found;
  };
  // Nested types are reached with a dot after the outer type, and odd spellings must be given as
  // the schema declares them.
  const Case cases[] = {
      {"GH.Connection_res", true},
      {"GH.GetCardsBagInfo_res.cardProperties", true},
      {"GH.FightMessage_res.playerEffect", true},
      {"GH.getCurrnetRoundBOSSDetail_res", true},
      {"GH.connection_res", false},                      // case differs
      {"Connection_res", false},                         // no package
      {"GH.GetCardsBagInfo_res_cardProperties", false},  // the class name, not the type name
      {"GH.NoSuchThing_res", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.name) != nullptr, c.found) << c.name;
}

TEST(SchemaRegistry, FactoryMakesFreshInstancesOfEveryType) {
  for (const pb::Descriptor* d : allTypes()) {
    // The factory owns the prototype, which is shared and must not be changed or deleted. New
    // returns a separate object that belongs to the caller, hence the unique_ptr.
    const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(d);
    ASSERT_NE(prototype, nullptr) << d->full_name();
    std::unique_ptr<pb::Message> fresh(prototype->New());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh.get(), prototype);
    EXPECT_EQ(fresh->GetTypeName(), d->full_name());
    EXPECT_EQ(fresh->GetDescriptor(), d);
    // Unset fields take no bytes, and that includes required ones, so a new message of whatever
    // type measures zero.
    EXPECT_EQ(fresh->ByteSizeLong(), 0u);
  }
}

TEST(SchemaRegistry, ParsesAReplyFoundByName) {
  const pb::Descriptor* d = find("GH.CreatePlayer_res");
  ASSERT_NE(d, nullptr);
  std::unique_ptr<pb::Message> reply(pb::MessageFactory::generated_factory()->GetPrototype(d)->New());
  // A tag is the field number times 8 plus the wire type, which is 0 for varints: 0x08 is field 1,
  // 0x10 is field 2, and 0x2A is 42.
  const unsigned char bytes[] = {0x08, 0x01, 0x10, 0x2A};  // ret 1, uid 42
  ASSERT_TRUE(reply->ParseFromArray(bytes, sizeof bytes));
  // Without a generated class, values are read through reflection. GetInt32 accepts only a
  // singular int32 field of this very message type; a mismatch ends the program instead of
  // returning an error.
  const pb::Reflection* r = reply->GetReflection();
  EXPECT_EQ(r->GetInt32(*reply, d->FindFieldByName("ret")), 1);
  EXPECT_EQ(r->GetInt32(*reply, d->FindFieldByName("uid")), 42);
}
