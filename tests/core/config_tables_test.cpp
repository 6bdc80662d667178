// Loading of the configuration files and the text table from files written to a temporary folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ConfigTables.h"
#include "core/GameConfig.h"
#include "core/JsonFileAnalysis.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/temp_dir.h"

namespace {

using stage::FileUtils;
using stage::LogCapture;
using stage::SpriteFrameCache;
using stage::TextureCache;

// Runs the real table loaders on small JSON files that each test writes into its own temporary
// folder, then checks the records, the log lines and the sprite and texture caches. A test writes
// its files first, opens a log capture where the messages matter, loads, and then reads the tables
// by key. The file system, the caches and the JSON reader are process-wide singletons, so the
// fixture points them at the folder before each test and clears them afterwards. The tests cover
// the complete start-up load, faulty card files, the text table, the paired skill images and the
// sheets that belong to a scene.
class ConfigTablesTest : public ::testing::Test {
 protected:
  // Bare names such as "config_Card.json" resolve against this root, so it must be set before a
  // test loads anything.
  void SetUp() override { FileUtils::getInstance()->setResourceRoot(root_.path()); }
  // The singletons outlive the test object. Frames, textures or a reader left over from one test
  // would change what the next one sees, for example the exact lists of cached keys in the scene
  // test.
  void TearDown() override {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils::getInstance()->setSearchPaths({});
    JsonFileAnalysis::purgeInstance();
  }
  // Writing a name again replaces the earlier content. Several tests rely on this to load
  // "config_Card.json" or "string.json" more than once with different text.
  void write(const std::string& name, const std::string& content) { root_.write(name, content); }

