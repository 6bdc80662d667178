// The resources that ship with the client load cleanly and agree with each other.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/ConfigTables.h"
#include "core/GameConfig.h"
#include "core/JsonFileAnalysis.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/TextureCache.h"

namespace {

// Loads the shipped configuration before each test and checks that it parses without assertions
// and that the ids one table stores can be found in the table they point to. SetUp fills the
// tables, the guide steps and four raw JSON files under a log capture, keeping only the number of
// assertions and one log line. The first test judges that record and looks at files it reads
// itself; the other two follow references between the loaded tables. googletest builds a new
// fixture for each test, so the tables are not shared, but the file and JSON singletons are, which
// is why TearDown resets them.
class ShippedResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the loads, which name their files without a directory.
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
    // Opened before the first load so that it covers all of them. It ends with SetUp, so what the
    // tests need is copied into fields.
    stage::LogCapture log;
    tables_.loadAll();
    config_ = stage::RefPtr<GameConfig>::adopt(new GameConfig());
    config_->loadFromFile("string.json");
    loadTable("config_guide_log.json", guide_);
    for (const char* name :
         {"string.json", "config_Title.json", "config_Tips.json", "config_Activity_Achievement.json"})
      extra_[name] = JsonFileAnalysis::getInstance()->getJsonFromFile(name);
    assertions_ = log.count("Assert failed");
    // front() is read only when something was captured. The line kept is the first one logged
    // during loading, which can come before the assertion's own line.
    if (assertions_ > 0) firstLine_ = log.lines().front();
  }
  void TearDown() override {
    stage::FileUtils::getInstance()->setSearchPaths({});
    JsonFileAnalysis::purgeInstance();
  }

  ConfigTables tables_;
  stage::RefPtr<GameConfig> config_;
  stage::RefIntMap<GuideNpcElement> guide_;
  // Keyed by file name. Looking up a name that SetUp did not load inserts a null value of size 0,
  // so the names in the tests must match those in SetUp exactly.
  std::map<std::string, Json::Value> extra_;
  size_t assertions_ = 0;
  std::string firstLine_;
};

TEST_F(ShippedResourcesTest, EveryFileLoadsWithoutAnAssertion) {
  EXPECT_EQ(assertions_, 0u) << firstLine_;
  for (const std::string& key : GameConfig::keys()) EXPECT_FALSE(config_->fieldForKey(key)->empty()) << key;
  // Keys that screens read from "string.json" themselves.
  const Json::Value& texts = extra_["string.json"];
  // These two stop the test on failure because the loop below indexes element 0 as an object.
  ASSERT_TRUE(texts.isArray());
  ASSERT_EQ(texts.size(), 1u);
  for (const char* key : {"dialogTipsroomtype4Vitality", "dialogTipsExp", "dialogTipsSp", "countDownTime",
                          "countDownMinute", "dialogTipsHero", "dialogTipsLength", "dialogTipsstone",
                          "eventCard", "type_bag", "type_getFriendship", "type_getGold", "type_getStone",
                          "type_getCardBag", "type_getCost", "pleaseInput"})
    EXPECT_TRUE(texts[0][key].isString() && !texts[0][key].asString().empty()) << key;

  // The image-size table reads whole: every record has its image, width and height, and the cards'
  // frames have the size the hand's and the rows' hit tests rely on.
  {
    stage::LogCapture log;
    // The texture cache is a singleton, so textures left by earlier code are dropped before the
    // size is looked up.
    stage::TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(stage::TextureCache::getInstance()->imageSize("cardFrame_fire.png"), stage::Size(220, 300));
    // googletest evaluates the streamed message only on failure, and then the log holds at least
    // one line, so front() has something to return.
    EXPECT_FALSE(log.contains(stage::TextureCache::kImageSizeTable)) << log.lines().front();
  }

  const Json::Value net = stage::PropertyList::readFile("netTips.xml");
  // On a const value a missing key yields null, which is not a string, so an absent key fails here
  // just like one of the wrong type.
  for (const char* key : {"loading", "fail", "failNumber"}) EXPECT_TRUE(net[key].isString()) << key;
}

