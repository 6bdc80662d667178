#pragma once
// The one way the client changes scene: every factory, the start scene's restart and the launch go
// through it.

namespace stage {
class Scene;
}

// Runs the scene when no scene runs yet, otherwise replaces the running one. The change happens at
// the end of the current frame (the old scene leaves the stage before the new one comes on); there is
// no scene stack and no transition. A null scene changes nothing.
void switchScene(stage::Scene* scene);
