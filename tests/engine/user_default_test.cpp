#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "support/temp_dir.h"

namespace {

using stage::UserDefault;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Caps the size of files this process writes, for the scope; writes past it fail (EFBIG) instead
// of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = old_;
    capped.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = UserDefault::getInstance();
    path_ = dir_.file("store.json");
    store_->setFilePath(path_);
  }
  // Points the store at a throw-away file, so that nothing of this test reaches the next one.
  void TearDown() override {
    if (store_->hasUnsavedChanges()) store_->flush();
    store_->setFilePath(other_.file("unused.json"));
  }

  testsupport::TempDir dir_;
  testsupport::TempDir other_;
  std::string path_;
  UserDefault* store_ = nullptr;
};

TEST_F(UserDefaultTest, ValuesSurviveAReloadAndMissingOrMistypedKeysGiveDefaults) {
  store_->setStringForKey("guid", "a \"quoted\"\nline, ünïcode");
  store_->setStringForKey("ip", "");
  store_->setIntegerForKey("id", -42);
  store_->setFloatForKey("bagckground", 0.1f);
  store_->setBoolForKey("GAMEUSERBINDING", true);
  store_->setIntegerForKey("id", 7);  // the later value wins
  ASSERT_TRUE(store_->flush());

  store_->setFilePath(other_.file("elsewhere.json"));
  EXPECT_EQ(store_->getIntegerForKey("id"), 0);
  store_->setFilePath(path_);

  EXPECT_EQ(store_->getStringForKey("guid"), "a \"quoted\"\nline, ünïcode");
  EXPECT_EQ(store_->getStringForKey("ip", "fallback"), "");
  EXPECT_EQ(store_->getIntegerForKey("id"), 7);
  EXPECT_EQ(store_->getFloatForKey("bagckground"), 0.1f);
  EXPECT_TRUE(store_->getBoolForKey("GAMEUSERBINDING"));

  // Defaults, plain and given.
  EXPECT_EQ(store_->getStringForKey("udid"), "");
  EXPECT_EQ(store_->getIntegerForKey("duan"), 0);
  EXPECT_EQ(store_->getFloatForKey("effectVolume"), 0.0f);
  EXPECT_FALSE(store_->getBoolForKey("SCREEN_TYPE"));
  EXPECT_EQ(store_->getStringForKey("udid", "u"), "u");
  EXPECT_EQ(store_->getIntegerForKey("duan", 5), 5);
  EXPECT_EQ(store_->getFloatForKey("effectVolume", 0.5f), 0.5f);
  EXPECT_TRUE(store_->getBoolForKey("SCREEN_TYPE", true));

  // A value of another type gives the default; integers and floats read as each other.
  EXPECT_EQ(store_->getIntegerForKey("guid", 3), 3);
  EXPECT_EQ(store_->getStringForKey("id", "x"), "x");
  EXPECT_FALSE(store_->getBoolForKey("id"));
  EXPECT_EQ(store_->getFloatForKey("id"), 7.0f);
  EXPECT_EQ(store_->getIntegerForKey("bagckground", 9), 0);
}

TEST_F(UserDefaultTest, RePointingFlushesUnsavedChangesToTheOldFileFirst) {
  store_->setStringForKey("udid", "kept");
  store_->setFilePath(other_.file("next.json"));
  EXPECT_EQ(store_->getStringForKey("udid"), "");
  store_->setFilePath(path_);
  EXPECT_EQ(store_->getStringForKey("udid"), "kept");
}

TEST_F(UserDefaultTest, ADamagedFileIsLoggedAndReadAsEmptyThenReplaced) {
  const char* damaged[] = {"", "{\"id\": 4", "not json at all", "[1, 2]", "{\"id\": 4} trailing", "\"text\""};
  for (const char* content : damaged) {
    SCOPED_TRACE(content);
    { std::ofstream(path_, std::ios::binary) << content; }
    stage::LogCapture log;
    store_->setFilePath(path_);
    EXPECT_TRUE(log.contains("damaged file")) << "no log line";
    EXPECT_EQ(store_->getIntegerForKey("id", -1), -1);

    store_->setIntegerForKey("id", 5);
    ASSERT_TRUE(store_->flush());
    store_->setFilePath(path_);
    EXPECT_EQ(store_->getIntegerForKey("id"), 5);
  }

  // Something that is not a file at all.
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);
  stage::LogCapture log;
  store_->setFilePath(path_);
  EXPECT_TRUE(log.contains("cannot read"));
  EXPECT_EQ(store_->getIntegerForKey("id", -1), -1);
}