  // As a member, the folder is created with the fixture before SetUp and destroyed after TearDown,
  // so it exists for the whole test.
  testsupport::TempDir root_;
};

// Every file of the start-up load, one element with every key, each value distinct.
TEST_F(ConfigTablesTest, EveryRecordKindReadsEveryKeyFromItsFile) {
  write("config_Achievement.json",
        R"([{"ID":7,"image":"ach_07.png","gift1":71,"gift2":72,"gift3":73,"gift4":74}])");
  write("config_Gift.json", R"([{"ID":71,"name":"Slay","number":3,"quest":"Grove","mession":"Hollow"}])");
  write("config_Dungeon.json",
        R"([{"id":2,"name":"Grove","star":3,"color_r":10,"color_g":20,"color_b":30}])");
  const std::string mission =
      R"({"id":%ID%,"name":"Hollow","star":4,"cost":6,"show_type":2,"describe_1":"d1","describe_2":"d2",)"
      R"("boss":"boss.png","bgImage":"bg.png","frontImage":"front.png","imageName":"sheet01","daily":1})";
  // Builds a one-element array from the shared mission text. The lambda works on a copy, since the
  // placeholder has to be there again for the next call, and the 4 in replace is the length of
  // "%ID%".
  auto missionWith = [&](const std::string& id) {
    std::string m = mission;
    m.replace(m.find("%ID%"), 4, id);
    return "[" + m + "]";
  };
  write("config_Mession_Normal.json", missionWith("2001"));
  write("config_Mession_Hero.json", missionWith("2101"));
  write("config_Mession_Activity.json", missionWith("101001"));
  write("config_Card.json",
        R"([{"id":103,"name":"Tidecaller","quality_id":2,"breed":0,"attribute":1,"cost":5,"hp":250,)"
        R"("growth_hp":0.05,"attack":120,"growth_attack":0.125,"armor":40,"growth_armor":0.5,"skill_id":4,)"
        R"("image_src":"card_103.png","preview_id":104,"frame_src":"frame_r.png","isMaterial":0,)"
        R"("image_head":"head_103.png","image_feature":"feature_103.png","code":12,"attack_id":-1,)"
        R"("star":"star_3.png"}])");
  write("config_Quality.json", R"([{"quality_id":2,"max_level":40}])");
  write("config_Skill.json",
        R"([{"skill_id":4,"name":"Riptide","max_level":5,"damage":150,"probablity":30,"growth":12,)"
        R"("icon":"skill_04.png","discribe":"A wave.","class":1,"enemy_action":50,"enemy_round":2,)"
        R"("friend_action":-1,"friend_round":0,"buffID1":3,"buffID2":-1}])");
  write("config_BuffID.json",
        R"([{"ID":3,"buff_type":1,"effect_round":2,"word":"Soaked","target":0,"priority":5,"action":60,)"
        R"("effect_number":15}])");
  write("config_Evolve.json", R"([{"quality_id":2,"mq_0":2,"mq_2":2,"mq_4":1,"mq_6":0}])");
  write("config_Sp.json",
        R"([{"id":3,"effectId":30,"icon1":"sp3_a.png","icon2":"sp3_b.png","name":"Quake","consume":40,)"
        R"("image":"sp3.png"}])");
  write("config_Animation.json",
        R"([{"id":43,"imageName":"null","animationName":"Default Timeline","pointX":-1,"pointY":200,)"
        R"("ccbFile":"sfx_buff.ccbi","soundEffect":"buff.mp3","position":1,"delayTime":1.5}])");
  write("sceneResConfig.json", R"([{"sceneId":8,"imageArray":["bagRes.png","bagRes.plist"]}])");
  write("config_Interface.json", R"([{"ID":1,"childPoint":11,"childNumber":3,"describe":"Cards"}])");
  write("config_Function.json", R"([{"ID":11,"describe":"How?","content":"Like this."}])");
  write("config_StoneBuy.json",
        R"([{"ID":2,"number":"300 Stones","average":"50 per coin","rmb":"6.50","money":6.5,"stone":300,)"
        R"("gift":30}])");
  write("config_Daily.json",
        R"([{"id":1,"description":"Win once","gift":"100 gold","image":"daily_1.png"}])");
  write("config_Task.json",
        R"([{"id":9,"description":"Reach level 5","gift":"1 card","image":"task_9.png"}])");
  write("skill_image.json", R"([{"imageName":"cut_a.png"},{"imageName":"cut_b.png"}])");
  write("config_guide_log.json",
        R"([{"id":5,"acount":2,"message1":"one","message2":"two","message3":"three"}])");

  // The capture has to be open before the load to see its messages. A missing file logs an
  // assertion, as the faulty-file test shows, so a table added to loadAll also needs its file
  // written above, or the check for a silent load fails.
  LogCapture log;
  ConfigTables t;
  t.loadAll();
  // The guide table is loaded by its own call into a local map. loadTable returns the number of
  // records it stored, here 1.
  stage::RefIntMap<GuideNpcElement> guide;
  EXPECT_EQ(loadTable("config_guide_log.json", guide), 1u);
  // The streamed text is evaluated only when the expectation fails. At that point the log holds at
  // least one line, so front() is valid.
  EXPECT_FALSE(log.contains("Assert failed")) << log.lines().front();

  const AchievementModel* a = t.achievements.get(7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->image, "ach_07.png");
  EXPECT_EQ(std::vector<int>({a->ID, a->gift1, a->gift2, a->gift3, a->gift4}),
            std::vector<int>({7, 71, 72, 73, 74}));
  const AchievementGift* g = t.achievementGifts.get(71);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(std::vector<std::string>({g->name, g->quest, g->mession}),
            std::vector<std::string>({"Slay", "Grove", "Hollow"}));
  EXPECT_EQ(g->number, 3);
  const DungeonModel* d = t.dungeons.get(2);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name, "Grove");
  EXPECT_EQ(std::vector<int>({d->id, d->star, d->color_r, d->color_g, d->color_b}),
            std::vector<int>({2, 3, 10, 20, 30}));

  // The first pair fixes the element type and the other two are converted to it, which works
  // because the three mission tables have the same type. Each table holds the same record except
  // for its id, so a table filled from the wrong file shows up as a null result for that id.
  for (auto [table, id] :
       {std::pair{&t.normalMissions, 2001}, {&t.heroMissions, 2101}, {&t.eventMissions, 101001}}) {
    const MessionModel* m = table->get(id);
    ASSERT_NE(m, nullptr) << id;
    EXPECT_EQ(std::vector<int>({m->id, m->star, m->cost, m->show_type, m->daily}),
              std::vector<int>({id, 4, 6, 2, 1}));
    EXPECT_EQ(std::vector<std::string>(
                  {m->name, m->describe_1, m->describe_2, m->boss, m->bgImage, m->frontImage, m->imageName}),
              std::vector<std::string>({"Hollow", "d1", "d2", "boss.png", "bg.png", "front.png", "sheet01"}));
    // The mission files have no key for this field, so it must still be 0 after the load.
    EXPECT_EQ(m->treasureMark, 0);
  }
  // Types 3 and 4 look in the same event table, so both calls give the same pointer. Type 5 gives
  // null although 2001 is present in the normal table: an unknown type does not fall back to
  // another one.
  EXPECT_EQ(t.mission(3, 101001), t.mission(4, 101001));
  EXPECT_EQ(t.mission(5, 2001), nullptr);

