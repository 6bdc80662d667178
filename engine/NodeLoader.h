#pragma once
// Loaders: what makes the node of one scene-file entry and sets its properties. There is a default
// loader for every node kind (registered in every NodeLoaderLibrary under its kind name), and custom
// loaders for the client's classes: a custom loader derives from the loader of its class's base kind
// (LayerLoader for a screen that is a layer) and returns its class's create() from createNode(); the
// properties of the entry are then set by the base kind's rules. The format is described in
// engine/README.md ("Scene files").
//
// A property of the wrong type (a text where a number belongs) is left unset and reported; the reader
// writes the reports to the log. Properties are set in this order: those of the kind (an image, a
// text), then the common ones (so that an explicit "size" wins over the size an image gives).

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace stage {

class Node;
class Sprite;
class Scale9Sprite;

// The reports of one entry ("property \"position\": expects [x, y]").
using LoadProblems = std::vector<std::string>;

class NodeLoader : public Ref {
 public:
  static NodeLoader* create();

  // The kind the loader makes, as scene files name it, and whether that kind is (or derives from) the
  // one named ("MenuItemImage" is a "MenuItem" and a "Node").
  virtual const char* kindName() const { return "Node"; }
  virtual bool isKindOf(const std::string& kind) const { return kind == "Node"; }

  // Makes the node of an entry (autoreleased); null when it cannot be made.
  virtual Node* createNode(const Json::Value& entry);
  // Sets the entry's properties on the node: the kind's, then the common ones.
  void setProperties(Node* node, const Json::Value& entry, LoadProblems* problems);
  // Whether the key is a property of this kind (common ones included).
  virtual bool knowsProperty(const std::string& key) const;
  // Where the entry's children go (the node itself, or a scroll view's container).
  virtual Node* childParent(Node* node) const;

  // The common properties: "position", "anchor", "size", "scale", "rotation", "visible", "opacity",
  // "color", "tag", "z". Only the keys present are set.
  static void setNodeProperties(Node* node, const Json::Value& entry, LoadProblems* problems);
  static bool isNodeProperty(const std::string& key);

 protected:
  virtual void setKindProperties(Node* /*node*/, const Json::Value& /*entry*/, LoadProblems* /*problems*/) {}
};

// Reading property values, with a report when a value has the wrong type. Each returns false (and
// leaves *out alone) when the key is absent or its value unusable.
namespace sceneprop {

bool readFloat(const Json::Value& entry, const char* key, float* out, LoadProblems* problems);
bool readInt(const Json::Value& entry, const char* key, int* out, LoadProblems* problems);
bool readBool(const Json::Value& entry, const char* key, bool* out, LoadProblems* problems);
bool readString(const Json::Value& entry, const char* key, std::string* out, LoadProblems* problems);
bool readPoint(const Json::Value& entry, const char* key, Point* out, LoadProblems* problems);
bool readSize(const Json::Value& entry, const char* key, Size* out, LoadProblems* problems);
bool readRect(const Json::Value& entry, const char* key, Rect* out, LoadProblems* problems);
bool readColor(const Json::Value& entry, const char* key, Color3B* out, LoadProblems* problems);
// A value given as a number (both) or as [x, y].
bool readScale(const Json::Value& entry, const char* key, Point* out, LoadProblems* problems);
// A picture: {"image": "<file>"} or {"frame": "<sprite-frame name>"} (null and a report otherwise).
Sprite* readSprite(const Json::Value& entry, const char* key, LoadProblems* problems);
// The entry's own "image" / "frame" as a nine-slice sprite (a blank one when it has neither).
Scale9Sprite* readScale9(const Json::Value& entry, LoadProblems* problems);

}  // namespace sceneprop

// --- the default loaders, one per kind

class LayerLoader : public NodeLoader {
 public:
  static LayerLoader* create();
  const char* kindName() const override { return "Layer"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "Layer" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
};

class LayerColorLoader : public LayerLoader {
 public:
  static LayerColorLoader* create();
  const char* kindName() const override { return "LayerColor"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "LayerColor" || LayerLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
};

class SpriteLoader : public NodeLoader {
 public:
  static SpriteLoader* create();
  const char* kindName() const override { return "Sprite"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "Sprite" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class Scale9SpriteLoader : public NodeLoader {
 public:
  static Scale9SpriteLoader* create();
  const char* kindName() const override { return "Scale9Sprite"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "Scale9Sprite" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class LabelTTFLoader : public NodeLoader {
 public:
  static LabelTTFLoader* create();
  const char* kindName() const override { return "LabelTTF"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "LabelTTF" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class LabelAtlasLoader : public NodeLoader {
 public:
  static LabelAtlasLoader* create();
  const char* kindName() const override { return "LabelAtlas"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "LabelAtlas" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;
};

class MenuLoader : public LayerLoader {
 public:
  static MenuLoader* create();
  const char* kindName() const override { return "Menu"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "Menu" || LayerLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class MenuItemImageLoader : public NodeLoader {
 public:
  static MenuItemImageLoader* create();
  const char* kindName() const override { return "MenuItemImage"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "MenuItemImage" || kind == "MenuItemSprite" || kind == "MenuItem" ||
           NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class ProgressTimerLoader : public NodeLoader {
 public:
  static ProgressTimerLoader* create();
  const char* kindName() const override { return "ProgressTimer"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "ProgressTimer" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class ClippingNodeLoader : public NodeLoader {
 public:
  static ClippingNodeLoader* create();
  const char* kindName() const override { return "ClippingNode"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "ClippingNode" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class ParticleSystemLoader : public NodeLoader {
 public:
  static ParticleSystemLoader* create();
  const char* kindName() const override { return "ParticleSystem"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "ParticleSystem" || NodeLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class ScrollViewLoader : public LayerLoader {
 public:
  static ScrollViewLoader* create();
  const char* kindName() const override { return "ScrollView"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "ScrollView" || LayerLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;
  Node* childParent(Node* node) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class ControlLoader : public LayerLoader {
 public:
  const char* kindName() const override { return "Control"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "Control" || LayerLoader::isKindOf(kind);
  }
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class EditBoxLoader : public ControlLoader {
 public:
  static EditBoxLoader* create();
  const char* kindName() const override { return "EditBox"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "EditBox" || ControlLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class SliderLoader : public ControlLoader {
 public:
  static SliderLoader* create();
  const char* kindName() const override { return "Slider"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "Slider" || ControlLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

class ControlButtonLoader : public ControlLoader {
 public:
  static ControlButtonLoader* create();
  const char* kindName() const override { return "ControlButton"; }
  bool isKindOf(const std::string& kind) const override {
    return kind == "ControlButton" || ControlLoader::isKindOf(kind);
  }
  Node* createNode(const Json::Value& entry) override;
  bool knowsProperty(const std::string& key) const override;

 protected:
  void setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) override;
};

}  // namespace stage
