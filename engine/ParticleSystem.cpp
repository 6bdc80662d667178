/*
 * Reads duration and blend settings from a property list, then counts elapsed time through
 * scheduled updates until the system stops and, if asked, removes itself from its parent.
 */
#include "engine/ParticleSystem.h"

#include "engine/PropertyList.h"
#include "engine/StepTime.h"

namespace stage {

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  ParticleSystem* system = autoreleased(new ParticleSystem());
  system->file_ = plistFile;
  Json::Value config = PropertyList::readFile(plistFile);
  if (!config.isObject()) return system;  // the reader has logged why
  if (config["duration"].isNumeric()) system->duration_ = config["duration"].asFloat();
  if (config["blendFuncSource"].isNumeric() && config["blendFuncDestination"].isNumeric())
    system->blend_ = BlendFunc{config["blendFuncSource"].asInt(), config["blendFuncDestination"].asInt()};
  return system;
}

ParticleSystem::ParticleSystem() {
  setAnchorPoint(Point(0.5f, 0.5f));
}

void ParticleSystem::stopSystem() {
  active_ = false;
  unscheduleUpdate();
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  // Outside a running scene only the state is reset; onEnter() schedules the update later because
  // active_ is set.
  if (isRunning()) scheduleUpdate();
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  if (active_) scheduleUpdate();
}

void ParticleSystem::update(float dt) {
  // A negative duration means the system runs until stopSystem() is called.
  if (!active_ || duration_ < 0) return;
  elapsed_ += dt;
  // The tolerance ends the system on the intended step even when the summed float steps fall
  // slightly short of the duration.
  if (elapsed_ + kTimeEpsilon < duration_) return;
  stopSystem();
  if (autoRemove_) removeFromParentAndCleanup(true);
}

std::string ParticleSystem::describeContent() const {
  return "file=\"" + file_ + "\"";
}

}  // namespace stage
