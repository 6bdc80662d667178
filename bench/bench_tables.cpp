// Start-up load of the configuration tables and the text table, beside a bare parse of the same
// files with the same JSON reader, on tables of a full game's size: 2,000 card templates, 1,000
// skills and 3,000 missions (1,000 in each mission file), the other files as shipped.
//
// The load should cost at most 1.3 times the bare parse; compare the two times of one run.

#include <benchmark/benchmark.h>
#include <json/reader.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ConfigTables.h"
#include "core/GameConfig.h"
#include "core/JsonFileAnalysis.h"
#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// Serves two purposes: prepareData copies these names from the shipped resources, and BM_BareParse
// reads and parses each of them. A file the load reads must be listed here, or the two times no
// longer cover the same input.
const std::vector<std::string> kFiles = {
    "config_Achievement.json",    "config_Gift.json",         "config_Dungeon.json",
    "config_Mession_Normal.json", "config_Mession_Hero.json", "config_Mession_Activity.json",
    "config_Card.json",           "config_Quality.json",      "config_Skill.json",
    "config_BuffID.json",         "config_Evolve.json",       "config_Sp.json",
    "config_Animation.json",      "sceneResConfig.json",      "config_Interface.json",
    "config_Function.json",       "config_StoneBuy.json",     "config_Daily.json",
    "config_Task.json",           "skill_image.json",         "string.json"};

// Empty until prepareData has made the temporary directory; writeFile builds its paths from it and
// main removes it at the end.
std::string dataDir;

void writeFile(const std::string& name, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed when the statement ends. Opening
  // it truncates, which replaces a shipped copy of the same name.
  std::ofstream(fs::path(dataDir) / name, std::ios::binary) << text;
}

// Adds the quotes without escaping, so the text passed in must hold no quote, backslash or control
// character.
std::string q(const std::string& s) {
  return "\"" + s + "\"";
}

std::string cards(int count) {
  std::string out = "[\n";
  for (int i = 0; i < count; ++i) {
    const int id = 1000 + i;
    const int quality = i % 7;
    const int breed = i % 4;
    // The separator goes before each record except the first, so the array has no trailing comma.
    // Skill ids run from 1 to 1000, within what skills(1000) generates: i = 1001 gives 2, while
    // each fifth card has -1. preview_id links a card to the next id until quality 6 ends the run
    // with -1: cards 1000 to 1005 point to 1001 to 1006, and 1006 holds -1.
    out += std::string(i ? ",\n" : "") + "{\"id\":" + std::to_string(id) +
           ",\"name\":" + q("Generated Hero " + std::to_string(i)) +
           ",\"quality_id\":" + std::to_string(quality) + ",\"breed\":" + std::to_string(breed) +
           ",\"attribute\":" + std::to_string(1 + i % 3) + ",\"cost\":" + std::to_string(2 + quality) +
           ",\"hp\":" + std::to_string(180 + 60 * quality) +
           ",\"growth_hp\":0.05,\"attack\":" + std::to_string(90 + 30 * quality) +
           ",\"growth_attack\":0.04,\"armor\":" + std::to_string(30 + 12 * quality) +
           ",\"growth_armor\":0.03,\"skill_id\":" + std::to_string(i % 5 == 0 ? -1 : 1 + i % 1000) +
           ",\"image_src\":" + q("card_" + std::to_string(id) + ".png") +
           ",\"preview_id\":" + std::to_string(quality < 6 ? id + 1 : -1) +
           ",\"frame_src\":" + q("cardFrame_" + std::to_string(breed) + ".png") +
           ",\"isMaterial\":" + std::to_string(i % 10 == 9 ? 1 : 0) +
           ",\"image_head\":" + q("head_card_" + std::to_string(id) + ".png") +
           ",\"image_feature\":" + q("feature_card_" + std::to_string(id) + ".png") +
           ",\"code\":" + std::to_string(i + 1) +
           ",\"attack_id\":-1,\"star\":" + q("star0" + std::to_string(quality + 1) + ".png") + "}";
  }
  return out + "\n]\n";
}

std::string skills(int count) {
  std::string out = "[\n";
  for (int i = 0; i < count; ++i) {
    // Ids start at 1 without gaps, because the generated cards refer to skills by these numbers.
    const int id = 1 + i;
    out += std::string(i ? ",\n" : "") + "{\"skill_id\":" + std::to_string(id) +
           ",\"name\":" + q("Generated Skill " + std::to_string(i)) +
           ",\"max_level\":5,\"damage\":" + std::to_string(80 + i % 200) +
           ",\"probablity\":" + std::to_string(20 + i % 15) +
           ",\"growth\":10,\"icon\":" + q("skill_" + std::to_string(id) + ".png") +
           ",\"discribe\":" + q("Strikes the enemy with generated force number " + std::to_string(i) + ".") +
           ",\"class\":" + std::to_string(1 + i % 4) +
           ",\"enemy_action\":50,\"enemy_round\":1,"
           "\"friend_action\":-1,\"friend_round\":0,\"buffID1\":" +
           std::to_string(i % 3 ? -1 : 1) + ",\"buffID2\":-1}";
  }
  return out + "\n]\n";
}

