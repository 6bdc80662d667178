#pragma once
// XML property lists ("netTips.xml", sprite-sheet ".plist" files), read into a Json::Value:
//
//   <dict>     -> object (keys iterate in byte order, as jsoncpp keeps them)
//   <array>    -> array, in document order
//   <string>   -> string (also <date> and <data>, whose text is kept as it stands)
//   <integer>  -> Int64
//   <real>     -> double
//   <true/>, <false/> -> bool
//
// The document is <plist> holding one value (a bare top-level <dict> or <array> is taken too). A
// file that is missing, is not XML or holds no value gives a null value and a log line. Inside a
// document the reader is forgiving: a <key> without a value, an unknown element or a number that
// does not parse is logged and skipped (a bad number reads as 0).
//
// Sprite sheets write geometry as text: a point or size "{x,y}", a rectangle "{{x,y},{w,h}}".

#include <json/value.h>

#include <string>

#include "engine/Geometry.h"

namespace stage {

class PropertyList {
 public:
  // Reads a resource file through FileUtils.
  static Json::Value readFile(const std::string& name);
  // Parses a document; `source` names it in log lines.
  static Json::Value parse(const std::string& xml, const std::string& source = "property list");

  // Geometry texts; false (and zeros) when the text is not of that shape.
  static bool pointFromString(const std::string& text, Point* out);
  static bool sizeFromString(const std::string& text, Size* out);
  static bool rectFromString(const std::string& text, Rect* out);
};

}  // namespace stage
