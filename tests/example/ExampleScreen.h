#pragma once
// A small screen built the way every screen of the client is (see Classes/README.md): its scene file
// "exampleScreen.ccbi", its member and handler tables, a typed reply handler, its loader, its scene
// factory and its registration. It asks for the missions when it comes on stage and shows how many
// there are; its close button opens the home screen by name.

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"

namespace GH {
class GetMission_res;
}

class ExampleScreen : public GameScreen {
 public:
  static ExampleScreen* create() { return createScreen(new ExampleScreen()); }
  const char* kind() const override { return "ExampleScreen"; }

  // The missions reply: hides the waiting overlay; a negative ret changes nothing.
  void missionCallBack(const GH::GetMission_res& reply);
  void closeClicked(stage::Ref* sender);
  void update(float dt) override;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  stage::RefPtr<stage::LabelTTF> m_missionCount;
  stage::RefPtr<stage::Menu> m_exampleMenu;
};

using ExampleScreenLoader = ScreenLoader<ExampleScreen>;

// The scene factory: the screen, the player frame and the waiting overlay.
class GotoExampleView : public SceneFactory {
 public:
  void createExampleScene();
};

// The scene name it is opened by, and its registration (a subsystem's registerXScreens does this).
constexpr const char* kExampleScene = "example";
void registerExampleScreens();
