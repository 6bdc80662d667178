// The MD5 digest, the user system's signatures and sign texts, the request body's form encoding and
// the user system's settings.

#include <gtest/gtest.h>
#include <json/reader.h>

#include <string>
#include <vector>

#include "core/Network.h"
#include "engine/Log.h"
#include "platform/KxUtils.h"
#include "platform/Md5.h"

namespace {

// Pins the exact output of the steps that sign and send a request. Parameters go through
// generateSignStr, which joins them in key order without escaping, and getSign turns that text
// into a hex sign using the configured secrets; isSameSign compares such signs. generateBody
// encodes the same kind of parameters separately, with percent escapes, so the signed text and the
// body can differ. The secrets live in settings shared across the program, so they must be set
// before getSign is called and restored afterwards.
const char* const kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

struct DigestCase {
  std::string message;
  const char* hex;
};

TEST(Md5Test, MatchesTheReferenceDigests) {
  // MD5 appends one marker byte and an 8-byte length. 55 bytes therefore just fill a 64-byte block
  // (55 + 1 + 8), while 56 spill into a second one.
  const std::vector<DigestCase> cases = {
      // The test suite of RFC 1321.
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Around the padding's block boundary (56 and 64 bytes), and a long message.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const DigestCase& c : cases) {
    // The trace shows the length, not the text, because one message is a million characters long.
    SCOPED_TRACE(c.message.size());
    EXPECT_EQ(Md5::hex(c.message), c.hex);

    // The same message fed in two pieces, split at every place.
    if (c.message.size() > 200) continue;
    // Both ends are included, so empty updates are covered too: "abc" is cut at 0, 1, 2 and 3, and
    // the empty message still runs once.
    for (size_t cut = 0; cut <= c.message.size(); ++cut) {
      Md5 md5;
      md5.update(c.message.substr(0, cut));
      md5.update(c.message.substr(cut));
      ASSERT_EQ(md5.hexDigest(), c.hex) << "cut at " << cut;
    }
  }
  // After a digest the object starts a new message.
  Md5 md5;
  md5.update("abc");
  // Called only for its effect of starting over, so the result is dropped. If the state were kept,
  // the next digest would not be that of "a" alone.
  md5.hexDigest();
  md5.update("a");
  EXPECT_EQ(md5.hexDigest(), "0cc175b9c0f1b6a831c399e269772661");
}

// Installs fixed test secrets, on which the expected signs depend, and puts default settings back
// so that later tests do not inherit them.
class SignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserSystemSettings s;
    s.secretFirst = "k1";
    s.secretSecond = "k2";
    KxUtils::setUserSystemSettings(s);
  }
  void TearDown() override { KxUtils::setUserSystemSettings(UserSystemSettings()); }
};

TEST_F(SignTest, WorkedExampleOfTheLoginRequestAndReply) {
  stage::LogCapture log;

  Network::Params request = {{"uid", "u123"}, {"game", "card"}, {"uuid", kUuid}};
  // The path joins the text as a parameter named "path" and is sorted with the others, here
  // between "game" and "uid".
  std::string text = Network::generateSignStr(request, "/user/any/login/");
  EXPECT_EQ(text, std::string("game=card&path=/user/any/login/&uid=u123&uuid=") + kUuid);
  EXPECT_EQ(KxUtils::getSign(text, "card"), "75b4dc2cf9b38234ceaf7b861b733de7");

  // The reply is signed over its other members, without a path.
  Network::Params reply = {
      {"guid", "g-77"}, {"osuserid", "4242"}, {"token", "29a8e246e7b7bfe59ce386b1013520bb"}};
  text = Network::generateSignStr(reply, "");
  // The reply's token holds the sign of its other members, as the next check shows. It has to stay
  // out of the text, or the sign would depend on itself.
  EXPECT_EQ(text, "guid=g-77&osuserid=4242");
  EXPECT_EQ(KxUtils::getSign(text, "card"), "29a8e246e7b7bfe59ce386b1013520bb");

  // Neither the secret nor a signed text reaches the log.
  for (const std::string& line : log.lines()) {
    // The string searched for is getSign's second argument followed by the second secret.
    EXPECT_EQ(line.find("cardk2"), std::string::npos) << line;
    EXPECT_EQ(line.find("osuserid="), std::string::npos) << line;
    EXPECT_EQ(line.find("uid=u123"), std::string::npos) << line;
  }
}

