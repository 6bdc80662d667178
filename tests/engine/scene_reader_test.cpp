#include <gtest/gtest.h>

#include "engine/AnimationManager.h"
#include "engine/ControlButton.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Probe.h"
#include "engine/SceneBinding.h"
#include "engine/SceneReader.h"
#include "engine/SceneValidator.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/stage_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace stage;
using stage_test::Journal;
using stage_test::StageTest;

// A screen as the client writes one: a layer that keeps its named nodes and resolves its buttons.
class TestScreen : public Layer, public MemberAssigner, public HandlerResolver, public NodeLoadedListener {
 public:
  static TestScreen* create() {
    auto* screen = autoreleased(new TestScreen());
    screen->created = true;
    return screen;
  }

  bool assignMember(Ref* target, const std::string& name, Node* node) override {
    journal->add("screen member " + name + (target == this ? "" : " of another target"));
    if (target != this) return false;
    if (name == "title") title = dynamic_cast<LabelTTF*>(node);
    if (name == "okButton") ok = dynamic_cast<MenuItem*>(node);
    if (name == "firstRow") row = node;
    return true;  // every other name is ignored, and dealt with
  }
  SelNotify resolveMenuHandler(Ref* target, const std::string& name) override {
    if (target == this && name == "onOk") return STAGE_SEL_NOTIFY(TestScreen::onOk);
    return nullptr;
  }
  SelControl resolveControlHandler(Ref* target, const std::string& name) override {
    if (target == this && name == "onSend") return STAGE_SEL_CONTROL(TestScreen::onSend);
    return nullptr;
  }
  void onNodesLoaded(Node* node, NodeLoader*) override {
    journal->add(std::string("screen loaded, title bound: ") + (title ? "yes" : "no") +
                 (node == this ? "" : " (another node)"));
  }

  void onOk(Ref* sender) { journal->add(sender == ok.get() ? "onOk from okButton" : "onOk from elsewhere"); }
  void onSend(Ref*, ControlEvent event) {
    journal->add(event == ControlEvent::TouchUpInside ? "onSend up inside" : "onSend other event");
  }
  void onDone() { journal->add("timeline done"); }

  Journal* journal = nullptr;
  bool created = false;
  RefPtr<LabelTTF> title;
  RefPtr<MenuItem> ok;
  RefPtr<Node> row;
};

// A row read from its own file, with its own root class.
class TestRow : public Node, public MemberAssigner {
 public:
  static TestRow* create() { return autoreleased(new TestRow()); }
  bool assignMember(Ref* target, const std::string& name, Node* node) override {
    journal->add("row member " + name);
    if (target == this && name == "rowLabel") label = dynamic_cast<LabelTTF*>(node);
    return true;
  }
  Journal* journal = nullptr;
  RefPtr<LabelTTF> label;
};

// The reader's owner (a factory scene, as a rule).
class TestOwner : public Ref, public MemberAssigner, public HandlerResolver {
 public:
  explicit TestOwner(Journal* j) : journal(j) {}
  bool assignMember(Ref* target, const std::string& name, Node* node) override {
    journal->add("owner member " + name + " " + node->kind() + (target == this ? "" : " of another target"));
    return true;
  }
  SelNotify resolveMenuHandler(Ref* target, const std::string& name) override {
    if (target == this && name == "onHelp") return STAGE_SEL_NOTIFY(TestOwner::onHelp);
    return nullptr;
  }
  SelControl resolveControlHandler(Ref*, const std::string&) override { return nullptr; }
  void onHelp(Ref*) { journal->add("owner onHelp"); }
  Journal* journal;
};

class ScreenLoader : public LayerLoader {
 public:
  explicit ScreenLoader(Journal* j) : journal_(j) {}
  Node* createNode(const Json::Value&) override {
    TestScreen* screen = TestScreen::create();
    screen->journal = journal_;
    return screen;
  }

 private:
  Journal* journal_;
};

class RowLoader : public NodeLoader {
 public:
  explicit RowLoader(Journal* j) : journal_(j) {}
  Node* createNode(const Json::Value&) override {
    TestRow* row = TestRow::create();
    row->journal = journal_;
    return row;
  }

 private:
  Journal* journal_;
};

