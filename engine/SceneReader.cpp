/*
 * Builds a node tree from a JSON scene file, logging and leaving out entries it cannot use.
 * readFile starts a read; readDocument parses one file and declares its timelines, then readEntry
 * makes each node, sets its properties, attaches and binds it and recurses into its children. A
 * SubFile entry re-enters readDocument, so the stack of open files and the counters of files and
 * nodes span the whole read. Listeners and the auto-play timeline run only once a file's tree is
 * complete. Readers share parsed documents through one process-wide cache.
 */
#include "engine/SceneReader.h"

#include <json/json.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Control.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/SceneBinding.h"
#include "engine/Slider.h"

namespace stage {
namespace {

constexpr const char* kTag = "stage";

// Names an entry in log paths: kind "Menu" with name "main" gives Menu "main", and an entry
// without a text kind gives a question mark. isObject is tested first because JsonCpp refuses a
// text key on a list or a number.
std::string describe(const Json::Value& entry) {
  std::string out = entry.isObject() && entry["kind"].isString() ? entry["kind"].asString() : "?";
  if (entry.isObject() && entry["name"].isString()) out += " \"" + entry["name"].asString() + "\"";
  return out;
}

// The parsed files, by full path, and where their bytes come from.
struct Kept {
  std::unordered_map<std::string, std::shared_ptr<const Json::Value>> documents;
  SceneReader::FileSource source;
  bool enabled = true;
};

Kept& kept() {
  static Kept instance;
  return instance;
}

std::string bytesOf(const std::string& file, const std::string& fullPath) {
  const SceneReader::FileSource& source = kept().source;
  if (source && !fullPath.empty()) return source(fullPath);
  return FileUtils::getInstance()->getFileData(file);
}

}  // namespace

// With caching on, documents already parsed are still served ahead of the new source, so call
// clearCache when its bytes differ.
void SceneReader::setFileSource(FileSource source) {
  kept().source = std::move(source);
}

void SceneReader::setCacheEnabled(bool on) {
  kept().enabled = on;
}

bool SceneReader::cacheEnabled() {
  return kept().enabled;
}

// A read under way is not disturbed, because readDocument holds its own shared pointer to the
// document.
void SceneReader::clearCache() {
  kept().documents.clear();
}

size_t SceneReader::cachedFiles() {
  return kept().documents.size();
}

// One file being read.
struct SceneReader::Document {
  std::string file;
  int depth = 0;
  Node* root = nullptr;
  AnimationManager* manager = nullptr;
  std::vector<std::pair<Node*, NodeLoader*>> built;  // children before their parents

  void log(const std::string& path, const std::string& text) const {
    logTagged(kTag, "scene file \"%s\", %s: %s", file.c_str(), path.c_str(), text.c_str());
  }
};

SceneReader* SceneReader::create(NodeLoaderLibrary* library) {
  return autoreleased(new SceneReader(library != nullptr ? library : NodeLoaderLibrary::create()));
}

bool SceneReader::isReaderKey(const std::string& key) {
  return key == "kind" || key == "class" || key == "name" || key == "memberOf" || key == "handler" ||
         key == "handlerOf" || key == "children" || key == "keyframes";
}

// "menu" becomes "menu.ccbi", which itself comes back unchanged. The length test runs first: for
// "map", 3 - 5 would wrap in size_t and compare would throw.
std::string SceneReader::fileNameOf(const std::string& name) {
  static const std::string kEnding = ".ccbi";
  if (name.size() >= kEnding.size() &&
      name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) == 0)
    return name;
  return name + kEnding;
}

Node* SceneReader::readFile(const std::string& file, Ref* owner) {
  // Node classes and listeners run during the read and may drop the last other reference to the
  // reader.
  RefPtr<SceneReader> self(this);
  Ref* outer = owner_;  // a read started from inside a read (by a class's create()) keeps the outer owner
  owner_ = owner;
  // Only the outermost read resets the counters; a readFile started from within it adds to the
  // same totals, so the limits cover both together.
  if (reads_++ == 0) {
    documents_ = 0;
    nodes_ = 0;
    capLogged_ = false;
  }
  RefPtr<AnimationManager> manager;
  Node* root = readDocument(file, 0, &manager);
  --reads_;
  owner_ = outer;
  // A nested read leaves its own manager here, and the outer read replaces it on finishing; a
  // failed read leaves none.
  manager_ = root != nullptr ? manager : nullptr;
  return root;
}

