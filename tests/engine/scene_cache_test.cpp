// The reader keeps parsed scene files by path: a file is read from disk once per process, and every
// read builds a tree of its own from the kept document.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SceneReader.h"
#include "support/stage_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace stage;
using namespace stage::inspect;

// A panel with a label, a timeline and a sub-file (a row) read in place.
const char* const kPanel = R"({
  "timelines": [ { "name": "open", "duration": 0.5 } ],
  "root": { "kind": "Layer", "name": "panel", "children": [
    { "kind": "LabelTTF", "name": "title", "text": "Team", "fontSize": 20, "position": [320, 900],
      "keyframes": { "open": { "position": [ [0, [320, 900]], [0.5, [320, 800]] ] } } },
    { "kind": "SubFile", "file": "row", "name": "firstRow", "position": [0, 400] } ] } })";
const char* const kRow = R"({ "root": { "kind": "Node", "children": [
    { "kind": "LabelTTF", "name": "rowLabel", "text": "first row", "fontSize": 20 } ] } })";

class SceneCacheTest : public stage_test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    dir.write("panel.ccbi", kPanel);
    dir.write("row.ccbi", kRow);
    FileUtils::getInstance()->setResourceRoot(dir.path());
    SceneReader::clearCache();
    SceneReader::setFileSource([this](const std::string& fullPath) {
      ++reads[fullPath.substr(fullPath.rfind('/') + 1)];
      return FileUtils::getInstance()->getFileData(fullPath);
    });
  }
  void TearDown() override {
    SceneReader::setFileSource(nullptr);
    SceneReader::setCacheEnabled(true);
    SceneReader::clearCache();
    StageTest::TearDown();
  }

  RefPtr<Node> read(const std::string& file) {
    return RefPtr<Node>(SceneReader::create(nullptr)->readFile(file));
  }

  testsupport::TempDir dir;
  std::map<std::string, int> reads;  // by file name
};

TEST_F(SceneCacheTest, AFileIsReadOnceAndEachReadBuildsItsOwnTree) {
  RefPtr<Node> first = read("panel");
  RefPtr<Node> second = read("panel.ccbi");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(1, reads["panel.ccbi"]);
  EXPECT_EQ(1, reads["row.ccbi"]);  // the sub-file is kept too
  EXPECT_EQ(2u, SceneReader::cachedFiles());

  // Equal trees, of separate nodes with their own animation managers.
  EXPECT_EQ(dumpTree(first.get()), dumpTree(second.get()));
  EXPECT_NE(first.get(), second.get());
  auto* title = dynamic_cast<LabelTTF*>(findByName(first.get(), "title"));
  auto* otherTitle = dynamic_cast<LabelTTF*>(findByName(second.get(), "title"));
  ASSERT_NE(nullptr, title);
  ASSERT_NE(nullptr, otherTitle);
  EXPECT_NE(title, otherTitle);
  EXPECT_NE(findByName(first.get(), "rowLabel"), findByName(second.get(), "rowLabel"));
  title->setString("changed");
  EXPECT_EQ("Team", textOf(otherTitle));
  EXPECT_NE(AnimationManager::forRoot(first.get()), AnimationManager::forRoot(second.get()));

  // A third read, after the first trees are changed, still gives the file's values.
  RefPtr<Node> third = read("panel");
  EXPECT_EQ("Team", textOf(findByName(third.get(), "title")));
  EXPECT_EQ(1, reads["panel.ccbi"]);
}

TEST_F(SceneCacheTest, WithoutTheCacheOrAfterAClearTheFileIsReadAgain) {
  SceneReader::setCacheEnabled(false);
  read("panel");
  read("panel");
  EXPECT_EQ(2, reads["panel.ccbi"]);
  EXPECT_EQ(0u, SceneReader::cachedFiles());

  SceneReader::setCacheEnabled(true);
  read("panel");
  read("panel");
  EXPECT_EQ(3, reads["panel.ccbi"]);
  SceneReader::clearCache();
  read("panel");
  EXPECT_EQ(4, reads["panel.ccbi"]);
}

TEST_F(SceneCacheTest, AFileThatCannotBeReadIsNotKept) {
  dir.write("broken.ccbi", "{ \"root\": ");
  LogCapture log;
  EXPECT_FALSE(read("broken"));
  EXPECT_FALSE(read("broken"));
  EXPECT_EQ(2, reads["broken.ccbi"]);
  EXPECT_EQ(2u, log.count("is malformed"));
  EXPECT_FALSE(read("missing"));  // no path: nothing to read or keep
  EXPECT_EQ(0, reads["missing.ccbi"]);
  EXPECT_EQ(0u, SceneReader::cachedFiles());
}

}  // namespace
