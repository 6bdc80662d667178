/*
 * Turns XML property lists into Json values, and geometry texts into points, sizes and rectangles.
 * readFile fetches the text and hands it to parse, which steps inside the plist element and gives
 * the first value to a Reader. The Reader calls itself for nested dicts and arrays. A document
 * that cannot be read gives null, while a fault inside one is logged and reading goes on.
 */
#include "engine/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace stage {
namespace {

using tinyxml2::XMLElement;

// Never null, so the number parsers and string building can use the result directly; an empty
// element reads as an empty text.
const char* textOf(const XMLElement* e) {
  const char* t = e->GetText();
  return t != nullptr ? t : "";
}

// Whether only white space is left after a parsed number.
bool onlySpaceFrom(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  return *p == '\0';
}

class Reader {
 public:
  explicit Reader(const std::string& source) : source_(source) {}

  Json::Value value(const XMLElement* e) {
    const char* tag = e->Name();
    if (std::strcmp(tag, "dict") == 0) return dict(e);
    if (std::strcmp(tag, "array") == 0) {
      Json::Value a(Json::arrayValue);
      for (const XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        Json::Value v = value(c);
        // Null marks an element that was skipped. It leaves no gap in the array: with an unknown
        // element between two strings, the second string gets index 1.
        if (!v.isNull()) a.append(v);
      }
      return a;
    }
    if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0 || std::strcmp(tag, "data") == 0)
      return Json::Value(textOf(e));
    if (std::strcmp(tag, "integer") == 0) return integer(e);
    if (std::strcmp(tag, "real") == 0) return real(e);
    if (std::strcmp(tag, "true") == 0) return Json::Value(true);
    if (std::strcmp(tag, "false") == 0) return Json::Value(false);
    log("PropertyList: %s: unknown element <%s> (line %d) skipped", source_.c_str(), tag, e->GetLineNum());
    return Json::Value();
  }

 private:
  Json::Value dict(const XMLElement* e) {
    Json::Value d(Json::objectValue);
    const XMLElement* c = e->FirstChildElement();
    // Walks keys and values as pairs of siblings, stepping past both at once.
    while (c != nullptr) {
      if (std::strcmp(c->Name(), "key") != 0) {
        log("PropertyList: %s: <%s> without a key (line %d) skipped", source_.c_str(), c->Name(),
            c->GetLineNum());
        c = c->NextSiblingElement();
        continue;
      }
      std::string key = textOf(c);
      const XMLElement* v = c->NextSiblingElement();
      if (v == nullptr || std::strcmp(v->Name(), "key") == 0) {
        log("PropertyList: %s: key \"%s\" without a value (line %d) skipped", source_.c_str(), key.c_str(),
            c->GetLineNum());
        // The element found may be the next key, so it is looked at again as a key. For key a, key
        // b, true, only b is stored.
        c = v;
        continue;
      }
      Json::Value parsed = value(v);
      // A repeated key takes the later value.
      if (!parsed.isNull()) d[key] = parsed;
      c = v->NextSiblingElement();
    }
    return d;
  }

  Json::Value integer(const XMLElement* e) {
    const char* t = textOf(e);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an older ERANGE would spoil a good
    // number.
    errno = 0;
    long long n = std::strtoll(t, &end, 10);
    // An empty text, trailing characters as in "12abc" and a number beyond the range of long long
    // all read as 0; white space after the number is accepted.
    if (end == t || !onlySpaceFrom(end) || errno == ERANGE) {
      log("PropertyList: %s: bad integer \"%s\" (line %d) read as 0", source_.c_str(), t, e->GetLineNum());
      n = 0;
    }
    return Json::Value(static_cast<Json::Int64>(n));
  }

  Json::Value real(const XMLElement* e) {
    const char* t = textOf(e);
    char* end = nullptr;
    double d = std::strtod(t, &end);
    if (end == t || !onlySpaceFrom(end)) {
      log("PropertyList: %s: bad real \"%s\" (line %d) read as 0", source_.c_str(), t, e->GetLineNum());
      d = 0;
    }
    return Json::Value(d);
  }

  std::string source_;
};

// The numbers of a geometry text, braces and spaces aside: "{{1,2},{3,4}}" -> 1 2 3 4.
bool numbersOf(const std::string& text, size_t count, std::vector<float>* out) {
  out->clear();
  std::string flat = text;
  // Braces only become spaces, so their nesting is not checked: "1,2" reads as a point just as
  // "{1,2}" does.
  for (char& ch : flat)
    if (ch == '{' || ch == '}') ch = ' ';
  const char* p = flat.c_str();
  while (true) {
    char* end = nullptr;
    float f = std::strtof(p, &end);
    // Stops on an empty text and on a comma with no number after it.
    if (end == p) return false;
    out->push_back(f);
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    if (*p != ',') return false;
    ++p;
  }
  // The count must match exactly, so "{1,2,3}" is neither a point nor a rectangle.
  return out->size() == count;
}

}  // namespace

Json::Value PropertyList::readFile(const std::string& name) {
  std::string data = FileUtils::getInstance()->getFileData(name);
  // An empty file is treated like one that cannot be read.
  if (data.empty()) {
    log("PropertyList: cannot read \"%s\"", name.c_str());
    return Json::Value();
  }
  return parse(data, name);
}

Json::Value PropertyList::parse(const std::string& xml, const std::string& source) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    log("PropertyList: %s is not a property list: %s", source.c_str(), doc.ErrorStr());
    return Json::Value();
  }
  const XMLElement* root = doc.RootElement();
  // Only the first element inside plist is read.
  if (root != nullptr && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
  if (root == nullptr) {
    log("PropertyList: %s holds no value", source.c_str());
    return Json::Value();
  }
  return Reader(source).value(root);
}

bool PropertyList::pointFromString(const std::string& text, Point* out) {
  std::vector<float> n;
  // Success guarantees exactly two numbers, which makes the indexing below valid. The output is
  // written either way, so an old value never survives a failure.
  bool ok = numbersOf(text, 2, &n);
  *out = ok ? Point(n[0], n[1]) : Point();
  return ok;
}

bool PropertyList::sizeFromString(const std::string& text, Size* out) {
  std::vector<float> n;
  bool ok = numbersOf(text, 2, &n);
  *out = ok ? Size(n[0], n[1]) : Size();
  return ok;
}

bool PropertyList::rectFromString(const std::string& text, Rect* out) {
  std::vector<float> n;
  bool ok = numbersOf(text, 4, &n);
  *out = ok ? Rect(n[0], n[1], n[2], n[3]) : Rect();
  return ok;
}

}  // namespace stage