  const CardsProperties* c = t.card(103);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::vector<int>({c->id, c->quality_id, c->breed, c->attribute, c->cost, c->hp, c->attack,
                              c->armor, c->skill_id, c->preview_id, c->isMaterial, c->code, c->attack_id}),
            std::vector<int>({103, 2, 0, 1, 5, 250, 120, 40, 4, 104, 0, 12, -1}));
  // The expected value needs the f suffix. 0.05 has no exact binary form, so the stored float
  // differs from the double 0.05 and an exact comparison with that would fail. 0.125 and 0.5 are
  // exact in both types.
  EXPECT_EQ(c->growth_hp, 0.05f);
  EXPECT_EQ(c->growth_attack, 0.125f);
  EXPECT_EQ(c->growth_armor, 0.5f);
  EXPECT_EQ(std::vector<std::string>(
                {c->name, c->image_src, c->frame_src, c->image_head, c->image_feature, c->star}),
            std::vector<std::string>({"Tidecaller", "card_103.png", "frame_r.png", "head_103.png",
                                      "feature_103.png", "star_3.png"}));
  ASSERT_NE(t.quality(2), nullptr);
  EXPECT_EQ(t.quality(2)->max_level, 40);

  // The JSON key "class" is a C++ keyword, so the field that receives it is class_.
  const CardSkill* s = t.skill(4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::vector<int>({s->skill_id, s->max_level, s->damage, s->probablity, s->growth, s->class_,
                              s->enemy_action, s->enemy_round, s->friend_action, s->friend_round, s->buffID1,
                              s->buffID2}),
            std::vector<int>({4, 5, 150, 30, 12, 1, 50, 2, -1, 0, 3, -1}));
  EXPECT_EQ(std::vector<std::string>({s->name, s->icon, s->discribe}),
            std::vector<std::string>({"Riptide", "skill_04.png", "A wave."}));
  EXPECT_FALSE(s->isNoSkill());

  const BuffModel* b = t.buffs.get(3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::vector<int>(
                {b->ID, b->buff_type, b->effect_round, b->target, b->priority, b->action, b->effect_number}),
            std::vector<int>({3, 1, 2, 0, 5, 60, 15}));
  EXPECT_EQ(b->word, "Soaked");
  const EvolveConfig* e = t.evolutions.get(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::vector<int>({e->quality_id, e->mq_0, e->mq_2, e->mq_4, e->mq_6}),
            std::vector<int>({2, 2, 2, 1, 0}));
  const SpSkill* sp = t.spSkills.get(3);
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(std::vector<int>({sp->id, sp->effectId, sp->consume}), std::vector<int>({3, 30, 40}));
  EXPECT_EQ(std::vector<std::string>({sp->icon1, sp->icon2, sp->name, sp->image}),
            std::vector<std::string>({"sp3_a.png", "sp3_b.png", "Quake", "sp3.png"}));
  const AnimationElementModel* an = t.animations.get(43);
  ASSERT_NE(an, nullptr);
  EXPECT_EQ(std::vector<int>({an->id, an->pointX, an->pointY, an->position}),
            std::vector<int>({43, -1, 200, 1}));
  // The word "null" in the file is an ordinary text and is kept as such; it does not turn into an
  // empty field.
  EXPECT_EQ(std::vector<std::string>({an->imageName, an->animationName, an->ccbFile, an->soundEffect}),
            std::vector<std::string>({"null", "Default Timeline", "sfx_buff.ccbi", "buff.mp3"}));
  EXPECT_EQ(an->delayTime, 1.5f);
  ASSERT_NE(t.sceneResources.get(8), nullptr);
  EXPECT_EQ(t.sceneResources.get(8)->imageArray, std::vector<std::string>({"bagRes.png", "bagRes.plist"}));
  const HelpInterfaceElement* hi = t.helpInterfaces.get(1);
  ASSERT_NE(hi, nullptr);
  EXPECT_EQ(std::vector<int>({hi->ID, hi->childPoint, hi->childNumber}), std::vector<int>({1, 11, 3}));
  EXPECT_EQ(hi->describe, "Cards");
  const HelpFunctionElement* hf = t.helpFunctions.get(11);
  ASSERT_NE(hf, nullptr);
  EXPECT_EQ(std::vector<std::string>({hf->describe, hf->content}),
            std::vector<std::string>({"How?", "Like this."}));
  const BuyStoneElement* st = t.stoneOffers.get(2);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(std::vector<std::string>({st->number, st->average, st->rmb}),
            std::vector<std::string>({"300 Stones", "50 per coin", "6.50"}));
  EXPECT_EQ(st->money, 6.5f);
  EXPECT_EQ(std::vector<int>({st->ID, st->stone, st->gift}), std::vector<int>({2, 300, 30}));
  for (auto [table, id, text] : {std::tuple{&t.dailies, 1, "Win once"}, {&t.tasks, 9, "Reach level 5"}}) {
    const MessionElement* me = table->get(id);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->id, id);
    EXPECT_EQ(me->description, text);
  }
  EXPECT_EQ(t.tasks.get(9)->gift, "1 card");
  EXPECT_EQ(t.tasks.get(9)->image, "task_9.png");
  // The two elements of the file become one record. Its key is the position of the first element,
  // 0, because the elements carry no id of their own.
  ASSERT_NE(t.skillImages.get(0), nullptr);
  EXPECT_EQ(t.skillImages.get(0)->imageName1, "cut_a.png");
  EXPECT_EQ(t.skillImages.get(0)->imageName2, "cut_b.png");
  const GuideNpcElement* gn = guide.get(5);
  ASSERT_NE(gn, nullptr);
  EXPECT_EQ(std::vector<int>({gn->id, gn->acount}), std::vector<int>({5, 2}));
  EXPECT_EQ(std::vector<std::string>({gn->message1, gn->message2, gn->message3}),
            std::vector<std::string>({"one", "two", "three"}));
}