class SceneFiles : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    savedPaths_ = FileUtils::getInstance()->searchPaths();
    FileUtils::getInstance()->setSearchPaths({STAGE_TEST_FIXTURES});
    library_ = NodeLoaderLibrary::create();
    library_->registerLoader("testScreen", RefPtr<ScreenLoader>::adopt(new ScreenLoader(&journal)).get());
    library_->registerLoader("testRow", RefPtr<RowLoader>::adopt(new RowLoader(&journal)).get());
    owner_ = RefPtr<TestOwner>::adopt(new TestOwner(&journal));
  }
  void TearDown() override {
    StageTest::TearDown();
    FileUtils::getInstance()->setSearchPaths(savedPaths_);
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
  }

  // Reads the screen fixture and puts it on stage.
  TestScreen* readScreen() {
    Scene* scene = runScene();
    RefPtr<SceneReader> reader = SceneReader::create(library_);
    auto* screen = dynamic_cast<TestScreen*>(reader->readFile("screen", owner_.get()));
    if (screen != nullptr) scene->addChild(screen);
    return screen;
  }

  RefPtr<NodeLoaderLibrary> library_;
  RefPtr<TestOwner> owner_;

 private:
  std::vector<std::string> savedPaths_;
};

TEST_F(SceneFiles, ReaderBindsMembersAndHandlersToRootAndOwner) {
  LogCapture log;
  TestScreen* screen = readScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->created);  // made by the registered loader's create operation

  // Members in file order, each to its target; the sub-file's own members go to its own root (and its
  // owner member to the same owner), before the sub-file's entry is bound in the outer file. The
  // nodes-loaded notice comes once the whole tree is bound.
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{
                                 "screen member title",
                                 "owner member logo Sprite",
                                 "screen member unknownThing",
                                 "screen member mainMenu",
                                 "screen member okButton",
                                 "screen member sendButton",
                                 "row member rowLabel",
                                 "owner member rowIcon Sprite",
                                 "screen member firstRow",
                                 "screen loaded, title bound: yes",
                             }));
  ASSERT_TRUE(screen->title);
  EXPECT_EQ(screen->title->getString(), "Missions");
  EXPECT_EQ(screen->title->getPosition(), Point(320, 900));
  // The sub-file's root is the row class, placed and tagged by the entry, with its own members.
  auto* row = dynamic_cast<TestRow*>(screen->row.get());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getPosition(), Point(320, 500));
  EXPECT_EQ(screen->getChildByTag(7), row);
  ASSERT_TRUE(row->label);
  EXPECT_EQ(row->label->getString(), "first row");
  AnimationManager* rowTimelines = AnimationManager::forRoot(row);
  ASSERT_NE(rowTimelines, nullptr);
  EXPECT_NE(rowTimelines, AnimationManager::forRoot(screen));
  EXPECT_EQ(rowTimelines->getRunningTimelineName(), "blink");  // its own auto-played timeline

  // Handlers: the screen's, the owner's, the control button's; the unresolved one does nothing.
  journal.clear();
  TouchDispatcher* touches = director()->getTouchDispatcher();
  touches->tap(Point(100, 100));
  touches->tap(Point(300, 100));
  touches->tap(Point(500, 100));
  touches->tap(Point(320, 300));
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{"onOk from okButton", "owner onHelp", "onSend up inside"}));
  EXPECT_TRUE(log.contains("menu handler \"onStray\" is not resolved by its target"));
}