TEST_F(SignTest, SignTextOrdersKeysBytewiseAndLeavesTokenOut) {
  // Upper case sorts before lower case; "token" is left out wherever it sorts; no escaping.
  Network::Params params = {{"b", "2"}, {"a", "1"}, {"B", "x&y=z"}, {"token", "t"}, {"Token", "T"}};
  // Only the exact lower-case name is dropped, so "Token" stays. The value x&y=z goes in
  // unchanged, although it contains both separators.
  EXPECT_EQ(Network::generateSignStr(params, ""), "B=x&y=z&Token=T&a=1&b=2");
  EXPECT_EQ(Network::generateSignStr(params, "/p/"), "B=x&y=z&Token=T&a=1&b=2&path=/p/");
  EXPECT_EQ(Network::generateSignStr({}, ""), "");
}

TEST(SignCompareTest, ComparesAllThirtyTwoDigits) {
  const std::string sign = "75b4dc2cf9b38234ceaf7b861b733de7";
  struct Case {
    std::string received;
    bool same;
  };
  const std::vector<Case> cases = {
      {sign, true},
      {"75b4dc2cf9b38234ceaf7b861b733de8", false},  // the last digit
      {"85b4dc2cf9b38234ceaf7b861b733de7", false},  // the first digit
      {sign.substr(0, 31), false},
      {sign + "0", false},
      {"75B4DC2CF9B38234CEAF7B861B733DE7", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(KxUtils::isSameSign(sign, c.received), c.same) << c.received;
  // Two empty strings are equal, yet they do not count as the same sign, so a plain string
  // comparison would not be enough.
  EXPECT_FALSE(KxUtils::isSameSign("", ""));
}

TEST(FormBodyTest, PercentEncodesKeysAndValuesAndKeepsOrdinaryIds) {
  struct Case {
    Network::Params params;
    const char* body;
  };
  // Letters, digits and - _ . ~ pass unchanged; other bytes become % and two upper-case hex
  // digits. A space is %20, not a plus sign, a real plus is %2B, and a two-byte UTF-8 character
  // gives two escapes.
  const std::vector<Case> cases = {
      {{{"uid", "u123"}}, "uid=u123"},
      {{{"userSystem", "Glimmerholt"}}, "userSystem=Glimmerholt"},
      {{{"uid", kUuid}, {"v", "A-z_0.9~"}}, "uid=0f8fad5b-d9cb-469f-a165-70867728950e&v=A-z_0.9~"},
      {{{"uid", "a&b=c"}}, "uid=a%26b%3Dc"},
      {{{"k&y", "="}}, "k%26y=%3D"},
      {{{"t", "a b+c%d/\xC3\xA9\r\n"}}, "t=a%20b%2Bc%25d%2F%C3%A9%0D%0A"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Network::generateBody(c.params), c.body);
}

TEST(UserSystemSettingsTest, ReadsTheSettingsSection) {
  Json::Value section;
  ASSERT_TRUE(Json::Reader().parse(
      R"({"host": "10.0.0.5", "port": 9001, "secretFirst": "s-one", "secretSecond": "s-two"})", section));
  UserSystemSettings s = UserSystemSettings::fromJson(section);
  EXPECT_EQ(s.host, "10.0.0.5");
  EXPECT_EQ(s.port, 9001);
  EXPECT_EQ(s.secretFirst, "s-one");
  EXPECT_EQ(s.secretSecond, "s-two");
  EXPECT_EQ(s.baseUrl(), "http://10.0.0.5:9001");

  // A missing or unusable port keeps the default.
  for (const char* port : {R"({})", R"({"port": 0})", R"({"port": 65536})", R"({"port": "9001"})"}) {
    ASSERT_TRUE(Json::Reader().parse(port, section));
    // 0 and 65536 lie just outside the valid range of 1 to 65535, and a number written as a string
    // is refused rather than converted.
    EXPECT_EQ(UserSystemSettings::fromJson(section).port, 8086) << port;
  }
  // A section that is not an object, such as a string or null, yields the defaults instead of an
  // error.
  EXPECT_EQ(UserSystemSettings::fromJson(Json::Value("text")).port, 8086);
  EXPECT_TRUE(UserSystemSettings::fromJson(Json::Value()).host.empty());
}

}  // namespace
