#pragma once
// The shape every screen shares: a layer read from its scene file, bound to its named nodes and
// buttons through name tables, with the same steps on and off stage; its loader; and the scene
// factory base that reads a screen, adds the shared views and switches scenes.
//
// A screen:
//
//   class Mession : public GameScreen {
//    public:
//     static Mession* create() { return createScreen(new Mession()); }
//    protected:
//     bool init() override {
//       GH_BIND_MEMBER("missionList", m_missionList);        // a named node, kept with a reference
//       bindMenuHandler("close", STAGE_SEL_NOTIFY(Mession::closeClicked));
//       observe(&Mession::missionCallBack);   // void missionCallBack(const GH::GetMission_res&)
//       setStageSettings(GAME_SCENE_MISSIONS, kNoScreenCode, kKeepViewType);
//       return true;
//     }
//     void onStageEntered() override { ...send the first request, show the waiting overlay... }
//     stage::RefPtr<stage::Node> m_missionList;
//   };
//   using MessionViewLoader = ScreenLoader<Mession>;
//
// Binding (asked by the scene-file reader): a name of the member table stores the node cast to the
// member's type; a node of the wrong type stores null and writes the assertion log ("Assert failed:
// ...", then "<file> function:assignMember line:<line of the table entry>"). Names the table does not
// know are ignored. Every name asked for this screen counts as dealt with; names asked for another
// target are not this screen's. A button name the handler table does not know gets no handler.
//
// On stage, in this order: what any layer does; the screen becomes GameManager's current view; its
// screen code and view type are written (where it has them); its sprite sheets are loaded (the scene
// resource id, then the extra sheets); onStageEntered() (its first request).
// Off stage: what any layer does; the screen code goes back to -1 (where it wrote one); its observers
// are removed; its update stops; its children are removed; its bound members are released; its sprite
// sheets are unloaded; and if it is still GameManager's current view, there is no current view.
// Destroying a screen removes its observers too, also when it never came on stage.
//
// A shared view (player frame, card bag, card detail) outlives its scenes: marked with setShared, it
// keeps its children, its bound members and its per-frame update when it leaves the stage, and it
// registers its observers each time it comes on stage (in onStageEntered).

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/AnimationManager.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/NodeLoader.h"
#include "engine/Scene.h"
#include "engine/SceneBinding.h"
#include "engine/SceneValidator.h"
#include "net/ReplyObserver.h"

class GameManager;
class NewWorkConnection;

#define GH_BIND_MEMBER(name, member) bindMember((name), &(member), __FILE__, __LINE__)

class GameScreen : public stage::Layer, public stage::MemberAssigner, public stage::HandlerResolver {
 public:
  static constexpr int kNoSceneResource = 0;
  static constexpr int kNoScreenCode = -2;
  static constexpr int kKeepViewType = -1000;

  ~GameScreen() override;

  bool assignMember(stage::Ref* target, const std::string& name, stage::Node* node) override;
  stage::SelNotify resolveMenuHandler(stage::Ref* target, const std::string& name) override;
  stage::SelControl resolveControlHandler(stage::Ref* target, const std::string& name) override;

  void onEnter() override;
  void onExit() override;

  // The timelines of the screen's file, when the factory kept them here.
  stage::AnimationManager* getAnimationManager() const { return m_animationManager.get(); }
  void setAnimationManager(stage::AnimationManager* manager) { m_animationManager = manager; }

  // The names in the tables (for tests), and the tables as the scene-file validator checks a file
  // against them: EXPECT_EQ("", SceneValidator::report("x.ccbi", screen->sceneBindings())).
  std::vector<std::string> memberNames() const;
  std::vector<std::string> menuHandlerNames() const;
  stage::SceneBindings sceneBindings() const;

 protected:
  GameScreen();

  // The creation step, run by create(); false destroys the screen and create() gives null.
  virtual bool init() { return true; }
  // The last step of coming on stage: the screen's first request.
  virtual void onStageEntered() {}

  // create(): runs the creation step and returns the screen autoreleased, or null.
  template <typename T>
  static T* createScreen(T* screen) {
    if (screen == nullptr) return nullptr;
    if (!static_cast<GameScreen*>(screen)->init()) {
      screen->release();
      return nullptr;
    }
    return stage::autoreleased(screen);
  }

  // --- the name tables
  template <typename T>
  void bindMember(const std::string& name, stage::RefPtr<T>* member, const char* file, int line) {
    MemberBinding binding;
    binding.assign = [member](stage::Node* node) {
      T* typed = dynamic_cast<T*>(node);
      *member = typed;
      return typed != nullptr || node == nullptr;
    };
    binding.clear = [member]() { member->reset(); };
    binding.kind = kindName(typeid(T));
    binding.file = file;
    binding.line = line;
    m_members.emplace_back(name, std::move(binding));
  }
  void bindMenuHandler(const std::string& name, stage::SelNotify handler);
  void bindControlHandler(const std::string& name, stage::SelControl handler);

