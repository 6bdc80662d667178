#pragma once
// Reading of the JSON resource files (configuration tables, the text table, the small lists that
// screens read themselves).
//
// A file that is missing or empty and text that does not parse are not errors that stop anything:
// they go to the engine's assertion log and give a null value, which every caller reads as an empty
// table.
//
// JsonFields reads the fields of one JSON object without ever throwing: a value of the wrong type is
// an assertion log line and reads as the missing-key value (0, 0.0 or the empty text), so that one
// bad field never stops a load. Main thread only.

#include <json/reader.h>
#include <json/value.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/Ref.h"

class JsonFileAnalysis : public stage::Ref {
 public:
  // The reader, made on first use.
  static JsonFileAnalysis* getInstance();
  // Drops the reader (the game state does so once it has loaded everything); the next getInstance()
  // makes a new one.
  static void purgeInstance();

  // Reads the resource file whole (found through the engine's file utilities) and parses it.
  Json::Value getJsonFromFile(const std::string& name);
  // Parses the text; null when it is empty ("file is open fail!") or does not parse
  // ("Json::Reader Parse error!").
  Json::Value getFileContent(const char* text, size_t length);

 private:
  JsonFileAnalysis();
  std::unique_ptr<Json::CharReader> reader_;
};

// The fields of one element of a configuration file. `source` and `element` name it in log lines.
class JsonFields {
 public:
  JsonFields(const Json::Value& object, const char* source, int element)
      : object_(object), source_(source), element_(element) {}

  // An integer: a JSON number (a fraction is dropped) or a boolean; false and a log line for any
  // other value or a number out of range. A missing key is 0 and true.
  bool readInt(const char* key, int* out) const;
  // A JSON number as a double, stored in single precision; as readInt for the rest.
  bool readFloat(const char* key, float* out) const;
  // A JSON string (a number or a boolean is taken as its text); an array or object is false.
  bool readText(const char* key, std::string* out) const;

  int getInt(const char* key) const {
    int v = 0;
    readInt(key, &v);
    return v;
  }
  float getFloat(const char* key) const {
    float v = 0.0f;
    readFloat(key, &v);
    return v;
  }
  std::string getText(const char* key) const {
    std::string v;
    readText(key, &v);
    return v;
  }

  const Json::Value& object() const { return object_; }

  // The integer rule of readInt for a bare value, without a log line.
  static bool toInt(const Json::Value& value, int* out);

 private:
  void reportBadValue(const char* key, const char* expected) const;

  const Json::Value& object_;
  const char* source_;
  int element_;
};

// Assertion log line for a fault in a configuration file ("<source>: <what>").
void logConfigFault(const std::string& source, const std::string& what);