TEST_F(SceneFiles, TimelineLandsOnItsKeyframesAndCallsBackAtItsEnd) {
  TestScreen* screen = readScreen();
  ASSERT_NE(screen, nullptr);
  AnimationManager* timelines = AnimationManager::forRoot(screen);
  ASSERT_NE(timelines, nullptr);
  timelines->setCompletedCallback(screen, STAGE_SEL_CALL(TestScreen::onDone));
  timelines->setKeyframeCallback([this](const std::string& name) { journal.add("keyframe " + name); });
  journal.clear();

  ASSERT_TRUE(timelines->runTimeline("slideIn"));
  LabelTTF* title = screen->title.get();
  EXPECT_EQ(title->getPosition(), Point(0, 0));  // the start values at once
  EXPECT_EQ(timelines->getRunningTimelineName(), "slideIn");
  for (int frame = 1; frame <= 30; ++frame) director()->step(1.0 / 60);
  EXPECT_EQ(title->getPosition(), Point(100, 0));
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"keyframe halfway"});
  for (int frame = 31; frame <= 59; ++frame) director()->step(1.0 / 60);
  EXPECT_EQ(timelines->getRunningTimelineName(), "slideIn");
  EXPECT_EQ(journal.lines().size(), 1u);
  director()->step(1.0 / 60);  // the 60th frame: one second
  EXPECT_EQ(title->getPosition(), Point(100, 200));
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"keyframe halfway", "timeline done"}));
  EXPECT_EQ(timelines->getRunningTimelineName(), "");

  // Another timeline puts back what it does not animate (the title's place) and, with a tween, moves
  // there first: it ends after tween + duration.
  journal.clear();
  ASSERT_TRUE(timelines->runTimeline("fadeOut", 0.5f));
  director()->advance(0.25);
  EXPECT_NEAR(title->getPositionX(), 210, 1e-3);  // halfway from (100, 200) to (320, 900)
  EXPECT_NEAR(title->getPositionY(), 550, 1e-3);
  director()->advance(0.25);
  EXPECT_EQ(title->getPosition(), Point(320, 900));
  EXPECT_EQ(title->getOpacity(), 255);
  director()->advance(0.25);
  EXPECT_NEAR(title->getOpacity(), 128, 1);
  EXPECT_TRUE(journal.lines().empty());
  director()->advance(0.25);
  EXPECT_EQ(title->getOpacity(), 0);
  EXPECT_EQ(journal.lines(), std::vector<std::string>{"timeline done"});

  // Stopping the root's actions stops the timeline where it is; a cleared callback is not called.
  journal.clear();
  timelines->clearCompletedCallback();
  timelines->runTimeline("slideIn");
  director()->advance(0.5);
  screen->stopAllActions();
  EXPECT_EQ(timelines->getRunningTimelineName(), "");
  director()->advance(1.0);
  EXPECT_EQ(title->getPosition(), Point(100, 0));
  timelines->runTimeline("slideIn");
  director()->advance(1.0);
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{"keyframe halfway", "keyframe halfway"}));
}

TEST_F(SceneFiles, AutoPlayedTimelineWaitsForTheStageAndTheRootKeepsItsManager) {
  RefPtr<AnimationManager> manager;
  RefPtr<Node> sign;
  {
    RefPtr<SceneReader> reader = SceneReader::create(library_);
    sign = reader->readFile("waiting_sign.ccbi");
    ASSERT_TRUE(sign);
    manager = reader->getAnimationManager();
  }  // the reader is gone; the root keeps the manager
  ASSERT_EQ(AnimationManager::forRoot(sign.get()), manager.get());
  Node* spinner = inspect::findByName(sign.get(), "sign");
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(manager->getRunningTimelineName(), "spin");
  EXPECT_EQ(inspect::runningActions(sign.get()), std::vector<std::string>{"Timeline \"spin\" 1.20s"});

  Scene* scene = runScene();
  director()->advance(0.6);  // not on stage yet: the timeline waits
  EXPECT_EQ(spinner->getRotation(), 0);
  scene->addChild(sign.get());
  director()->advance(0.6);
  EXPECT_NEAR(spinner->getRotation(), 180, 1e-3);
  director()->advance(0.6);
  EXPECT_EQ(spinner->getRotation(), 360);
  EXPECT_EQ(manager->getRunningTimelineName(), "");

  // When the root goes, the manager forgets it and runs nothing more.
  manager->runTimeline("spin");
  sign->removeFromParent();
  sign.reset();
  AutoreleasePool::current().drain();
  EXPECT_EQ(manager->getRootNode(), nullptr);
  LogCapture log;
  EXPECT_FALSE(manager->runTimeline("spin"));
  director()->advance(0.5);
}

