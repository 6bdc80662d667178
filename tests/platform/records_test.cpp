/*
 * Checks how platform values are stored, turned into text and handed on. Parameters, conversions
 * and result states are tried on plain objects. The purchase test fills the KxParams and
 * KxPurchase singletons, sends a request, and compares the product map in PluginChannel with the
 * one recorded in the SDK call log. The user tests keep a JSON file in a temporary directory and
 * play the Java side with registered lambdas. They imitate a new process by pointing the
 * UserDefault singleton at another path and back, so objects built afterwards start from what
 * reached the disk.
 */
#include <gtest/gtest.h>
#include <json/json.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "PlatformFixture.h"
#include "engine/UserDefault.h"
#include "platform/KXBASE.h"
#include "platform/KxDevice.h"
#include "platform/KxJniHelper.h"
#include "platform/KxPurchase.h"
#include "platform/KxUser.h"

namespace {

TEST(KxParamsTest, AbsentKeysReadEmptyAndIntegersAreTheirLeadingDigits) {
  KxParams params;
  EXPECT_EQ(params.getString("canStartGame"), "");
  EXPECT_EQ(params.getInt("playerLevel"), 0);

  params.setInt("playerLevel", -42);
  EXPECT_EQ(params.getString("playerLevel"), "-42");
  EXPECT_EQ(params.getInt("playerLevel"), -42);

  // Leading blanks and a sign are accepted, and reading stops at the first character that is no
  // digit. Values out of range are clamped, not wrapped: 99999999999999 is above 2147483647 and so
  // gives INT_MAX.
  const std::vector<std::pair<std::string, int>> texts = {
      {"12abc", 12},
      {"  7", 7},
      {"abc", 0},
      {"", 0},
      {"+3", 3},
      {"99999999999999", INT_MAX},
      {"-99999999999999", INT_MIN},
  };
  for (const auto& [text, value] : texts) {
    params.setString("k", text);
    EXPECT_EQ(params.getInt("k"), value) << text;
  }

  // Setting a key again replaces its text, and deleting it brings back the empty text of a key
  // that was not set.
  params.setString("any_uid", "first");
  params.setString("any_uid", "second");
  EXPECT_EQ(params.getString("any_uid"), "second");
  params.deleteKey("any_uid");
  EXPECT_EQ(params.getString("any_uid"), "");
}

TEST(KXBASETest, Conversions) {
  // The texts are short decimals, not the exact binary value: 1e20f really holds
  // 100000002004087734272. Exponents are not used in either direction, trailing zeros are dropped,
  // and negative zero loses its sign.
  const std::vector<std::pair<float, std::string>> floats = {
      {6.0f, "6"},
      {6.5f, "6.5"},
      {1000000.0f, "1000000"},
      {1234567.5f, "1234567.5"},
      {0.1f, "0.1"},
      {99.99f, "99.99"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {-3.25f, "-3.25"},
      {648.0f, "648"},
      {1e20f, "100000000000000000000"},
      {0.00012f, "0.00012"},
      {-1.5e-7f, "-0.00000015"},
  };
  for (const auto& [value, text] : floats) EXPECT_EQ(KXBASE::floatToString(value), text) << text;

  EXPECT_EQ(KXBASE::intToString(-17), "-17");
  EXPECT_EQ(KXBASE::stringToInt("42 apples"), 42);
  EXPECT_EQ(KXBASE::stringToInt("apples"), 0);
  EXPECT_FLOAT_EQ(KXBASE::stringToFloat("6.5"), 6.5f);
  EXPECT_FLOAT_EQ(KXBASE::stringToFloat("x"), 0.0f);
  // Null means empty here. The string is changed in place through a reference, and one that
  // already has text is left alone.
  std::string empty;
  KXBASE::setStringIfNull(empty, "default");
  EXPECT_EQ(empty, "default");
  std::string set = "kept";
  KXBASE::setStringIfNull(set, "default");
  EXPECT_EQ(set, "kept");
}

using PurchaseRecord = PlatformFixture;

// The map is put together at send time from two sources: product entries and EXT come from
// KxPurchase, role, balance and server entries from KxParams.
TEST_F(PurchaseRecord, SendRequestWritesTheTenEntriesAndASecondPurchaseReplacesThemAll) {
  load(fullProfile());
  KxParams* params = KxParams::getInstance();
  params->setInt("playerId", 4711);
  params->setString("playerName", "Ansel");
  params->setInt("playerLevel", 12);
  params->setString("serverId", "1");
  params->setInt("playerYuanbo", 300);

  KxPurchase* purchase = KxPurchase::getInstance();
  purchase->initRequest();
  purchase->setName("60 stones");
  purchase->setPrice(6.5f);
  purchase->setPp1(228);
  purchase->setOrderId("order-1");
  // The description and P2 have no entry in the expected map. Because whole maps are compared, an
  // extra key would fail the test just as a missing one would.
  purchase->setDesc("not sent");
  purchase->setP2("not sent either");
  purchase->sendRequest();

  const sdk::StringMap first = {
      {"Product_Id", ""},       {"Product_Name", "60 stones"},
      {"Product_Price", "6.5"}, {"Product_Count", "1"},
      {"Role_Id", "4711"},      {"Role_Name", "Ansel"},
      {"Role_Grade", "12"},     {"Server_Id", "1"},
      {"Role_Balance", "300"},  {"EXT", "order-1"},
  };
  EXPECT_EQ(PluginChannel::getInstance()->productInfo(), first);
  EXPECT_EQ(sdk::CallLog::instance().last("iap:alpha", "payForProduct")->params, first);
  // The first purchase gets its result and a frame runs before the second begins, so the two
  // requests do not overlap.
  sdk::Framework::instance().deliverPayResult("alpha", sdk::payresult::kSuccess, "");
  frame();

  params->setInt("playerYuanbo", 360);
  // Clears the fields of the first purchase. The KxParams values stay, so only the balance had to
  // be set again.
  purchase->initRequest();
  purchase->setName("680 stones");
  purchase->setPrice(1000000.0f);
  purchase->setP1("sku-680");
  purchase->setOrderId("order-2");
  purchase->sendRequest();

  // Five entries change and the other five must come out as before. Product_Id was empty the first
  // time because setP1 had not been called; now it carries that value.
  sdk::StringMap second = first;
  second["Product_Id"] = "sku-680";
  second["Product_Name"] = "680 stones";
  second["Product_Price"] = "1000000";
  second["Role_Balance"] = "360";
  second["EXT"] = "order-2";
  EXPECT_EQ(PluginChannel::getInstance()->productInfo(), second);
  EXPECT_EQ(sdk::CallLog::instance().last("iap:alpha", "payForProduct")->params, second);
}

TEST(KxPurchaseTest, ResultStatesAndTheIdentifierList) {
  KxPurchase purchase;
  EXPECT_TRUE(purchase.isReady());
  // At most one flag is true for a code. Code 3 raises none of them, yet getPurchaseResult still
  // returns it.
  const std::vector<std::tuple<int, bool, bool, bool, bool>> states = {
      // code, ready, waiting, failed, success
      {0, false, true, false, false},  {1, false, false, true, false},  {2, false, false, false, true},
      {3, false, false, false, false}, {-1, true, false, false, false},
  };
  for (const auto& [code, ready, waiting, failed, success] : states) {
    purchase.onResultCode(code);
    EXPECT_EQ(purchase.getPurchaseResult(), code);
    EXPECT_EQ(purchase.isReady(), ready) << code;
    EXPECT_EQ(purchase.isWaiting(), waiting) << code;
    EXPECT_EQ(purchase.isFailed(), failed) << code;
    EXPECT_EQ(purchase.isSuccess(), success) << code;
  }

  // A repeated identifier is ignored and the first order kept: a, b, a leaves a, b.
  purchase.addProductIdentifier("a");
  purchase.addProductIdentifier("b");
  purchase.addProductIdentifier("a");
  purchase.setOrderId("x");
  purchase.setPrice(3.0f);
  purchase.onResultCode(2);
  // Resets the order id, the price and the result state, here from 2 back to ready, but keeps the
  // identifier list.
  purchase.initRequest();
  EXPECT_EQ(purchase.getProductIdentifiers(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(purchase.getOrderId(), "");
  EXPECT_EQ(purchase.getPrice(), 0.0f);
  EXPECT_TRUE(purchase.isReady());
}

// The user record against a real store file, with the Java side's getters counted.
class UserRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/kxuser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/UserDefault.json";
    stage::UserDefault::getInstance()->setFilePath(path_);
    // The lambda captures the fixture and reads answer_ when called, so a test can change the
    // answer midway. It must not outlive the fixture, hence the clearRegistry call in TearDown.
    JavaHost::registerStringMethod(KxJniHelper::kClassName, "getUuid", [this] {
      ++asked_;
      return answer_;
    });
    JavaHost::registerStringMethod(KxJniHelper::kClassName, "getCurrentAndroidVersion", [] { return "13"; });
    JavaHost::registerStringMethod(KxJniHelper::kClassName, "getAppVersionName", [] { return "1.4.2"; });
  }
  void TearDown() override {
    JavaHost::clearRegistry();
    // The store is moved off the file before the file is deleted. rmdir succeeds only on an empty
    // directory, so both possible files go first.
    stage::UserDefault::getInstance()->setFilePath(dir_ + "/elsewhere.json");
    std::remove(path_.c_str());
    std::remove((dir_ + "/elsewhere.json").c_str());
    rmdir(dir_.c_str());
  }
  // A new process: the store reads its file again.
  void restart() {
    stage::UserDefault::getInstance()->setFilePath(dir_ + "/elsewhere.json");
    stage::UserDefault::getInstance()->setFilePath(path_);
  }
  // Reads the file without going through UserDefault, so values held only in memory do not show. A
  // missing or malformed file gives a null value, whose members read as empty or zero.
  Json::Value storedFile() const {
    std::ifstream in(path_);
    Json::Value root;
    std::string errors;
    Json::CharReaderBuilder builder;
    if (!Json::parseFromStream(builder, in, &root, &errors)) return Json::Value();
    return root;
  }

  std::string dir_;
  std::string path_;
  int asked_ = 0;
  std::string answer_ = "8c1f0a52-7d3e-4b9a-a6f1-2e5d9c0b7a14";
};

TEST_F(UserRecord, TheUuidIsAskedOncePerInstallationAndKeptInTheStore) {
  {
    KxUser user;
    EXPECT_EQ(user.getUUID(), answer_);
  }
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(storedFile()["GAMEUSERUUID"].asString(), answer_);  // flushed at once

  restart();
  // If the new object asked Java again it would get this text, so the old uuid below can only come
  // from the store.
  answer_ = "another";
  KxUser again;
  EXPECT_EQ(again.getUUID(), "8c1f0a52-7d3e-4b9a-a6f1-2e5d9c0b7a14");
  EXPECT_EQ(asked_, 1);

  // Persisted setters write through; the password never reaches the store.
  again.setAccount("ansel");
  again.setUid(77);
  again.setBinding(true);
  again.setP2("p2");
  again.setPassword("hunter2-secret");
  Json::Value stored = storedFile();
  EXPECT_EQ(stored["GAMEUSERACCOUNT"].asString(), "ansel");
  EXPECT_EQ(stored["GAMEUSERUID"].asInt(), 77);
  EXPECT_TRUE(stored["GAMEUSERBINDING"].asBool());
  EXPECT_EQ(stored["GAMEUSERP2"].asString(), "p2");
  // Searches the raw text instead of one key, so the password would be found under whatever name
  // it was written.
  std::ifstream raw(path_);
  std::stringstream text;
  text << raw.rdbuf();
  EXPECT_EQ(text.str().find("hunter2-secret"), std::string::npos);

  restart();
  KxUser third;
  EXPECT_EQ(third.getAccount(), "ansel");
  EXPECT_EQ(third.getUid(), 77);
  EXPECT_TRUE(third.getBinding());
  EXPECT_EQ(third.getPassword(), "");
}

// Constructing a KxUser is enough to ask for the uuid. An empty answer does not count as a stored
// one, so the second object asks again and the count reaches 2.
TEST_F(UserRecord, AnEmptyAnswerIsAskedAgainByTheNextProcess) {
  answer_ = "";
  { KxUser user; }
  restart();
  answer_ = "late-uuid";
  KxUser user;
  EXPECT_EQ(user.getUUID(), "late-uuid");
  EXPECT_EQ(asked_, 2);
}

TEST_F(UserRecord, DeviceVersionsComeFromTheJavaSideAndMissingMethodsGiveEmptyTexts) {
  KxDevice device;
  EXPECT_EQ(device.getSystemVersion(), "13");
  EXPECT_EQ(device.getBundleVersion(), "1.4.2");
  // SetUp registers no method for the token or the channel; the token still reads "1", the channel
  // is empty.
  EXPECT_EQ(device.getDeviceToken(), "1");
  EXPECT_EQ(device.getChannel(), "");

  JavaHost::clearRegistry();
  KxDevice bare;
  EXPECT_EQ(bare.getSystemVersion(), "");
  EXPECT_EQ(KxJniHelper::getNativeUuid(), "");
}

}  // namespace
