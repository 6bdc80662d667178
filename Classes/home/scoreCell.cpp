/*
 * Shows one achievement row from the configuration file, chosen by its position in the file's
 * array. Creation only binds the labels and crowns, so initData must follow to give them their
 * values.
 */
#include "home/scoreCell.h"

#include <string>

#include "core/ClassFactory.h"
#include "core/JsonFileAnalysis.h"
#include "core/ScreenHelpers.h"

scoreCell* CreateScoreItem::createScoreItem() {
  return dynamic_cast<scoreCell*>(ClassFactory::produceViewNode("scoreAchieveNode.ccbi", "scoreAchieveNode",
                                                                scoreAchieveNodeLoader::loader()));
}

bool scoreCell::init() {
  GH_BIND_MEMBER("scoreLable", m_scoreLable);
  GH_BIND_MEMBER("GoldenLable", m_goldenLable);
  GH_BIND_MEMBER("silverLable", m_silverLable);
  GH_BIND_MEMBER("GreyCrown", m_greyCrown);
  GH_BIND_MEMBER("GoldenCrown", m_goldenCrown);
  setBecomesCurrentView(false);
  return true;
}

void scoreCell::initData(int index, bool reached) {
  const Json::Value root = JsonFileAnalysis::getInstance()->getJsonFromFile(kFile);
  const Json::Value empty(Json::objectValue);
  // The order matters: the array test comes before size, and a negative index is refused before
  // the cast would turn it into a huge unsigned one. In a file of ten rows, index 9 is the last;
  // index 10 falls back to the empty object, whose numbers read as 0.
  const bool present = root.isArray() && index >= 0 && static_cast<Json::ArrayIndex>(index) < root.size() &&
                       root[static_cast<Json::ArrayIndex>(index)].isObject();
  const JsonFields row(present ? root[static_cast<Json::ArrayIndex>(index)] : empty, kFile, index);
  if (m_scoreLable) m_scoreLable->setString(std::to_string(row.getInt("point")));
  if (m_goldenLable) m_goldenLable->setString(std::to_string(row.getInt("coin_A")));
  if (m_silverLable) m_silverLable->setString(std::to_string(row.getInt("coin_B")));
  setShown(m_goldenCrown, reached);
  setShown(m_greyCrown, !reached);
}
