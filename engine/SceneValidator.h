#pragma once
// Checks a scene file against what a screen binds: the member names (with the kind each member is
// kept as) and the handler names of the screen's tables. It reports
//  - a member or handler of the tables that the file does not bind (missing),
//  - a member whose node is of another kind than the table's (mistyped: a "Sprite" node for a
//    "LabelTTF" member; a kind that derives from the expected one is fine, "MenuItemImage" for
//    "MenuItem", and so is a node whose "class" is the expected name),
//  - a name or handler that the file binds to the target but the tables do not list (unknown),
//  - what the reader would complain about: a file that cannot be read or parsed, an unknown kind or
//    property, a property of the wrong type, bad keyframes, a bad "memberOf" or "handlerOf".
// Only the bindings to the tables' target count: the file's root (the default) or the owner. For the
// owner the sub-files are checked too (their nodes bind to the same owner); for the root they are not
// (they bind to their own roots), but a SubFile entry that is itself named is.
//
// In a test: EXPECT_EQ("", SceneValidator::report("friend.ccbi", bindings)) prints every problem
// when there is one.

#include <string>
#include <utility>
#include <vector>

namespace stage {

struct SceneBindings {
  enum class Target { Root, Owner };
  Target target = Target::Root;
  std::vector<std::pair<std::string, std::string>> members;  // name, kind ("Sprite", "MenuItem", ...)
  std::vector<std::string> menuHandlers;
  std::vector<std::string> controlHandlers;
};

struct SceneProblem {
  enum class Kind {
    Unreadable,
    Malformed,
    MissingMember,
    MistypedMember,
    UnknownMember,
    MissingHandler,
    UnknownHandler,
    BadEntry,
  };
  Kind kind;
  std::string name;  // the member or handler (empty for the others)
  std::string text;  // one line for a person
};

class SceneValidator {
 public:
  // The problems of the file (found through FileUtils; ".ccbi" is added when missing).
  static std::vector<SceneProblem> check(const std::string& file, const SceneBindings& bindings);
  // The same as text: empty when there is no problem, else one line a problem.
  static std::string report(const std::string& file, const SceneBindings& bindings);
};

}  // namespace stage
