/*
 * Checks a scene file against a screen's binding tables in two steps. The walk goes through the
 * parsed JSON entry by entry, writes down the problems it finds and collects the names and
 * handlers bound to the tables' target. The comparison then matches those lists with the tables in
 * both directions, so it needs a finished walk. For the owner the walk enters sub-files
 * recursively; for the root it reads just the kind and class of a sub-file's root. Parsed files,
 * collected bindings and the stack of open files are shared by both steps and last for one check.
 */
#include "engine/SceneValidator.h"

#include <json/json.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/AnimationManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/SceneReader.h"

namespace stage {
namespace {

using Kind = SceneProblem::Kind;

// One binding found by the walk. An empty kind means that a SubFile's root gave none, and
// compare() then skips the kind check. className stays empty for handlers.
struct Bound {
  std::string name;
  std::string kind;
  std::string className;
  std::string where;
};

class Walk {
 public:
  // Keeps a reference to the bindings and a pointer to the list, so both must outlive the walk;
  // check() holds them for its whole run.
  Walk(const SceneBindings& want, std::vector<SceneProblem>* out)
      : want_(want), out_(out), library_(NodeLoaderLibrary::create()) {}

  // Walks the file; false when it cannot be read or parsed.
  bool file(const std::string& name, int depth);
  void compare();

 private:
  const Json::Value* parsed(const std::string& file);
  void entry(const Json::Value& e, const std::string& fileName, const std::string& path,
             AnimationManager* timelines, int depth);
  bool counts(const Json::Value& e, const char* key, int depth) const;
  void problem(Kind kind, const std::string& name, const std::string& text) {
    out_->push_back(SceneProblem{kind, name, text});
  }