  // --- replies: typed observers (net/ReplyObserver.h) under the reply type's full name, removed
  // when the screen leaves the stage or goes. The handler takes the parsed reply.
  template <typename Reply, typename Screen>
  void observe(void (Screen::*handler)(const Reply&)) {
    observeReply(static_cast<Screen*>(this), handler);
    noteObserved(replyName<Reply>());
  }
  void stopObserving();
  // One received reply handed to its observers (a screen's per-frame update calls it).
  static void pumpReplies();

  // --- on-stage settings: the scene resource id (kNoSceneResource: none), the screen code written
  // on stage (kNoScreenCode: none) and the view type (kKeepViewType: left as it is).
  void setStageSettings(int sceneResourceId, int screenCode, int viewType);
  void addExtraSheet(const std::string& plist, const std::string& texture);
  // Whether coming on stage makes this screen the current view (some screens do it at creation).
  void setBecomesCurrentView(bool on) { m_becomesCurrentView = on; }
  void setShared(bool shared) { m_shared = shared; }

  GameManager* m_gameManager;

 private:
  // The kind a scene file names for a member type: the class name without its namespace.
  static std::string kindName(const std::type_info& type);

  struct MemberBinding {
    std::function<bool(stage::Node*)> assign;
    std::function<void()> clear;
    std::string kind;
    const char* file = "";
    int line = 0;
  };

  void noteObserved(const std::string& name);

  std::vector<std::pair<std::string, MemberBinding>> m_members;
  std::vector<std::pair<std::string, stage::SelNotify>> m_menuHandlers;
  std::vector<std::pair<std::string, stage::SelControl>> m_controlHandlers;
  std::vector<std::string> m_observed;
  std::vector<std::pair<std::string, std::string>> m_extraSheets;  // plist, texture
  int m_sceneResourceId = kNoSceneResource;
  int m_screenCode = kNoScreenCode;
  int m_viewType = kKeepViewType;
  bool m_becomesCurrentView = true;
  bool m_shared = false;
  stage::RefPtr<stage::AnimationManager> m_animationManager;
};

// The loader of a screen: registered with the reader under the class name its file gives the root.
template <typename Screen, typename BaseLoader = stage::LayerLoader>
class ScreenLoader : public BaseLoader {
 public:
  static ScreenLoader* loader() { return stage::autoreleased(new ScreenLoader()); }
  stage::Node* createNode(const Json::Value&) override { return Screen::create(); }
};

// The base of the scene factories: the factory is itself the scene it builds.
//
//   void GotoHomeView::createHomeScene() {
//     stage::Node* screen = readScreen("homePage.ccbi", "homePage", HomeLayerLoader::loader());
//     if (screen == nullptr) return;  // logged; the running scene stays
//     addScreen(screen, 0);
//     addPlayerFrame(10);
//     addCardDetail(20);
//     addWaitingOverlay(99, Overlay::Shown);
//     addChild(HomeTouch::create(), 12, 99);
//     show();
//   }
//
// The caller makes the factory (SceneFactory::make<GotoHomeView>()), calls its build operation and
// lets it go; the Director keeps the scene it shows.
class SceneFactory : public stage::Scene {
 public:
  enum class Overlay { AsIs, Shown, Hidden };

  template <typename F>
  static F* make() {
    return stage::autoreleased(new F());
  }

  // Reads the screen's file over the default loaders with the loader registered under the root's
  // class name, with this factory as the file's owner (or the owner given, null for none). The read
  // node keeps its animation manager (as its user data, and in the screen's member when it is a
  // GameScreen). Null, with a log line, when the file gives no node: the factory then adds nothing
  // and must not show itself.
  stage::Node* readScreen(const std::string& file, const std::string& rootClass, stage::NodeLoader* loader);
  stage::Node* readScreen(const std::string& file, const std::string& rootClass, stage::NodeLoader* loader,
                          stage::Ref* owner);

  // Each adds to this scene at the depth and returns what it added (null when the view cannot be
  // made). The shared views are detached from their previous scene by GameManager's makers.
  void addScreen(stage::Node* screen, int z = 0);
  stage::Layer* addPlayerFrame(int z);
  stage::Layer* addCardDetail(int z);  // always hidden
  stage::Layer* addCardBag(int z, bool visible = false);
  stage::LayerColor* addBlackCover(int z, bool visible = true);
  NewWorkConnection* addWaitingOverlay(int z, Overlay state = Overlay::AsIs);

  // Replaces the running scene with this one, or runs it when no scene runs yet (at the end of the
  // frame; no stack, no transition).
  void show();

 protected:
  SceneFactory() = default;
};
