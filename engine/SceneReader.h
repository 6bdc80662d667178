#pragma once
// Reads a scene file (our JSON format, see engine/README.md "Scene files") into a tree of nodes,
// over a loader library, and binds its named nodes and buttons.
//
// Reading, in this order:
//  1. The file is found through FileUtils (".ccbi" is added to a name without it) and parsed. A file
//     that is missing, malformed or has no "root" object gives null and a log line.
//  2. The timelines the file declares are made (one animation manager per file).
//  3. The nodes, depth first in file order. For each entry: its loader (the class's registered
//     loader when it names a "class", else its kind's) makes the node; its properties are set; it is
//     added to its parent (with its "z" and "tag"); its "name" is given to it and, unless "memberOf"
//     is "none", offered to its member target ("root": the file's root node, the default; "owner":
//     the reader's owner) through that target's MemberAssigner; a menu item's or control's "handler"
//     is asked of its handler target ("handlerOf", same values) through its HandlerResolver; its
//     keyframes join the file's timelines; then its children follow. An entry that cannot be made (an
//     unknown kind, a class without a loader, a sub-file that cannot be read) is left out with its
//     children, with a log line; when that is the root, the read gives null.
//  4. The root keeps the file's animation manager (see AnimationManager).
//  5. Every node that is a NodeLoadedListener hears onNodesLoaded, children before their parents, the
//     root last.
//  6. The file's auto-played timeline is run.
// A "SubFile" entry reads another file in place (steps 1 to 6 for that file, with its own root class
// and animation manager, the same library and owner); the entry's common properties are then set on
// the sub-file's root, which is added and bound like any node of this file.
//
// Limits of one read (a readFile call, with every read started from inside it on the same reader): a
// sub-file that is already being read (a file that names itself, or a cycle of files) is left out
// with a log line; sub-files nest at most kMaxSubFileDepth deep; at most kMaxDocumentsPerRead files
// are read and kMaxNodesPerRead nodes made, what comes after is left out (one log line).
//
// Parsed files are kept by their full paths for the life of the process (the files do not change
// while the client runs): a file is read and parsed once, and each read builds its nodes anew from
// the kept document. Only files that parse into a document with a "root" object are kept.
//
// Problems that do not stop the read (a property of the wrong type, an unknown key, a name nobody
// binds, a handler nobody resolves) are log lines naming the file and the entry.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationManager.h"
#include "engine/Node.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/Ref.h"

namespace stage {

class SceneReader : public Ref {
 public:
  static constexpr int kMaxSubFileDepth = 8;
  // Far above what any screen of the client reads (a few files and a few hundred nodes).
  static constexpr int kMaxDocumentsPerRead = 256;
  static constexpr int kMaxNodesPerRead = 10000;

  // A reader over the library (retained).
  static SceneReader* create(NodeLoaderLibrary* library);

  // The root of the file's tree (autoreleased), or null.
  Node* readFile(const std::string& file, Ref* owner = nullptr);
  // The animation manager of the last file read (null when that read failed).
  AnimationManager* getAnimationManager() const { return manager_.get(); }
  NodeLoaderLibrary* getLibrary() const { return library_.get(); }

  // The name with ".ccbi" added when it has no such ending.
  static std::string fileNameOf(const std::string& name);
  // Whether the key of an entry is the reader's ("kind", "class", "name", "memberOf", "handler",
  // "handlerOf", "children", "keyframes") rather than a property.
  static bool isReaderKey(const std::string& key);

  // The kept documents (main thread only, like every read).
  // Where a file's bytes come from, given its full path: FileUtils by default; an empty function
  // puts the default back. Tests count the reads through it.
  using FileSource = std::function<std::string(const std::string& fullPath)>;
  static void setFileSource(FileSource source);
  // Off: every read reads and parses its files (what is kept stays until clearCache). On by default.
  static void setCacheEnabled(bool on);
  static bool cacheEnabled();
  // Forgets every kept document (a program that rewrites its files between reads, the fuzz target).
  static void clearCache();
  static size_t cachedFiles();

 private:
  struct Document;
  explicit SceneReader(NodeLoaderLibrary* library) : library_(library) {}
  static std::shared_ptr<const Json::Value> parsedDocument(const std::string& file,
                                                           const std::string& fullPath);
  Node* readDocument(const std::string& file, int depth, RefPtr<AnimationManager>* manager);
  Node* readEntry(Document& doc, const Json::Value& entry, Node* parent, const std::string& path);
  Node* readSubFile(Document& doc, const Json::Value& entry, Node* parent, const std::string& path);
  void bind(Document& doc, Node* node, const Json::Value& entry, const std::string& path);
  Ref* targetOf(Document& doc, const Json::Value& entry, const char* key, const std::string& path);

  RefPtr<NodeLoaderLibrary> library_;
  RefPtr<AnimationManager> manager_;
  Ref* owner_ = nullptr;  // while a read runs (not retained: the caller holds it)
  // While a read runs: its readFile calls in progress, the files being read (outermost first, by
  // their full paths), the documents read and nodes made so far, and whether the cap was logged.
  int reads_ = 0;
  std::vector<std::string> reading_;
  int documents_ = 0;
  int nodes_ = 0;
  bool capLogged_ = false;
};

}  // namespace stage