// What a faulty "config_Card.json" leaves in the table, and what it logs. No case may throw.
TEST_F(ConfigTablesTest, FaultyFilesLeaveAUsableTableAndAnAssertionLine) {
  struct Case {
    const char* what;
    const char* content;   // null: no file at all
    std::vector<int> ids;  // the table's keys afterwards, in order
    const char* logged;    // a line that must be logged (empty: no assertion at all)
  };
  // A fault costs no more than the element it is in. In [5, "six", [7], {"id":2}] the first three
  // are skipped and record 2 still loads; the expected line names element 1, the text "six", so
  // positions count from 0. A bad field keeps its record, while a bad key drops it: {"id":"x"} is
  // lost and 8 stays. 99999999999 is above the int limit of 2147483647 and is reported as not an
  // integer.
  const Case cases[] = {
      {"missing file", nullptr, {}, "Assert failed: file is open fail!"},
      {"empty file", "", {}, "Assert failed: file is open fail!"},
      {"not JSON", "{ this is [ not json", {}, "Assert failed: Json::Reader Parse error!"},
      {"top-level object", R"({"id":1,"name":"lone"})", {}, "the document is not an array"},
      {"top-level number", "42", {}, "the document is not an array"},
      {"element not an object", R"([5, "six", [7], {"id":2}])", {2}, "element 1 is not an object"},
      {"text for a number", R"([{"id":3,"hp":"many","attack":7}])", {3}, "\"hp\" is a text, not an integer"},
      {"array for a text", R"([{"id":4,"name":["a"]}])", {4}, "\"name\" is an array, not a text"},
      {"object for a float", R"([{"id":5,"growth_hp":{}}])", {5}, "\"growth_hp\" is an object, not a number"},
      {"number out of range", R"([{"id":6,"hp":99999999999}])", {6}, "\"hp\" is a number, not an integer"},
      {"key not an integer", R"([{"id":"x"},{"id":8}])", {8}, "its key \"id\" is not an integer"},
      {"duplicate key", R"([{"id":9,"name":"first"},{"id":10},{"id":9,"name":"later"}])", {9, 10}, ""},
      {"missing keys", R"([{"id":11}])", {11}, ""},
      {"empty array", "[]", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the file of the previous case; otherwise the case with null content would read
    // old data instead of finding no file. The result is ignored because there is nothing to
    // remove on the first pass.
    std::remove(root_.file("config_Card.json").c_str());
    if (c.content != nullptr) write("config_Card.json", c.content);
    // A new capture and a new table for each case keep the lines and keys of one case from
    // satisfying the checks of the next.
    LogCapture log;
    stage::RefIntMap<CardsProperties> table;
    loadTable("config_Card.json", table);
    EXPECT_EQ(table.keys(), c.ids);
    if (*c.logged == '\0') {
      EXPECT_FALSE(log.contains("Assert failed"));
    } else {
      // The failure text checks for an empty log first, since front() on an empty list is
      // undefined.
      EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "(nothing logged)" : log.lines().front());
      EXPECT_GE(log.count("line:"), 1u);  // the assertion's source line follows its message
    }
  }

  // The reader's own failures name their function.
  {
    // Three inputs that cannot be parsed: zero length, a null buffer with a length of 3, and an
    // array cut off after its comma. Each gives a null value and logs exactly one line with the
    // function's name, hence the count of 3.
    LogCapture log;
    EXPECT_TRUE(JsonFileAnalysis::getInstance()->getFileContent("", 0).isNull());
    EXPECT_TRUE(JsonFileAnalysis::getInstance()->getFileContent(nullptr, 3).isNull());
    EXPECT_TRUE(JsonFileAnalysis::getInstance()->getFileContent("[1,", 3).isNull());
    EXPECT_EQ(log.count("function:getFileContent line:"), 3u);
  }

  // The bad field reads as missing; the good ones of the same record stay.
  write("config_Card.json", R"([{"id":3,"hp":"many","attack":7.9,"name":12,"isMaterial":true}])");
  // Convertible values are taken over rather than refused: 7.9 is cut to 7, the number 12 becomes
  // the text "12" and true becomes 1. Only "many" cannot be read as an integer, so hp ends as 0.
  stage::RefIntMap<CardsProperties> bad;
  {
    LogCapture quiet;
    loadTable("config_Card.json", bad);
  }
  ASSERT_NE(bad.get(3), nullptr);
  EXPECT_EQ(bad.get(3)->hp, 0);
  EXPECT_EQ(bad.get(3)->attack, 7);
  EXPECT_EQ(bad.get(3)->name, "12");
  EXPECT_EQ(bad.get(3)->isMaterial, 1);

  // Duplicates: the later record stays. Missing keys: the file's defaults, not the constructor's.
  write("config_Card.json", R"([{"id":9,"name":"first"},{"id":9,"name":"later"},{"id":11}])");
  stage::RefIntMap<CardsProperties> cards;
  loadTable("config_Card.json", cards);
  ASSERT_NE(cards.get(9), nullptr);
  EXPECT_EQ(cards.get(9)->name, "later");
  const CardsProperties* bare = cards.get(11);
  ASSERT_NE(bare, nullptr);
  // The loader also writes the fields whose keys are absent. Had it left them alone, growth_attack
  // would still hold the constructor's -1 instead of 0.
  EXPECT_EQ(bare->growth_attack, 0.0f);
  EXPECT_EQ(CardsProperties().growth_attack, -1.0f);
  EXPECT_EQ(bare->skill_id, 0);
  EXPECT_EQ(bare->preview_id, 0);
  EXPECT_EQ(bare->name, "");
  EXPECT_EQ(cards.get(12345), nullptr);

  write("config_Evolve.json", R"([{"quality_id":4}])");
  stage::RefIntMap<EvolveConfig> evolve;
  loadTable("config_Evolve.json", evolve);
  ASSERT_NE(evolve.get(4), nullptr);
  // The same rule in a second record type: a file with only quality_id gives mq_2 the value 0,
  // while a newly constructed record has -1.
  EXPECT_EQ(evolve.get(4)->mq_2, 0);
  EXPECT_EQ(EvolveConfig().mq_2, -1);
}