TEST_F(UserDefaultTest, FlushReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  store_->setStringForKey("guid", "g-1");
  store_->setBoolForKey("GAMEUSERP1", false);
  ASSERT_TRUE(store_->flush());
  EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"store.json"});

  // The documented format: one JSON object, values typed as set.
  Json::Value doc;
  std::istringstream in(readFile(path_));
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr));
  EXPECT_EQ(doc["guid"], Json::Value("g-1"));
  EXPECT_EQ(doc["GAMEUSERP1"], Json::Value(false));

  // A write that runs out of room half-way (the process may not write files past 4 KiB) reports
  // itself, leaves the old file whole and no temporary file, and keeps the changes.
  const std::string before = readFile(path_);
  store_->setStringForKey("udid", std::string(64 * 1024, 'u'));
  {
    stage::LogCapture log;
    FileSizeLimit limit(4096);
    EXPECT_FALSE(store_->flush());
    EXPECT_TRUE(log.contains("cannot write"));
  }
  EXPECT_EQ(readFile(path_), before);
  EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"store.json"});
  EXPECT_TRUE(store_->hasUnsavedChanges());

  EXPECT_TRUE(store_->flush());
  store_->setFilePath(path_);
  EXPECT_EQ(store_->getStringForKey("udid").size(), 64u * 1024);
  EXPECT_EQ(store_->getStringForKey("guid"), "g-1");
}

TEST_F(UserDefaultTest, AnyBytesOfKeysAndTextsComeBackExactlyAfterAReload) {
  // Every byte value alone and all of them in a row, the signed guid that used to come back altered,
  // the store's own escape standing in a text, and ordinary UTF-8.
  std::vector<std::string> texts;
  std::string every;
  for (int b = 0; b < 256; ++b) {
    texts.emplace_back(1, static_cast<char>(b));
    every += static_cast<char>(b);
  }
  texts.push_back(every);
  texts.emplace_back("\x67\xFF\x8B\x64");
  texts.emplace_back(
      "\xEF\xB7\x90"
      "FF\xEF\xB7\x90");
  texts.emplace_back("ünïcode €");
  for (size_t i = 0; i < texts.size(); ++i) {
    store_->setStringForKey("value " + std::to_string(i), texts[i]);
    store_->setIntegerForKey("key " + texts[i], static_cast<int>(i));
  }
  // Two keys that differ only in bytes that are not UTF-8 stay two keys.
  store_->setStringForKey("guid\xFF", "first");
  store_->setStringForKey("guid\xFE", "second");
  // Floats that JSON cannot hold do not cost the file: they read back as the default.
  store_->setFloatForKey("loud", std::numeric_limits<float>::infinity());
  store_->setFloatForKey("quiet", -std::numeric_limits<float>::infinity());
  store_->setFloatForKey("odd", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(store_->flush());

  stage::LogCapture log;
  store_->setFilePath(other_.file("elsewhere.json"));
  store_->setFilePath(path_);
  EXPECT_FALSE(log.contains("damaged file"));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(store_->getStringForKey("value " + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(store_->getIntegerForKey("key " + texts[i], -1), static_cast<int>(i)) << i;
  }
  EXPECT_EQ(store_->getStringForKey("guid\xFF"), "first");
  EXPECT_EQ(store_->getStringForKey("guid\xFE"), "second");
  EXPECT_EQ(store_->getStringForKey("guid", "none"), "none");
  EXPECT_EQ(store_->getFloatForKey("loud", 0.5f), 0.5f);
  EXPECT_EQ(store_->getFloatForKey("quiet", 0.5f), 0.5f);
  EXPECT_EQ(store_->getFloatForKey("odd", 0.5f), 0.5f);
  // Ordinary text stands in the file as it is.
  EXPECT_NE(readFile(path_).find("\"ünïcode €\""), std::string::npos);

  // A file written before the escape existed reads as it was.
  {
    std::ofstream(path_, std::ios::binary)
        << R"({ "guid" : "g\ufffd\ufdd0", "name" : "\u00fcn\u00efcode", "id" : 3 })";
  }
  store_->setFilePath(other_.file("elsewhere.json"));
  store_->setFilePath(path_);
  EXPECT_EQ(store_->getStringForKey("guid"), "g\xEF\xBF\xBD\xEF\xB7\x90");
  EXPECT_EQ(store_->getStringForKey("name"), "ünïcode");
  EXPECT_EQ(store_->getIntegerForKey("id"), 3);
}

}  // namespace