std::shared_ptr<const Json::Value> SceneReader::parsedDocument(const std::string& file,
                                                               const std::string& fullPath) {
  Kept& cache = kept();
  // An unresolved path is empty and would make different files share one entry, so it is neither
  // looked up nor stored.
  if (cache.enabled && !fullPath.empty()) {
    auto found = cache.documents.find(fullPath);
    if (found != cache.documents.end()) return found->second;
  }
  const std::string text = bytesOf(file, fullPath);
  if (text.empty()) {
    logTagged(kTag, "scene file \"%s\" cannot be read", file.c_str());
    return nullptr;
  }
  auto json = std::make_shared<Json::Value>();
  Json::CharReaderBuilder builder;
  builder["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
  std::string errors;
  if (!parser->parse(text.data(), text.data() + text.size(), json.get(), &errors)) {
    std::string first = errors.substr(0, errors.find('\n'));
    logTagged(kTag, "scene file \"%s\" is malformed: %s", file.c_str(), first.c_str());
    return nullptr;
  }
  if (!json->isObject() || !(*json)["root"].isObject()) {
    logTagged(kTag, "scene file \"%s\" has no \"root\" object", file.c_str());
    return nullptr;
  }
  // Stored only after both checks, so a file that failed is read afresh next time.
  if (cache.enabled && !fullPath.empty()) cache.documents[fullPath] = json;
  return json;
}

Node* SceneReader::readDocument(const std::string& file, int depth, RefPtr<AnimationManager>* managerOut) {
  Document doc;
  doc.file = fileNameOf(file);
  doc.depth = depth;

  const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(doc.file);
  // Catches a file that includes itself, directly or through others: with A open, then B, a
  // SubFile for A is refused and the rest of B still loads. The same file twice side by side is
  // accepted, since its path is popped after the first reading.
  if (!fullPath.empty() && std::find(reading_.begin(), reading_.end(), fullPath) != reading_.end()) {
    logTagged(kTag, "scene file \"%s\" is already being read", doc.file.c_str());
    return nullptr;
  }
  if (documents_ >= kMaxDocumentsPerRead) {
    logTagged(kTag, "scene file \"%s\": one read takes at most %d files", doc.file.c_str(),
              kMaxDocumentsPerRead);
    return nullptr;
  }
  ++documents_;
  reading_.push_back(fullPath);
  // Pops the path on each way out, early returns included; an empty path is pushed as well, which
  // keeps pushes and pops paired.
  struct Done {
    std::vector<std::string>& stack;
    ~Done() { stack.pop_back(); }
  } done{reading_};

  std::shared_ptr<const Json::Value> document = parsedDocument(doc.file, fullPath);
  if (!document) return nullptr;
  const Json::Value& json = *document;
  for (const std::string& key : json.getMemberNames())
    if (key != "root" && key != "timelines" && key != "autoPlay")
      doc.log("file", "unknown key \"" + key + "\"");

  RefPtr<AnimationManager> manager = AnimationManager::create();
  doc.manager = manager.get();
  const Json::Value& timelines = json["timelines"];
  if (!timelines.isNull() && !timelines.isArray()) doc.log("timelines", "expects a list of timelines");
  for (Json::ArrayIndex i = 0; timelines.isArray() && i < timelines.size(); ++i) {
    const Json::Value& t = timelines[i];
    if (!t.isObject() || !t["name"].isString() || !t["duration"].isNumeric()) {
      doc.log("timelines", "timeline " + std::to_string(i) + " needs a \"name\" and a \"duration\"");
      continue;
    }
    std::vector<std::pair<float, std::string>> callbacks;
    const Json::Value& list = t["callbacks"];
    for (Json::ArrayIndex k = 0; list.isArray() && k < list.size(); ++k) {
      if (list[k].isObject() && list[k]["time"].isNumeric() && list[k]["name"].isString()) {
        callbacks.emplace_back(list[k]["time"].asFloat(), list[k]["name"].asString());
      } else {
        doc.log("timeline \"" + t["name"].asString() + "\"",
                "callback " + std::to_string(k) + " needs a \"time\" and a \"name\"");
      }
    }
    if (manager->hasTimeline(t["name"].asString()))
      doc.log("timelines", "timeline \"" + t["name"].asString() + "\" is declared twice");
    manager->addTimeline(t["name"].asString(), t["duration"].asFloat(), std::move(callbacks));
  }
  // Checked after the timelines are declared, since it must name one of them; the timeline itself
  // starts at the end, when its nodes and keyframes exist.
  std::string autoPlay;
  if (json.isMember("autoPlay")) {
    if (json["autoPlay"].isString() && manager->hasTimeline(json["autoPlay"].asString())) {
      autoPlay = json["autoPlay"].asString();
      manager->setAutoPlayTimeline(autoPlay);
    } else {
      doc.log("autoPlay", "names no declared timeline");
    }
  }

  RefPtr<Node> root = readEntry(doc, json["root"], nullptr, describe(json["root"]));
  if (!root) {
    logTagged(kTag, "scene file \"%s\": its root cannot be made", doc.file.c_str());
    return nullptr;
  }

  // Children are told before their parents, by the order of built. Nodes inside a sub-file, its
  // root included, were already told by that file's own readDocument, before this file added the
  // root to a parent or bound its name.
  for (const auto& [node, loader] : doc.built) {
    if (auto* listener = dynamic_cast<NodeLoadedListener*>(node)) {
      RefPtr<Node> keep(node);
      listener->onNodesLoaded(node, loader);
    }
  }
  if (!autoPlay.empty()) manager->runTimeline(autoPlay);
  *managerOut = manager;
  return root.get();
}

// A missing key means "root". "none" gives null silently, while other values and a missing owner
// give null with a log line. "root" is the root of the file holding the entry; "owner" is the one
// passed to readFile, in sub-files too.
Ref* SceneReader::targetOf(Document& doc, const Json::Value& entry, const char* key,
                           const std::string& path) {
  const Json::Value& v = entry[key];
  const std::string which = v.isNull() ? "root" : v.isString() ? v.asString() : "";
  if (which == "root") return doc.root;
  if (which == "owner") {
    if (owner_ == nullptr)
      doc.log(path, std::string("\"") + key + "\" is \"owner\" but the read has no owner");
    return owner_;
  }
  if (which != "none") doc.log(path, std::string("\"") + key + "\" expects \"root\", \"owner\" or \"none\"");
  return nullptr;
}

// Name and handler are independent: a problem with the name is logged and the handler is still
// tried. The node gets its name even when "memberOf" is "none" or the target does not bind it.
void SceneReader::bind(Document& doc, Node* node, const Json::Value& entry, const std::string& path) {
  if (entry.isMember("name")) {
    if (!entry["name"].isString()) {
      doc.log(path, "\"name\" expects a text");
    } else {
      const std::string name = entry["name"].asString();
      node->setName(name);
      if (Ref* target = targetOf(doc, entry, "memberOf", path)) {
        // assignMember is the target's code and may release the target, so it is held for the
        // call.
        RefPtr<Ref> keep(target);
        auto* assigner = dynamic_cast<MemberAssigner*>(target);
        if (assigner == nullptr) {
          doc.log(path, "member \"" + name + "\": its target has no member assigner");
        } else if (!assigner->assignMember(target, name, node)) {
          doc.log(path, "member \"" + name + "\" is not bound by its target");
        }
      }
    }
  } else if (entry.isMember("memberOf")) {
    doc.log(path, "\"memberOf\" without a \"name\"");
  }

  if (!entry.isMember("handler")) {
    if (entry.isMember("handlerOf")) doc.log(path, "\"handlerOf\" without a \"handler\"");
    return;
  }
  if (!entry["handler"].isString()) {
    doc.log(path, "\"handler\" expects a text");
    return;
  }
  const std::string handler = entry["handler"].asString();
  auto* item = dynamic_cast<MenuItem*>(node);
  auto* control = dynamic_cast<Control*>(node);
  if (item == nullptr && control == nullptr) {
    doc.log(path, "handler \"" + handler + "\" on a node that is no menu item or control");
    return;
  }
  Ref* target = targetOf(doc, entry, "handlerOf", path);
  if (target == nullptr) return;
  RefPtr<Ref> keep(target);
  auto* resolver = dynamic_cast<HandlerResolver*>(target);
  if (resolver == nullptr) {
    doc.log(path, "handler \"" + handler + "\": its target has no handler resolver");
    return;
  }
  // A menu item returns before the control branch, so one entry sets one handler at most.
  if (item != nullptr) {
    if (SelNotify selector = resolver->resolveMenuHandler(target, handler)) {
      item->setTarget(target, selector);
    } else {
      doc.log(path, "menu handler \"" + handler + "\" is not resolved by its target");
    }
    return;
  }
  if (SelControl selector = resolver->resolveControlHandler(target, handler)) {
    // The entry's handler keys carry no event, so the control's type picks it.
    const ControlEvent event =
        dynamic_cast<Slider*>(control) != nullptr ? ControlEvent::ValueChanged : ControlEvent::TouchUpInside;
    control->addHandler(target, selector, event);
  } else {
    doc.log(path, "control handler \"" + handler + "\" is not resolved by its target");
  }
}

// Null means the entry and everything below it are left out; the caller goes on with the next
// sibling. Only a null for a file's root entry fails that whole file.
Node* SceneReader::readEntry(Document& doc, const Json::Value& entry, Node* parent, const std::string& path) {
  if (!entry.isObject() || !entry["kind"].isString()) {
    doc.log(path, "an entry needs a \"kind\"; left out");
    return nullptr;
  }
  const std::string kind = entry["kind"].asString();
  if (kind == "SubFile") return readSubFile(doc, entry, parent, path);
  if (nodes_ >= kMaxNodesPerRead) {
    // Past the limit each remaining node entry ends here, so the flag keeps the log to one line
    // per read.
    if (!capLogged_)
      doc.log(path,
              "one read makes at most " + std::to_string(kMaxNodesPerRead) + " nodes; the rest is left out");
    capLogged_ = true;
    return nullptr;
  }

  NodeLoader* loader = nullptr;
  if (entry.isMember("class")) {
    const std::string className = entry["class"].isString() ? entry["class"].asString() : "";
    // A class's loader wins over the kind: a mismatch is logged, but the node is still made by
    // that loader.
    loader = library_->loaderForClass(className);
    if (loader == nullptr) {
      doc.log(path, "no loader is registered for class \"" + className + "\"; left out");
      return nullptr;
    }
    if (!loader->isKindOf(kind))
      doc.log(path, "class \"" + className + "\" is loaded as " + loader->kindName() + ", not " + kind);
  } else {
    loader = library_->loaderForKind(kind);
    if (loader == nullptr) {
      doc.log(path, "unknown kind \"" + kind + "\"; left out");
      return nullptr;
    }
  }
  RefPtr<NodeLoader> keepLoader(loader);
  RefPtr<Node> node = loader->createNode(entry);
  if (!node) {
    doc.log(path, "the node cannot be made; left out");
    return nullptr;
  }
  ++nodes_;
  for (const std::string& key : entry.getMemberNames())
    if (!isReaderKey(key) && !loader->knowsProperty(key)) doc.log(path, "unknown property \"" + key + "\"");
  LoadProblems problems;
  loader->setProperties(node.get(), entry, &problems);
  for (const std::string& p : problems) doc.log(path, p);

  // The first node made is the file's root. It is set before bind, so the root entry can be its
  // own target, and attached before keyframes are added.
  if (doc.root == nullptr) {
    doc.root = node.get();
    doc.manager->attachToRoot(node.get());
  }
  if (parent != nullptr) parent->addChild(node.get());
  bind(doc, node.get(), entry, path);
  if (entry.isMember("keyframes")) {
    problems.clear();
    doc.manager->addKeyframes(node.get(), entry["keyframes"], &problems);
    for (const std::string& p : problems) doc.log(path, p);
  }

  const Json::Value& children = entry["children"];
  if (!children.isNull() && !children.isArray()) doc.log(path, "\"children\" expects a list");
  Node* childParent = loader->childParent(node.get());
  for (Json::ArrayIndex i = 0; children.isArray() && i < children.size(); ++i)
    readEntry(doc, children[i], childParent, path + " > " + describe(children[i]));

  // Added after the recursion, which is what puts children ahead of their parents.
  doc.built.emplace_back(node.get(), loader);
  return node.get();
}

// Reads another file and treats its root as a node of this one: the entry may set node properties,
// a name and keyframes on it. Those keyframes go to this file's manager, while the sub-file's own
// timelines stay with its own.
Node* SceneReader::readSubFile(Document& doc, const Json::Value& entry, Node* parent,
                               const std::string& path) {
  if (!entry["file"].isString()) {
    doc.log(path, "a SubFile needs a \"file\"; left out");
    return nullptr;
  }
  if (doc.root == nullptr) {
    doc.log(path, "the root of a file cannot be a SubFile");
    return nullptr;
  }
  if (doc.depth + 1 > kMaxSubFileDepth) {
    doc.log(path, "sub-files are nested too deep; left out");
    return nullptr;
  }
  for (const std::string& key : entry.getMemberNames()) {
    if (key == "children" || key == "class" || key == "handler" || key == "handlerOf") {
      doc.log(path, "a SubFile takes no \"" + key + "\"");
    } else if (key != "file" && !isReaderKey(key) && !NodeLoader::isNodeProperty(key)) {
      doc.log(path, "unknown property \"" + key + "\"");
    }
  }
  RefPtr<AnimationManager> subManager;
  RefPtr<Node> node = readDocument(entry["file"].asString(), doc.depth + 1, &subManager);
  if (!node) {
    doc.log(path, "sub-file \"" + fileNameOf(entry["file"].asString()) + "\" cannot be read; left out");
    return nullptr;
  }
  LoadProblems problems;
  NodeLoader::setNodeProperties(node.get(), entry, &problems);
  for (const std::string& p : problems) doc.log(path, p);
  if (parent != nullptr) parent->addChild(node.get());
  // The entry belongs to the shared parsed document, so keys are removed from a copy. Without the
  // handler keys, already reported above, bind deals with the name alone.
  Json::Value bindable = entry;
  bindable.removeMember("handler");
  bindable.removeMember("handlerOf");
  bind(doc, node.get(), bindable, path);
  if (entry.isMember("keyframes")) {
    problems.clear();
    doc.manager->addKeyframes(node.get(), entry["keyframes"], &problems);
    for (const std::string& p : problems) doc.log(path, p);
  }
  return node.get();
}

}  // namespace stage