std::string missions(int count, int firstDungeon) {
  std::string out = "[\n";
  for (int i = 0; i < count; ++i) {
    // Ten missions share a dungeon, and the id is built from the dungeon and the place in it: with
    // firstDungeon 1, i = 25 falls in dungeon 3 and gets id 3006.
    const int dungeon = firstDungeon + i / 10;
    const int id = dungeon * 1000 + 1 + i % 10;
    out += std::string(i ? ",\n" : "") + "{\"id\":" + std::to_string(id) +
           ",\"name\":" + q("Generated Mission " + std::to_string(i)) +
           ",\"star\":" + std::to_string(1 + i % 13) + ",\"cost\":" + std::to_string(3 + i % 20) +
           ",\"show_type\":" + std::to_string(i % 4) +
           ",\"describe_1\":" + q("A generated place, room " + std::to_string(i) + ".") +
           ",\"describe_2\":\"Defeat every wave to win the treasure.\",\"boss\":" +
           q("boss_card_" + std::to_string(380 + i % 5) + ".png") +
           ",\"bgImage\":" + q("bg_" + std::to_string(dungeon) + "_back.png") +
           ",\"frontImage\":" + q("bg_" + std::to_string(dungeon) + "_front.png") +
           ",\"imageName\":" + q("battleBg" + std::to_string(dungeon % 6 + 1)) +
           ",\"daily\":" + std::to_string(i % 7 == 0) + "}";
  }
  return out + "\n]\n";
}

// Returns false when the temporary directory cannot be made, and main then runs no benchmark.
bool prepareData() {
  std::string pattern = (fs::temp_directory_path() / "ghbench-XXXXXX").string();
  // mkdtemp replaces the X's inside the buffer, so pattern holds the real path only after this
  // call.
  if (::mkdtemp(pattern.data()) == nullptr) return false;
  dataDir = pattern;
  std::error_code ec;
  for (const std::string& name : kFiles)
    fs::copy_file(fs::path(GH_RESOURCES_DIR) / name, fs::path(dataDir) / name, ec);
  // These five replace the copies just made; the other files keep their shipped content.
  writeFile("config_Card.json", cards(2000));
  writeFile("config_Skill.json", skills(1000));
  writeFile("config_Mession_Normal.json", missions(1000, 1));
  // Normal and hero missions get the same ids (dungeons 1 to 100). The activity missions start at
  // dungeon 101, so their ids, from 101001, do not meet the others' highest, 100010.
  writeFile("config_Mession_Hero.json", missions(1000, 1));
  writeFile("config_Mession_Activity.json", missions(1000, 101));
  // Both benchmarks read by bare file name, so the root has to point at the generated data before
  // they run.
  stage::FileUtils::getInstance()->setResourceRoot(dataDir);
  return true;
}

// Reads each file and parses it with the same reader settings as the loader, building nothing.
void BM_BareParse(benchmark::State& state) {
  // Built once outside the timed loop, so making the reader is not part of the measured time.
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : kFiles) {
      // Reading the file is timed along with the parse, and so is the release of root and data at
      // the end of each pass.
      const std::string data = stage::FileUtils::getInstance()->getFileData(name);
      Json::Value root;
      std::string errors;
      reader->parse(data.data(), data.data() + data.size(), &root, &errors);
      bytes += data.size();
      benchmark::DoNotOptimize(root);
    }
  }
  // The byte count has grown over all iterations, the total from which the library works out the
  // rate.
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// What the game state does at start-up: every table and the text table, with a fresh reader.
void BM_LoadTablesAndTexts(benchmark::State& state) {
  size_t records = 0;
  for (auto _ : state) {
    auto tables = std::make_unique<ConfigTables>();
    tables->loadAll();
    auto texts = stage::RefPtr<GameConfig>::adopt(new GameConfig());
    texts->loadFromFile("string.json");
    // Dropping the shared instance within the iteration keeps the next one from starting with it,
    // so each load pays for its own.
    JsonFileAnalysis::purgeInstance();
    // Overwritten by each iteration, not added up, and read before the tables are released. The
    // five generated files hold 2,000 + 1,000 + 3 × 1,000 = 6,000 records, so a lower counter
    // shows that some did not reach the tables.
    records = tables->cards.size() + tables->skills.size() + tables->normalMissions.size() +
              tables->heroMissions.size() + tables->eventMissions.size();
    // Freeing the tables and texts is kept out of the time, which covers the load alone.
    state.PauseTiming();
    tables.reset();
    texts.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records);
}

}  // namespace

// Both report in milliseconds, so the ratio can be read straight from the two rows.
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTablesAndTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!prepareData()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // With the error code overload a failed removal throws nothing and leaves the exit status at 0.
  fs::remove_all(dataDir, ec);
  return 0;
}