TEST_F(SceneFiles, UnreadableFilesGiveNullAndALogLine) {
  testsupport::TempDir dir;
  FileUtils::getInstance()->setSearchPaths({dir.path(), STAGE_TEST_FIXTURES});
  dir.write("broken.ccbi", "{ \"root\": { \"kind\": \"Node\" ");
  dir.write("rootless.ccbi", "{ \"timelines\": [] }");
  dir.write("oddroot.ccbi", "{ \"root\": { \"kind\": \"Wobbly\" } }");
  dir.write("noclass.ccbi", "{ \"root\": { \"kind\": \"Layer\", \"class\": \"nobodyRegisteredThis\" } }");
  dir.write("list.ccbi", "[1, 2, 3]");
  struct Case {
    const char* file;
    const char* line;
  };
  const Case cases[] = {
      {"absent", "scene file \"absent.ccbi\" cannot be read"},
      {"broken", "scene file \"broken.ccbi\" is malformed"},
      {"list", "scene file \"list.ccbi\" has no \"root\" object"},
      {"rootless", "scene file \"rootless.ccbi\" has no \"root\" object"},
      {"oddroot", "unknown kind \"Wobbly\""},
      {"noclass", "no loader is registered for class \"nobodyRegisteredThis\""},
  };
  RefPtr<SceneReader> reader = SceneReader::create(library_);
  ASSERT_NE(reader->readFile("screen"), nullptr);
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(reader->readFile(c.file, owner_.get()), nullptr) << c.file;
    EXPECT_TRUE(log.contains(c.line)) << c.file;
    EXPECT_EQ(reader->getAnimationManager(), nullptr) << c.file;
  }

  // Inside a file, what cannot be made is left out and what has the wrong type is left unset.
  dir.write("faulty.ccbi", R"({ "root": { "kind": "Node", "children": [
      { "kind": "Sprite", "name": "kept", "postion": [1, 2], "position": "left", "rotation": 30 },
      { "kind": "Wobbly", "name": "dropped" },
      { "kind": "SubFile", "file": "absent", "name": "alsoDropped" } ] } })");
  LogCapture log;
  RefPtr<Node> root = reader->readFile("faulty");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->getChildrenCount(), 1u);
  Node* kept = root->getChildren().at(0);
  EXPECT_EQ(kept->getName(), "kept");
  EXPECT_EQ(kept->getRotation(), 30);
  EXPECT_EQ(kept->getPosition(), Point(0, 0));
  EXPECT_TRUE(log.contains("unknown property \"postion\""));
  EXPECT_TRUE(log.contains("property \"position\": expects [x, y]"));
  EXPECT_TRUE(log.contains("sub-file \"absent.ccbi\" cannot be read; left out"));
}

// Counts the roots it makes: one per read of a file whose root has its class.
class CountingLoader : public NodeLoader {
 public:
  explicit CountingLoader(int* made) : made_(made) {}
  Node* createNode(const Json::Value&) override {
    ++*made_;
    return Node::create();
  }

 private:
  int* made_;
};

