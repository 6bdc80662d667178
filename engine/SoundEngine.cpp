/*
 * Keeps the state of music and volumes in one shared object and appends a text line for each
 * request. State changes come before the record, so a volume line shows the clamped value that was
 * stored.
 */
#include "engine/SoundEngine.h"

#include <algorithm>
#include <cstdio>

namespace stage {
namespace {

float clampVolume(float v) {
  return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN reads as 0

std::string withVolume(const char* what, float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %.2f", what, static_cast<double>(v));
  return buf;
}

}  // namespace

SoundEngine* SoundEngine::getInstance() {
  static SoundEngine instance;
  return &instance;
}

void SoundEngine::playBackgroundMusic(const std::string& file, bool loop) {
  // An empty file name leaves the engine in the same state as stopped music, since an empty music_
  // means none.
  music_ = file;
  looping_ = loop;
  paused_ = false;
  record("playBackgroundMusic " + file + (loop ? " loop" : " once"));
}

void SoundEngine::pauseBackgroundMusic() {
  // Without music the flag stays false, though the call is still recorded.
  if (!music_.empty()) paused_ = true;
  record("pauseBackgroundMusic");
}

void SoundEngine::resumeBackgroundMusic() {
  paused_ = false;
  record("resumeBackgroundMusic");
}

void SoundEngine::stopBackgroundMusic() {
  music_.clear();
  looping_ = false;
  paused_ = false;
  record("stopBackgroundMusic");
}

void SoundEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  record(withVolume("setBackgroundMusicVolume", musicVolume_));
}

unsigned SoundEngine::playEffect(const std::string& file) {
  unsigned id = nextEffect_++;
  record("playEffect " + file + " " + std::to_string(id));
  return id;
}

void SoundEngine::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  record(withVolume("setEffectsVolume", effectsVolume_));
}

// Assigning a fresh object restores each field's initial value, so effect ids start at 1 again.
void SoundEngine::reset() {
  *this = SoundEngine();
}

}  // namespace stage
