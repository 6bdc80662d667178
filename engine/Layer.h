#pragma once
// Layers: nodes that cover the window and may take touches; LayerColor adds a flat colour.
//
// Touches: a layer with touches enabled registers with the touch dispatcher as a targeted handler
// (touch priority default 0, swallowing by default) when it comes on stage and unregisters when it
// leaves. Enabling touches on a layer whose touches are off registers it anew, so at equal priority
// it is asked before the handlers registered earlier; enabling them while they are already on
// changes nothing. Changing the priority or the swallowing of a registered layer changes its
// registration in place (it keeps its age among equal priorities and any touch it holds).
// Subclasses override onTouchBegan (claim with true) and the other three steps, and may override
// registerWithTouchDispatcher to register differently. Both touch modes deliver one touch at a time.

#include "engine/Node.h"
#include "engine/Touch.h"

namespace stage {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TouchTarget {
 public:
  static Layer* create();
  Layer();
  ~Layer() override;
  const char* kind() const override { return "Layer"; }

  bool isTouchEnabled() const { return touchEnabled_; }
  virtual void setTouchEnabled(bool enabled);
  TouchMode getTouchMode() const { return touchMode_; }
  void setTouchMode(TouchMode mode) { touchMode_ = mode; }
  int getTouchPriority() const { return touchPriority_; }
  void setTouchPriority(int priority);
  bool isSwallowsTouches() const { return swallowsTouches_; }
  void setSwallowsTouches(bool swallows);
  // Whether the dispatcher currently has this layer.
  bool isTouchRegistered() const;

  // Registers this layer (at its priority, with its swallowing); called when it comes on stage with
  // touches enabled and when touches are enabled on stage.
  virtual void registerWithTouchDispatcher();
  void unregisterWithTouchDispatcher();

  void onEnter() override;
  void onExit() override;

  // A plain layer refuses every touch.
  bool onTouchBegan(Touch* touch) override;

 private:
  bool touchEnabled_ = false;
  TouchMode touchMode_ = TouchMode::OneByOne;
  int touchPriority_ = 0;
  bool swallowsTouches_ = true;
};

class LayerColor : public Layer {
 public:
  // A window-sized layer of the colour (its alpha is the opacity).
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  explicit LayerColor(const Color4B& color);
  const char* kind() const override { return "LayerColor"; }
  std::string describeContent() const override;
};

}  // namespace stage
