#pragma once
// The application object: what the engine calls when launching has finished and when the game goes
// to the background or comes back; and the renderer start-up entry that makes it.
//
// Launch finished, in this order: the screen layout from the frame size (stored as "SCREEN_TYPE" and
// set as the design resolution, shown whole), the screen subsystems' registration (registerScreens),
// the start scene, the distribution channel's name into KxDevice, then the SDK plug-ins
// (PluginChannel::loadPlugins, which starts the SDK login once the framework reports that it is
// ready).
//
// The renderer start-up entry is a plain C++ function: the host calls it when its surface is ready.
// Main thread only.

#include <memory>

// The layout a frame size gets: "SCREEN_TYPE" 5 and a 640 x 1136 design when height / width is at
// least 1.7 (in single precision), otherwise 4 and 640 x 960.
struct ScreenLayout {
  static constexpr int kTall = 5;
  static constexpr int kShort = 4;

  int screenType = kShort;
  float designWidth = 640;
  float designHeight = 960;

  static ScreenLayout forFrame(float width, float height);
};

class GameApplication {
 public:
  GameApplication() = default;
  // Ends the sound engine's music.
  ~GameApplication();
  GameApplication(const GameApplication&) = delete;
  GameApplication& operator=(const GameApplication&) = delete;

  // The launch steps above, for the Director's frame size. Always true.
  bool launchFinished();
  // Stops the animation and pauses the background music.
  void enteredBackground();
  // Starts the animation and resumes the background music.
  void enteringForeground();

  // The renderer start-up entry: only while no view exists yet (the first call of the process), sets
  // the frame size, creates the application object and runs its launch. False when a view exists.
  static bool startRenderer(int width, int height);
  // The object the entry made; null before.
  static GameApplication* instance();
  // Lets go of it (the host, on its way out).
  static void destroyInstance();
};
