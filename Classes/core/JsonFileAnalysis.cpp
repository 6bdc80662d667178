/*
 * Parses JSON text into value trees and turns single fields of those trees into ints, floats and
 * strings. A file read goes through getJsonFromFile to getFileContent, which answers failure with
 * a log line and a null value. The field readers convert a value by its JSON type; on a mismatch
 * they store zero or empty text, report through logConfigFault and return false. One parser, held
 * by a singleton made on demand, serves the parses.
 */
#include "core/JsonFileAnalysis.h"

#include <climits>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Hands out the pointer by reference, so that getInstance and purgeInstance change the same slot.
JsonFileAnalysis*& instanceSlot() {
  static JsonFileAnalysis* instance = nullptr;
  return instance;
}

const char* typeName(const Json::Value& v) {
  switch (v.type()) {
    case Json::nullValue:
      return "null";
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
      return "a number";
    case Json::stringValue:
      return "a text";
    case Json::booleanValue:
      return "a boolean";
    case Json::arrayValue:
      return "an array";
    case Json::objectValue:
      return "an object";
  }
  return "unknown";
}

}  // namespace

JsonFileAnalysis* JsonFileAnalysis::getInstance() {
  JsonFileAnalysis*& instance = instanceSlot();
  if (instance == nullptr) instance = new JsonFileAnalysis();
  return instance;
}

void JsonFileAnalysis::purgeInstance() {
  JsonFileAnalysis*& instance = instanceSlot();
  // The slot is emptied before the release, so it never points at a reader that is already gone.
  if (instance != nullptr) std::exchange(instance, nullptr)->release();
}

JsonFileAnalysis::JsonFileAnalysis() {
  Json::CharReaderBuilder builder;
  reader_.reset(builder.newCharReader());
}

Json::Value JsonFileAnalysis::getJsonFromFile(const std::string& name) {
  // An unreadable file that comes back as empty data has length 0 and ends in the empty-text
  // branch of getFileContent.
  const std::string data = stage::FileUtils::getInstance()->getFileData(name);
  return getFileContent(data.data(), data.size());
}

Json::Value JsonFileAnalysis::getFileContent(const char* text, size_t length) {
  if (text == nullptr || length == 0) {
    stage::logAssertion("file is open fail!", __FILE__, "getFileContent", __LINE__);
    return Json::Value();
  }
  Json::Value root;
  std::string errors;
  if (!reader_->parse(text, text + length, &root, &errors)) {
    stage::logAssertion("Json::Reader Parse error!", __FILE__, "getFileContent", __LINE__);
    return Json::Value();
  }
  return root;
}

void logConfigFault(const std::string& source, const std::string& what) {
  const std::string message = source + ": " + what;
  stage::logAssertion(message.c_str(), __FILE__, __FUNCTION__, __LINE__);
}

void JsonFields::reportBadValue(const char* key, const char* expected) const {
  logConfigFault(source_, "element " + std::to_string(element_) + ", \"" + key + "\" is " +
                              typeName(object_[key]) + ", not " + expected + "; read as empty");
}

bool JsonFields::toInt(const Json::Value& v, int* out) {
  switch (v.type()) {
    case Json::nullValue:
      *out = 0;
      return true;
    case Json::booleanValue:
      *out = v.asBool() ? 1 : 0;
      return true;
    case Json::intValue:
    case Json::uintValue:
      // An unsigned value such as 3000000000 does not fit an int; it leaves the switch and reads
      // as 0 with false.
      if (v.isInt()) {
        *out = v.asInt();
        return true;
      }
      break;
    case Json::realValue: {
      // Truncated toward zero, as an integer read of a number with a fraction always was.
      const double d = v.asDouble();
      // The open bounds lie one beyond the int range because the cast truncates: 2147483647.9
      // passes and gives 2147483647, while 2147483648.0 is refused. NaN fails both comparisons.
      // Testing first matters, as casting an out-of-range double is undefined.
      if (d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0) {
        *out = static_cast<int>(d);
        return true;
      }
      break;
    }
    // Texts land here too: "12" is not parsed as a number but gives 0 and false.
    default:
      break;
  }
  *out = 0;
  return false;
}

bool JsonFields::readInt(const char* key, int* out) const {
  if (toInt(object_[key], out)) return true;
  reportBadValue(key, "an integer");
  return false;
}

bool JsonFields::readFloat(const char* key, float* out) const {
  const Json::Value& v = object_[key];
  if (v.isNull() || v.isBool() || v.isNumeric()) {
    *out = static_cast<float>(v.asDouble());
    return true;
  }
  *out = 0.0f;
  reportBadValue(key, "a number");
  return false;
}

bool JsonFields::readText(const char* key, std::string* out) const {
  const Json::Value& v = object_[key];
  if (v.isString()) {
    const char* begin = nullptr;
    const char* end = nullptr;
    // Copying by begin and end keeps a NUL character inside the text, where a C string would stop.
    v.getString(&begin, &end);
    out->assign(begin, end);
    return true;
  }
  if (v.isNull()) {
    out->clear();
    return true;
  }
  if (v.isBool() || v.isNumeric()) {
    *out = v.asString();
    return true;
  }
  out->clear();
  reportBadValue(key, "a text");
  return false;
}