// The file holds two text objects with a number between them. The number is reported and skipped,
// and the second object then overrides the first completely, including the one key it lacks.
TEST_F(ConfigTablesTest, TheLastElementOfTheTextTableDecidesEveryText) {
  std::string first = "{", second = "{";
  for (const std::string& key : GameConfig::keys()) {
    first += "\"" + key + "\":\"first " + key + "\",";
    // Leaving "robut" out of the second object separates replacing from merging: a merge would
    // keep "first robut", but the field must end up empty.
    if (key != "robut") second += "\"" + key + "\":\"second " + key + "\",";
  }
  // The closing "other" entry takes up the trailing comma left by the loop. It is also a key the
  // configuration does not know, for which fieldForKey must return null.
  first += "\"other\":\"x\"}";
  second += "\"other\":\"y\"}";
  write("string.json", "[" + first + ", 17, " + second + "]");

  LogCapture log;
  auto config = stage::RefPtr<GameConfig>::adopt(new GameConfig());
  config->loadFromFile();
  EXPECT_TRUE(log.contains("element 1 is not an object"));

  // Pins the size of the key list, so adding or removing a text key means changing this number
  // too. Without it, the loop below would pass on a list that had lost entries.
  ASSERT_EQ(GameConfig::keys().size(), 67u);
  for (const std::string& key : GameConfig::keys()) {
    const std::string* field = config->fieldForKey(key);
    ASSERT_NE(field, nullptr) << key;
    EXPECT_EQ(*field, key == "robut" ? std::string() : "second " + key) << key;
  }
  EXPECT_EQ(config->fieldForKey("other"), nullptr);
  // Phrases are stored under the bare number as key, "0" to "29", while reward types and ways add
  // the number to a prefix, as in "rewardType6". The numbers just outside, phrase 30, type 0 and
  // way 12, give an empty text.
  EXPECT_EQ(config->phraseText(0), "second 0");
  EXPECT_EQ(config->phraseText(29), "second 29");
  EXPECT_EQ(config->rewardTypeText(6), "second rewardType6");
  EXPECT_EQ(config->rewardWayText(11), "second rewardWay11");
  EXPECT_EQ(config->jineng, "second jineng");
  EXPECT_EQ(config->guideGetBaoWu, "second guideGetBaoWu");
  EXPECT_EQ(config->phraseText(30), "");
  EXPECT_EQ(config->rewardTypeText(0), "");
  EXPECT_EQ(config->rewardWayText(12), "");

  // A text table that is not an array changes nothing.
  write("string.json", R"({"robut":"lone"})");
  // Loads into the same object on purpose: the texts of the first load must survive, so "act"
  // keeps its value and "robut" does not become "lone".
  config->loadFromFile();
  EXPECT_EQ(config->robut, "");
  EXPECT_EQ(config->act, "second act");
}