TEST_F(ShippedResourcesTest, CardsSkillsAndQualitiesAgree) {
  const auto& cards = tables_.cards;
  // A minimum count keeps the loops below from passing on an empty table.
  ASSERT_GE(cards.size(), 30u);
  // Ascending ids and codes in file order (the card book relies on the codes).
  int lastId = -1, lastCode = -1;
  std::set<int> qualities, breeds, materials;
  for (const auto& entry : cards) {
    const CardsProperties* c = entry.second.get();
    // Strictly greater, so a repeated id or code fails as well. Starting from -1 lets the first
    // card use 0.
    EXPECT_GT(c->id, lastId);
    EXPECT_GT(c->code, lastCode) << c->id;
    lastId = c->id;
    lastCode = c->code;
    // In skill_id and preview_id, -1 means no reference; any other value must resolve.
    EXPECT_TRUE(c->skill_id == -1 || tables_.skill(c->skill_id) != nullptr) << c->id;
    EXPECT_NE(tables_.quality(c->quality_id), nullptr) << c->id;
    EXPECT_TRUE(c->preview_id == -1 || cards.get(c->preview_id) != nullptr) << c->id;
    // A card with a preview cannot be a material, needs an evolution rule for its quality, and
    // must keep its breed in the card it points to.
    if (c->preview_id != -1) {
      EXPECT_EQ(c->isMaterial, 0) << c->id;
      EXPECT_NE(tables_.evolutions.get(c->quality_id), nullptr) << c->id;
      EXPECT_EQ(cards.get(c->preview_id)->breed, c->breed) << c->id;
    }
    EXPECT_GE(c->breed, 0);
    // Ordinary cards may use breeds 0 to 3, materials only 0 to 2.
    EXPECT_LE(c->breed, c->isMaterial == 0 ? 3 : 2) << c->id;
    qualities.insert(c->quality_id);
    breeds.insert(c->breed);
    materials.insert(c->isMaterial);
  }
  // Comparing whole sets fails both on an unexpected value and on one that no card uses.
  EXPECT_EQ(qualities, std::set<int>({0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(breeds, std::set<int>({0, 1, 2, 3}));
  EXPECT_EQ(materials, std::set<int>({0, 1, 2, 3, 4}));

  // The starting cards, the default main card, the course's enemies and the evolution placeholders.
  for (int id : {26, 5514, 5524, 5544, 380, 420, 450, 510, 720}) EXPECT_NE(cards.get(id), nullptr) << id;
  EXPECT_EQ(cards.get(26)->image_head, "head_card_500.png");
  for (int breed = 0; breed < 3; ++breed)
    for (int q : {0, 2, 4, 6}) {
      // The id encodes breed and quality: breed 2 with quality 4 gives 10000 + 20 + 4 = 10024.
      const CardsProperties* m = cards.get(10000 + breed * 10 + q);
      ASSERT_NE(m, nullptr) << breed << " " << q;
      EXPECT_EQ(m->isMaterial, 1);
      // One comparison covers both fields, because qualities stay below 10: 24 can only be breed 2
      // with quality 4.
      EXPECT_EQ(m->quality_id + m->breed * 10, breed * 10 + q);
    }
  // A card can lack a skill in two ways: skill_id is -1, or it names a record whose isNoSkill() is
  // true. The data must contain at least one of each, the first on a card that is not a material.
  bool noSkill = false, nullSkill = false;
  for (const auto& entry : cards) {
    noSkill |= entry.second->skill_id == -1 && entry.second->isMaterial == 0;
    const CardSkill* s = tables_.skill(entry.second->skill_id);
    nullSkill |= s != nullptr && s->isNoSkill();
  }
  EXPECT_TRUE(noSkill);
  EXPECT_TRUE(nullSkill);

  for (int q = 0; q <= 6; ++q) {
    ASSERT_NE(tables_.quality(q), nullptr);
    EXPECT_GT(tables_.quality(q)->max_level, 1);
    const EvolveConfig* e = tables_.evolutions.get(q);
    ASSERT_NE(e, nullptr) << q;
    EXPECT_LE(e->mq_0 + e->mq_2 + e->mq_4 + e->mq_6, 5) << q;  // the evolution screen shows five places
  }

  // Skills name animations and buffs that exist; buffs name animations that exist.
  for (const auto& entry : tables_.skills) {
    const CardSkill* s = entry.second.get();
    for (int a : {s->enemy_action, s->friend_action})
      EXPECT_TRUE(a == -1 || tables_.animations.get(a) != nullptr) << s->skill_id;
    for (int b : {s->buffID1, s->buffID2})
      EXPECT_TRUE(b == -1 || tables_.buffs.get(b) != nullptr) << s->skill_id;
  }
  for (const auto& entry : tables_.buffs) {
    const BuffModel* b = entry.second.get();
    EXPECT_TRUE(b->action == -1 || tables_.animations.get(b->action) != nullptr) << b->ID;
  }
  // These animations must exist whether or not a skill or buff names them.
  for (int id : {0, 1, 2, 3, 4, 6, 7, 8, 21, 23, 24, 25, 29, 30, 31, 32, 34, 43, 44, 70, 74, 86, 87, 89, 92})
    EXPECT_NE(tables_.animations.get(id), nullptr) << id;
  for (int id = 1; id <= 10; ++id) EXPECT_NE(tables_.spSkills.get(id), nullptr) << id;
}

TEST_F(ShippedResourcesTest, MissionsScenesAndScreenListsAgree) {
  // A mission's id is its dungeon's id times 1000 plus its number.
  for (const auto* table : {&tables_.normalMissions, &tables_.heroMissions, &tables_.eventMissions}) {
    EXPECT_FALSE(table->empty());
    for (const auto& entry : *table) {
      const MessionModel* m = entry.second.get();
      // Integer division drops the mission's number: 1001 / 1000 is 1, so mission 1001 needs
      // dungeon 1.
      EXPECT_NE(tables_.dungeons.get(m->id / 1000), nullptr) << m->id;
      EXPECT_FALSE(m->imageName.empty());
      EXPECT_GE(m->cost, 1);
    }
  }
  ASSERT_NE(tables_.normalMissions.get(1001), nullptr);  // the first-time course's mission
  // Dungeon numbers keep the two kinds apart: normal missions stay below 100 and event missions
  // start at 101, so an event mission's id is at least 101000.
  for (const auto& entry : tables_.normalMissions) EXPECT_LT(entry.first / 1000, 100);
  for (const auto& entry : tables_.eventMissions) EXPECT_GE(entry.first / 1000, 101);

  // The loop walks the enum's numeric range, so each value between these two needs a record,
  // including one added in the middle later.
  for (int id = GAME_SCENE_HOME; id <= GAME_SCENE_ACHIEVEMENTS; ++id) {
    const GameSceneRes* res = tables_.sceneResources.get(id);
    ASSERT_NE(res, nullptr) << id;
    EXPECT_EQ(res->imageArray.size() % 2, 0u);
  }
  // Unlike a card's skill, a gift has no -1 exemption: all three must resolve.
  for (const auto& entry : tables_.achievements)
    for (int gift : {entry.second->gift1, entry.second->gift2, entry.second->gift3})
      EXPECT_NE(tables_.achievementGifts.get(gift), nullptr) << entry.first;

  // Help topics point at their questions.
  int topic = 1;
  for (const auto& entry : tables_.helpInterfaces) {
    // Topics are numbered 1, 2, 3 and so on without a gap.
    EXPECT_EQ(entry.first, topic++);
    // Questions occupy consecutive ids from childPoint: a start of 5 with 3 children needs 5, 6
    // and 7. A topic with no children checks nothing.
    for (int q = 0; q < entry.second->childNumber; ++q)
      EXPECT_NE(tables_.helpFunctions.get(entry.second->childPoint + q), nullptr) << entry.first;
  }
  EXPECT_GE(tables_.stoneOffers.size(), 5u);
  EXPECT_FALSE(tables_.dailies.empty());
  EXPECT_FALSE(tables_.tasks.empty());
  EXPECT_FALSE(tables_.skillImages.empty());

  // Titles: at least 50 with rising points, entry 49 at the top score. Tips, event achievements, guide steps.
  const Json::Value& titles = extra_["config_Title.json"];
  // Stops the test if the list is short, since entry 49 is read below.
  ASSERT_GE(titles.size(), 50u);
  for (Json::ArrayIndex i = 1; i < titles.size(); ++i)
    EXPECT_GT(titles[i]["point"].asInt(), titles[i - 1]["point"].asInt());
  EXPECT_EQ(titles[0]["point"].asInt(), 5);
  EXPECT_EQ(titles[49]["point"].asInt(), 11770);
  EXPECT_GE(extra_["config_Tips.json"].size(), 5u);
  for (const Json::Value& tip : extra_["config_Tips.json"]) EXPECT_TRUE(tip["message"].isString());
  const Json::Value& event = extra_["config_Activity_Achievement.json"];
  ASSERT_GE(event.size(), 10u);
  for (const Json::Value& row : event)
    for (const char* key : {"ID", "point", "coin_A", "coin_B"}) EXPECT_TRUE(row[key].isInt()) << key;
  for (int step = 1; step <= 14; ++step) {
    const GuideNpcElement* g = guide_.get(step);
    ASSERT_NE(g, nullptr) << step;
    EXPECT_GE(g->acount, 1);
    EXPECT_LE(g->acount, 3);
    // acount selects the last message in use, so a count of 2 requires message2. The messages
    // before it are not checked.
    EXPECT_FALSE((g->acount >= 3 ? g->message3 : g->acount == 2 ? g->message2 : g->message1).empty()) << step;
  }
}

}  // namespace
