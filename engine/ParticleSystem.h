#pragma once
// A particle effect read from a ".plist" file. Nothing is emitted or drawn: the node keeps the file's
// name, its blend mode and its duration ("duration" in the file, in seconds; -1 runs until stopped).
// Once a finite duration has passed on stage the system stops; with auto-remove on it then removes
// itself from its parent. A file that cannot be read (the property-list reader logs it) gives a
// system that runs until stopped.

#include <string>

#include "engine/Node.h"

namespace stage {

struct BlendFunc {
  int source;
  int destination;
};

class ParticleSystem : public Node {
 public:
  static constexpr float kDurationInfinity = -1;
  // OpenGL's numbers, as particle files write them.
  static constexpr BlendFunc kBlendAlphaPremultiplied{1, 0x0303};  // ONE, ONE_MINUS_SRC_ALPHA
  static constexpr BlendFunc kBlendAdditive{0x0302, 1};            // SRC_ALPHA, ONE

  static ParticleSystem* create(const std::string& plistFile);
  ParticleSystem();
  const char* kind() const override { return "ParticleSystem"; }

  const std::string& getFile() const { return file_; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  bool isBlendAdditive() const {
    return blend_.source == kBlendAdditive.source && blend_.destination == kBlendAdditive.destination;
  }
  void setBlendAdditive(bool additive) { blend_ = additive ? kBlendAdditive : kBlendAlphaPremultiplied; }
  float getDuration() const { return duration_; }
  void setDuration(float seconds) { duration_ = seconds; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

  bool isActive() const { return active_; }
  void stopSystem();
  // Starts emitting again, from the beginning of the duration.
  void resetSystem();

  void onEnter() override;
  void update(float dt) override;
  std::string describeContent() const override;

 private:
  std::string file_;
  BlendFunc blend_ = kBlendAlphaPremultiplied;
  float duration_ = kDurationInfinity;
  bool autoRemove_ = false;
  bool active_ = true;
  double elapsed_ = 0;
};

}  // namespace stage