// Positions 0 and 1 form the record with key 0. Positions 2 and 3 form key 2, whose second name
// stays empty because "oops" is not an object. Position 4 has no partner and forms key 4. The keys
// are therefore file positions, not a running count of pairs, and a bad element does not shift the
// pairs after it.
TEST_F(ConfigTablesTest, SkillImagesAreTakenInPairsUnderThePositionOfTheFirst) {
  write(
      "skill_image.json",
      R"([{"imageName":"a.png"},{"imageName":"b.png"},{"imageName":"c.png"},"oops",{"imageName":"e.png"}])");
  LogCapture log;
  stage::RefIntMap<skillImageElement> table;
  EXPECT_EQ(loadTable("skill_image.json", table), 3u);
  EXPECT_EQ(table.keys(), std::vector<int>({0, 2, 4}));
  EXPECT_EQ(table.get(0)->imageName1, "a.png");
  EXPECT_EQ(table.get(0)->imageName2, "b.png");
  EXPECT_EQ(table.get(2)->imageName1, "c.png");
  EXPECT_EQ(table.get(2)->imageName2, "");
  EXPECT_TRUE(log.contains("element 3 is not an object"));
  EXPECT_EQ(table.get(4)->imageName1, "e.png");
  EXPECT_EQ(table.get(4)->imageName2, "");
}

// Builds the smallest sprite sheet these tests need: one unrotated 8 by 8 frame under the given
// name, by which the frame cache can then be asked whether the sheet is loaded.
std::string sheet(const std::string& frame) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
         "version=\"1.0\"><dict><key>frames</key><dict><key>" +
         frame +
         "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>"
         "<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict></dict></dict></"
         "plist>\n";
}