  const SceneBindings& want_;
  std::vector<SceneProblem>* out_;
  RefPtr<NodeLoaderLibrary> library_;
  std::map<std::string, std::unique_ptr<Json::Value>> files_;  // null: unreadable or malformed
  std::vector<std::string> walking_;                           // the files being walked, outermost first
  std::vector<Bound> members_;
  std::vector<Bound> menuHandlers_, controlHandlers_;
};

// Failures are kept in files_ too, so a broken sub-file used three times gives one Unreadable or
// Malformed problem. The returned pointer stays valid while nested sub-files add entries, because
// each document sits in its own unique_ptr.
const Json::Value* Walk::parsed(const std::string& file) {
  auto found = files_.find(file);
  if (found != files_.end()) return found->second.get();
  std::unique_ptr<Json::Value> json;
  const std::string text = FileUtils::getInstance()->getFileData(file);
  if (text.empty()) {
    problem(Kind::Unreadable, "", file + ": cannot be read");
  } else {
    json = std::make_unique<Json::Value>();
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    std::string errors;
    if (!parser->parse(text.data(), text.data() + text.size(), json.get(), &errors)) {
      // The parser's message can span several lines, and a problem's text is one line, so the
      // first is kept. Without a line break find gives npos and substr keeps everything.
      problem(Kind::Malformed, "", file + ": malformed: " + errors.substr(0, errors.find('\n')));
      json.reset();
    } else if (!json->isObject() || !(*json)["root"].isObject()) {
      problem(Kind::Malformed, "", file + ": has no \"root\" object");
      json.reset();
    }
  }
  return (files_[file] = std::move(json)).get();
}

bool Walk::file(const std::string& name, int depth) {
  const std::string file = SceneReader::fileNameOf(name);
  const Json::Value* json = parsed(file);
  if (json == nullptr) return false;
  // Must hold the declared timelines before the first entry is walked: "autoPlay" is looked up in
  // it, and the entries add their keyframes to it.
  RefPtr<AnimationManager> timelines = AnimationManager::create();
  const Json::Value& list = (*json)["timelines"];
  for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
    const Json::Value& t = list[i];
    if (t.isObject() && t["name"].isString() && t["duration"].isNumeric()) {
      timelines->addTimeline(t["name"].asString(), t["duration"].asFloat(), {});
    } else {
      problem(Kind::BadEntry, "",
              file + ": timeline " + std::to_string(i) + " needs a \"name\" and a \"duration\"");
    }
  }
  if (json->isMember("autoPlay") &&
      !((*json)["autoPlay"].isString() && timelines->hasTimeline((*json)["autoPlay"].asString())))
    problem(Kind::BadEntry, "", file + ": \"autoPlay\" names no declared timeline");
  for (const std::string& key : json->getMemberNames())
    if (key != "root" && key != "timelines" && key != "autoPlay")
      problem(Kind::BadEntry, "", file + ": unknown key \"" + key + "\"");
  const Json::Value& root = (*json)["root"];
  if (root.isObject() && root["kind"] == "SubFile") {
    // The file itself could be read, so the result is true and compare() still runs, with nothing
    // collected from this file.
    problem(Kind::BadEntry, "", file + ": the root of a file cannot be a SubFile");
    return true;
  }
  walking_.push_back(file);
  entry(root, file, "root", timelines.get(), depth);
  walking_.pop_back();
  return true;
}

// Whether a binding of the entry ("memberOf" / "handlerOf") goes to the target the tables are for.
bool Walk::counts(const Json::Value& e, const char* key, int depth) const {
  // A missing or null key means "root"; a value that is not text becomes "" and matches neither
  // target. For the root, depth must be 0, since a sub-file's names go to its own root; for the
  // owner any depth counts.
  const std::string which = e[key].isString() ? e[key].asString() : e[key].isNull() ? "root" : "";
  if (want_.target == SceneBindings::Target::Owner) return which == "owner";
  return which == "root" && depth == 0;
}

void Walk::entry(const Json::Value& e, const std::string& fileName, const std::string& path,
                 AnimationManager* timelines, int depth) {
  const std::string where = fileName + ", " + path;
  if (!e.isObject() || !e["kind"].isString()) {
    problem(Kind::BadEntry, "", where + ": an entry needs a \"kind\"");
    return;
  }
  const std::string kind = e["kind"].asString();
  std::string boundKind = kind;
  std::string className = e["class"].isString() ? e["class"].asString() : "";
  NodeLoader* loader = nullptr;
  if (kind == "SubFile") {
    if (!e["file"].isString()) {
      problem(Kind::BadEntry, "", where + ": a SubFile needs a \"file\"");
      return;
    }
    const std::string sub = SceneReader::fileNameOf(e["file"].asString());
    boundKind.clear();  // unknown until the sub-file is read
    // depth counts files, not nodes. The checked file is 0, so with a limit of 8 an entry in a
    // file at depth 7 may still open a sub-file, and one at depth 8 may not.
    if (depth + 1 > SceneReader::kMaxSubFileDepth) {
      problem(Kind::BadEntry, "", where + ": sub-files are nested too deep");
      return;
    }
    // walking_ stores names that went through fileNameOf, so inside a.ccbi both "a" and "a.ccbi"
    // are caught. Returning here also leaves the entry's own name uncollected, so a table that
    // lists it can get a MissingMember as well.
    if (std::find(walking_.begin(), walking_.end(), sub) != walking_.end()) {
      problem(Kind::BadEntry, "", where + ": sub-file \"" + sub + "\" is already being read");
      return;
    }
    // A named SubFile stands for the sub-file's root, so the kind and class to compare are taken
    // from there, whichever target is checked.
    if (const Json::Value* subJson = parsed(sub)) {
      const Json::Value& subRoot = (*subJson)["root"];
      boundKind = subRoot["kind"].isString() ? subRoot["kind"].asString() : "";
      className = subRoot["class"].isString() ? subRoot["class"].asString() : "";
    }
    for (const std::string& key : e.getMemberNames())
      if (key != "file" && key != "kind" && key != "name" && key != "memberOf" && key != "keyframes" &&
          !NodeLoader::isNodeProperty(key))
        problem(Kind::BadEntry, "", where + ": a SubFile takes no \"" + key + "\"");
    // Runs before the entry's own name is collected, so the sub-file's bindings come earlier in
    // the lists. The result can be ignored, as parsed() has already reported a file that fails.
    if (want_.target == SceneBindings::Target::Owner) file(sub, depth + 1);
    // The handler check below uses loader without a null test, so a SubFile needs one too.
    loader = library_->loaderForKind("Node");
  } else {
    loader = library_->loaderForKind(kind);
    // The children are not walked either, so names bound below an unknown kind can also turn up as
    // missing.
    if (loader == nullptr) {
      problem(Kind::BadEntry, "", where + ": unknown kind \"" + kind + "\"");
      return;
    }
    for (const std::string& key : e.getMemberNames())
      if (!SceneReader::isReaderKey(key) && !loader->knowsProperty(key))
        problem(Kind::BadEntry, "", where + ": unknown property \"" + key + "\"");
  }

  // What the reader would say of the values: set them on a throwaway node (its log lines, a missing
  // image's for one, are not the file's problems).
  {
    LogCapture quiet;
    LoadProblems problems;
    RefPtr<Node> node = kind == "SubFile" ? Node::create() : loader->createNode(e);
    if (node) {
      if (kind == "SubFile") {
        NodeLoader::setNodeProperties(node.get(), e, &problems);
      } else {
        loader->setProperties(node.get(), e, &problems);
      }
      if (e.isMember("keyframes")) timelines->addKeyframes(node.get(), e["keyframes"], &problems);
    }
    for (const std::string& p : problems) problem(Kind::BadEntry, "", where + ": " + p);
  }

  for (const char* key : {"memberOf", "handlerOf"}) {
    if (!e.isMember(key)) continue;
    const Json::Value& v = e[key];
    if (!(v == "root" || v == "owner" || v == "none"))
      problem(Kind::BadEntry, "", where + ": \"" + key + "\" expects \"root\", \"owner\" or \"none\"");
  }
  if (e.isMember("name") && !e["name"].isString())
    problem(Kind::BadEntry, "", where + ": \"name\" expects a text");
  if (e["name"].isString() && counts(e, "memberOf", depth))
    members_.push_back(Bound{e["name"].asString(), boundKind, className, where});

  if (e.isMember("handler")) {
    // The branches exclude each other: an entry gives at most one handler problem, and its handler
    // is collected only if it is a text, sits on a menu item or control, and goes to the tables'
    // target.
    const bool isItem = loader->isKindOf("MenuItem");
    const bool isControl = loader->isKindOf("Control");
    if (!e["handler"].isString()) {
      problem(Kind::BadEntry, "", where + ": \"handler\" expects a text");
    } else if (!isItem && !isControl) {
      problem(Kind::BadEntry, "", where + ": a handler on a node that is no menu item or control");
    } else if (counts(e, "handlerOf", depth)) {
      (isItem ? menuHandlers_ : controlHandlers_).push_back(Bound{e["handler"].asString(), kind, "", where});
    }
  }

  const Json::Value& children = e["children"];
  if (!children.isNull() && !children.isArray())
    problem(Kind::BadEntry, "", where + ": \"children\" expects a list");
  for (Json::ArrayIndex i = 0; kind != "SubFile" && children.isArray() && i < children.size(); ++i) {
    const Json::Value& child = children[i];
    // Builds the path shown in problems: a Sprite named icon under the root reads root > Sprite
    // "icon", and a child without a text "kind" shows as "?". depth is passed on unchanged because
    // the child is in the same file.
    std::string step = child.isObject() && child["kind"].isString() ? child["kind"].asString() : "?";
    if (child.isObject() && child["name"].isString()) step += " \"" + child["name"].asString() + "\"";
    entry(child, fileName, path + " > " + step, timelines, depth);
  }
}

void Walk::compare() {
  const std::string target = want_.target == SceneBindings::Target::Owner ? "the owner" : "the root";
  for (const auto& [name, kind] : want_.members) {
    // Before C++20 a lambda cannot capture a structured binding, hence the plain reference.
    const std::string& wanted = name;
    // When several nodes bind the same name, the first one collected decides whether the kind
    // fits.
    auto found =
        std::find_if(members_.begin(), members_.end(), [&](const Bound& b) { return b.name == wanted; });
    if (found == members_.end()) {
      problem(Kind::MissingMember, name, "member \"" + name + "\" (" + kind + ") is not bound to " + target);
      continue;
    }
    if (found->kind.empty()) continue;  // a sub-file that cannot be read (reported)
    // The loader can be null here: for the root target a sub-file is not walked, so an unknown
    // kind in its root has not been stopped earlier. Then only the class name can make it fit.
    NodeLoader* loader = library_->loaderForKind(found->kind);
    const bool fits = found->className == kind || (loader != nullptr && loader->isKindOf(kind));
    if (!fits)
      problem(
          Kind::MistypedMember, name,
          found->where + ": member \"" + name + "\" is a " + found->kind + ", the screen keeps a " + kind);
  }
  // The other direction: each binding is looked up by name alone, so an unlisted name bound twice
  // gives two problems, each with its own place.
  for (const Bound& b : members_) {
    bool listed = std::any_of(want_.members.begin(), want_.members.end(),
                              [&](const auto& m) { return m.first == b.name; });
    if (!listed) problem(Kind::UnknownMember, b.name, b.where + ": member \"" + b.name + "\" is in no table");
  }
  // Handlers are matched by name in both directions. Several buttons may share one handler, since
  // a single binding is enough for it to be present.
  auto handlers = [&](const std::vector<std::string>& wanted, const std::vector<Bound>& bound,
                      const char* what) {
    for (const std::string& name : wanted) {
      bool present = std::any_of(bound.begin(), bound.end(), [&](const Bound& b) { return b.name == name; });
      if (!present)
        problem(Kind::MissingHandler, name,
                std::string(what) + " handler \"" + name + "\" is bound to no button");
    }
    for (const Bound& b : bound) {
      if (std::find(wanted.begin(), wanted.end(), b.name) == wanted.end())
        problem(Kind::UnknownHandler, b.name,
                b.where + ": " + what + " handler \"" + b.name + "\" is in no table");
    }
  };
  handlers(want_.menuHandlers, menuHandlers_, "menu");
  handlers(want_.controlHandlers, controlHandlers_, "control");
}

}  // namespace

std::vector<SceneProblem> SceneValidator::check(const std::string& file, const SceneBindings& bindings) {
  std::vector<SceneProblem> problems;
  Walk walk(bindings, &problems);
  // Without this condition an unreadable file would also report every member and handler of the
  // tables as missing.
  if (walk.file(file, 0)) walk.compare();
  return problems;
}

std::string SceneValidator::report(const std::string& file, const SceneBindings& bindings) {
  std::string out;
  for (const SceneProblem& p : check(file, bindings)) out += p.text + "\n";
  return out;
}

}  // namespace stage
