#pragma once
// Background music and sound effects, headless: nothing is played, but every call is recorded (one
// line each, in order) and the music state is kept, so tests can see what a screen asked for.
//
// Recorded lines:
//   "playBackgroundMusic <file> loop" / "... once", "pauseBackgroundMusic", "resumeBackgroundMusic",
//   "stopBackgroundMusic", "setBackgroundMusicVolume <v>", "playEffect <file> <id>",
//   "setEffectsVolume <v>" (volumes with two decimals, after clamping to 0..1).
// Pause and resume only change the state of music that is playing or paused. Effect ids count up
// from 1. Main thread only.

#include <string>
#include <vector>

namespace stage {

class SoundEngine {
 public:
  static SoundEngine* getInstance();

  void playBackgroundMusic(const std::string& file, bool loop = true);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void stopBackgroundMusic();
  bool isBackgroundMusicPlaying() const { return !music_.empty() && !paused_; }
  const std::string& backgroundMusic() const { return music_; }  // empty when stopped
  bool isBackgroundMusicPaused() const { return paused_; }
  bool isBackgroundMusicLooping() const { return looping_; }
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }

  unsigned playEffect(const std::string& file);
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }

  // For tests.
  const std::vector<std::string>& calls() const { return calls_; }
  // Forgets the calls and returns to silence at full volume.
  void reset();

 private:
  SoundEngine() = default;
  void record(std::string line) { calls_.push_back(std::move(line)); }

  std::string music_;
  bool looping_ = false;
  bool paused_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextEffect_ = 1;
  std::vector<std::string> calls_;
};

}  // namespace stage