TEST_F(SceneFiles, AFileBeingReadIsNotReadAgainAndOneReadIsCapped) {
  testsupport::TempDir dir;
  FileUtils::getInstance()->setSearchPaths({dir.path()});
  int made = 0;
  library_->registerLoader("counted", RefPtr<CountingLoader>::adopt(new CountingLoader(&made)).get());
  RefPtr<SceneReader> reader = SceneReader::create(library_);
  auto fileNaming = [](const std::string& sub, int times) {
    std::string children;
    for (int i = 0; i < times; ++i)
      children +=
          std::string(i ? "," : "") + R"({ "kind": "SubFile", "file": ")" + sub + R"(", "name": "sub" })";
    return R"({ "root": { "kind": "Node", "class": "counted", "children": [)" + children + "] } }";
  };

  // A file that names itself four times is read once; each reference is left out with a log line.
  dir.write("self.ccbi", fileNaming("self", 4));
  {
    LogCapture log;
    RefPtr<Node> root = reader->readFile("self");
    ASSERT_TRUE(root);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(log.count("scene file \"self.ccbi\" is already being read"), 4u);
    EXPECT_EQ(log.count("sub-file \"self.ccbi\" cannot be read; left out"), 4u);
  }
  // The validator says the same, once for each reference.
  SceneBindings owner;
  owner.target = SceneBindings::Target::Owner;
  const std::string report = SceneValidator::report("self", owner);
  EXPECT_NE(report.find("sub-file \"self.ccbi\" is already being read"), std::string::npos) << report;

  // A cycle of two files: each is read once, the reference that closes the cycle is left out.
  dir.write("first.ccbi", fileNaming("second", 1));
  dir.write("second.ccbi", fileNaming("first.ccbi", 1));
  made = 0;
  {
    LogCapture log;
    RefPtr<Node> root = reader->readFile("first");
    ASSERT_TRUE(root);
    EXPECT_EQ(made, 2);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildByName("sub")->getChildrenCount(), 0u);
    EXPECT_EQ(log.count("scene file \"first.ccbi\" is already being read"), 1u);
  }

  // Files four wide and nine deep, no cycle (4^8 reads of the last level alone): one read stops at
  // its cap of files, with a log line for what it leaves out.
  for (int level = 0; level <= 8; ++level)
    dir.write("level" + std::to_string(level) + ".ccbi",
              fileNaming("level" + std::to_string(level + 1), level < 8 ? 4 : 0));
  made = 0;
  {
    LogCapture log;
    ASSERT_TRUE(reader->readFile("level0"));
    EXPECT_EQ(made, SceneReader::kMaxDocumentsPerRead);
    EXPECT_TRUE(log.contains("one read takes at most 256 files"));
  }
  // The next read has the whole cap again.
  made = 0;
  ASSERT_TRUE(reader->readFile("self"));
  EXPECT_EQ(made, 1);

  // One read makes at most its cap of nodes: of a root and as many children, the last child is left out.
  std::string children;
  for (int i = 0; i < SceneReader::kMaxNodesPerRead; ++i)
    children += std::string(i ? "," : "") + R"({"kind":"Node"})";
  dir.write("crowd.ccbi", R"({ "root": { "kind": "Node", "children": [)" + children + "] } }");
  LogCapture log;
  RefPtr<Node> crowd = reader->readFile("crowd");
  ASSERT_TRUE(crowd);
  EXPECT_EQ(crowd->getChildrenCount(), static_cast<size_t>(SceneReader::kMaxNodesPerRead - 1));
  EXPECT_EQ(log.count("one read makes at most 10000 nodes; the rest is left out"), 1u);
}

TEST_F(SceneFiles, ValidatorReportsMissingMistypedAndUnknownBindings) {
  SceneBindings screen;
  screen.members = {{"title", "LabelTTF"},     {"mainMenu", "Menu"},    {"okButton", "MenuItem"},
                    {"sendButton", "Control"}, {"firstRow", "testRow"}, {"unknownThing", "Sprite"}};
  screen.menuHandlers = {"onOk", "onStray"};
  screen.controlHandlers = {"onSend"};
  EXPECT_EQ("", SceneValidator::report("screen", screen));

  SceneBindings wrong = screen;
  wrong.members[0].second = "Sprite";                  // the title is a label
  wrong.members.pop_back();                            // unknownThing is bound but in no table
  wrong.members.emplace_back("subtitle", "LabelTTF");  // not in the file
  wrong.menuHandlers = {"onOk", "onCancel"};           // onStray unknown, onCancel missing
  std::vector<SceneProblem> problems = SceneValidator::check("screen.ccbi", wrong);
  std::vector<std::pair<SceneProblem::Kind, std::string>> found;
  for (const SceneProblem& p : problems) found.emplace_back(p.kind, p.name);
  using K = SceneProblem::Kind;
  EXPECT_EQ(found, (std::vector<std::pair<K, std::string>>{{K::MistypedMember, "title"},
                                                           {K::MissingMember, "subtitle"},
                                                           {K::UnknownMember, "unknownThing"},
                                                           {K::MissingHandler, "onCancel"},
                                                           {K::UnknownHandler, "onStray"}}));
  EXPECT_NE(problems[0].text.find("member \"title\" is a LabelTTF, the screen keeps a Sprite"),
            std::string::npos);

  // The owner's bindings, the sub-file's included.
  SceneBindings owner;
  owner.target = SceneBindings::Target::Owner;
  owner.members = {{"logo", "Sprite"}, {"rowIcon", "Sprite"}};
  owner.menuHandlers = {"onHelp"};
  EXPECT_EQ("", SceneValidator::report("screen", owner));

  EXPECT_EQ(SceneValidator::report("absent", screen), "absent.ccbi: cannot be read\n");
}

}  // namespace
