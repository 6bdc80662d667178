/*
 * Collects one key's text from the elements of "string.json"; the last-text and hint functions
 * both work on that list. Each call asks JsonFileAnalysis for the file again, as nothing is kept
 * here.
 */
#include "core/StringFileTexts.h"

#include "core/GameManager.h"
#include "core/JsonFileAnalysis.h"

std::vector<std::string> stringFileTexts(const std::string& key) {
  std::vector<std::string> texts;
  const Json::Value root = JsonFileAnalysis::getInstance()->getJsonFromFile("string.json");
  if (!root.isArray()) return texts;
  for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
    // An element that is not an object adds no text, so positions in the result can differ from
    // array indexes.
    if (!root[i].isObject()) continue;
    texts.push_back(JsonFields(root[i], "string.json", static_cast<int>(i)).getText(key.c_str()));
  }
  return texts;
}

std::string lastStringFileText(const std::string& key) {
  const std::vector<std::string> texts = stringFileTexts(key);
  return texts.empty() ? std::string() : texts.back();
}

void hintEachStringFileText(const std::string& key, stage::Node* layer, int mode) {
  for (const std::string& text : stringFileTexts(key)) GameManager::getInstance()->addhint(text, layer, mode);
}