// An imageArray lists a texture and its sheet in turn. Mode 1 loads the pairs that have a sheet,
// and mode 0 removes what the list names. The steps share the same caches, so their order matters.
TEST_F(ConfigTablesTest, SceneResourcesLoadAndUnloadTheirSheetsByMode) {
  write("sheetA.plist", sheet("a1.png"));
  write("sheetB.plist", sheet("b1.png"));
  write("sceneResConfig.json",
        R"([{"sceneId":7,"imageArray":["texA.png","sheetA.plist","texB.png","","texC.png","null",)"
        R"("texD.png","sheetB.plist","texE.png"]},)"
        R"({"sceneId":8,"imageArray":[5,"sheetB.plist","texF.png",null]},)"
        R"({"sceneId":9,"imageArray":"texG.png"}])");
  ConfigTables t;
  {
    LogCapture log;
    loadTable("sceneResConfig.json", t.sceneResources);
    EXPECT_TRUE(log.contains("scene 8: entry 0 is not a texture name"));
    EXPECT_TRUE(log.contains("scene 9: \"imageArray\" is not an array"));
  }
  ASSERT_NE(t.sceneResources.get(7), nullptr);
  // The list is stored in complete pairs, with "null" standing for no sheet. The empty text after
  // texB.png becomes "null", and texE.png, the ninth and last entry, gets a "null" partner, which
  // makes ten.
  EXPECT_EQ(t.sceneResources.get(7)->imageArray,
            std::vector<std::string>({"texA.png", "sheetA.plist", "texB.png", "null", "texC.png", "null",
                                      "texD.png", "sheetB.plist", "texE.png", "null"}));
  // In scene 8 the texture at entry 0 is a number, so the whole pair goes, sheetB.plist included.
  // The JSON null after texF.png is stored as the text "null". Scene 9 keeps its record, with an
  // empty list.
  EXPECT_EQ(t.sceneResources.get(8)->imageArray, std::vector<std::string>({"texF.png", "null"}));
  EXPECT_TRUE(t.sceneResources.get(9)->imageArray.empty());

  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  TextureCache* textures = TextureCache::getInstance();
  // Both are cached beforehand for the removal check: texB.png belongs to scene 7 but has no
  // sheet, and keep.png belongs to no scene. No image files are written; the cache records the
  // names all the same.
  textures->addImage("texB.png");
  textures->addImage("keep.png");

  // Mode 1 loads the sheets only; a texture without a sheet loads nothing.
  t.sceneReleaseResource(GAME_SCENE_CARD_SALE, 1);
  EXPECT_EQ(frames->loadedSheets(), std::vector<std::string>({"sheetA.plist", "sheetB.plist"}));
  EXPECT_TRUE(frames->hasFrame("a1.png"));
  // texA.png and texD.png came in with their sheets, while texC.png and texE.png have none and
  // stay out. The keys come back sorted, not in the order of loading.
  EXPECT_EQ(textures->keys(), std::vector<std::string>({"keep.png", "texA.png", "texB.png", "texD.png"}));

  // Any other mode and an unknown id change nothing.
  for (auto [id, mode] : {std::pair{7, 2}, {7, -1}, {99, 0}, {99, 1}}) {
    // The static form takes the table as an argument. The four textures are the ones listed above,
    // so a count of 4 shows that nothing was added or removed.
    ConfigTables::sceneReleaseResource(t.sceneResources, id, mode);
    EXPECT_EQ(frames->loadedSheets().size(), 2u);
    EXPECT_EQ(textures->count(), 4u);
  }

  // Mode 0 removes the sheets and every texture of the entry, with or without a sheet.
  t.sceneReleaseResource(7, 0);
  EXPECT_TRUE(frames->loadedSheets().empty());
  EXPECT_FALSE(frames->hasFrame("b1.png"));
  EXPECT_EQ(textures->keys(), std::vector<std::string>({"keep.png"}));

  // The card icon sheet.
  write("CardIcon.plist", sheet("icon_0card.png"));
  // Needs no table object. It loads the sheet by its fixed name and caches the matching texture,
  // so the plist has to be written first.
  ConfigTables::resourcesLoad();
  EXPECT_TRUE(frames->isSheetLoaded("CardIcon.plist"));
  EXPECT_NE(textures->textureForKey("CardIcon.png"), nullptr);
}

}  // namespace
