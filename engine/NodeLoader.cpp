/*
 * Turns JSON entries of a scene description into nodes, with one loader for each kind of node.
 * createNode takes from the entry what the node's factory needs and stays silent about bad values;
 * setProperties then runs the kind's own step, setKindProperties, followed by the shared step,
 * setNodeProperties, and these report values of the wrong type. Both steps rest on the read
 * functions of sceneprop, which return true just when they wrote a value, so an absent or mistyped
 * property leaves the node as it was. knowsProperty tells which keys a kind accepts, and
 * childParent which node its children are to be added to. Nothing is remembered between the steps:
 * the same entry has to be passed to both.
 */
#include "engine/NodeLoader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/ClippingNode.h"
#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"

namespace stage {
namespace {

// Compares text through std::string's ==, so the match is exact and case-sensitive: "flipX" is
// found, "flipx" is not.
bool oneOf(const std::string& key, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// A null list means the caller wants no reports. The createNode methods use that, because
// setProperties reads the entry again and the same mistake would otherwise be listed twice.
void report(LoadProblems* problems, const char* key, const char* expects) {
  if (problems != nullptr) problems->push_back(std::string("property \"") + key + "\": expects " + expects);
}

// The numbers of an array of exactly n numbers.
bool numbers(const Json::Value& v, unsigned n, float* out) {
  // The length must match exactly: [1, 2, 3] is not accepted as a point.
  if (!v.isArray() || v.size() != n) return false;
  // All elements are checked before the first one is copied, so a failed call leaves out
  // untouched.
  for (unsigned i = 0; i < n; ++i)
    if (!v[i].isNumeric()) return false;
  for (unsigned i = 0; i < n; ++i) out[i] = v[i].asFloat();
  return true;
}

// Clamps first, then rounds to the nearest whole number: 300 gives 255, -5 gives 0, 127.5 gives
// 128. Without the clamp the cast would wrap, and 300 would become 44.
unsigned char channel(float v) {
  return static_cast<unsigned char>(std::lround(std::max(0.0f, std::min(255.0f, v))));
}

// Gives a pointer into entry, valid as long as entry is, or null when the key is absent. The
// isObject test must come first, since JsonCpp's find refuses arrays, texts and numbers. A key
// whose value is JSON null is found, so the readers report it as mistyped rather than treat it as
// absent.
const Json::Value* member(const Json::Value& entry, const char* key) {
  return entry.isObject() ? entry.find(key, key + std::char_traits<char>::length(key)) : nullptr;
}

// Null when the node is of another kind; the setKindProperties methods then do nothing.
template <typename T>
T* as(Node* node) {
  return dynamic_cast<T*>(node);
}

}  // namespace

// --- values

namespace sceneprop {

// The pattern the readers share: an absent key returns false silently, a wrong type returns false
// with a report, and in both cases *out keeps its value. A quoted number such as "12" counts as a
// wrong type.
bool readFloat(const Json::Value& entry, const char* key, float* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  if (!v->isNumeric()) {
    report(problems, key, "a number");
    return false;
  }
  *out = v->asFloat();
  return true;
}

bool readInt(const Json::Value& entry, const char* key, int* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  // isNumeric goes first because JsonCpp also calls null and booleans convertible to int. The
  // range test keeps asInt from throwing on a value such as 3000000000, and the floor test refuses
  // fractions: 3.0 is read as 3, 3.5 is reported.
  if (!v->isNumeric() || !v->isConvertibleTo(Json::intValue) || std::floor(v->asDouble()) != v->asDouble()) {
    report(problems, key, "a whole number");
    return false;
  }
  *out = v->asInt();
  return true;
}

// Takes only a real JSON boolean; 0, 1 and "true" are reported.
bool readBool(const Json::Value& entry, const char* key, bool* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  if (!v->isBool()) {
    report(problems, key, "true or false");
    return false;
  }
  *out = v->asBool();
  return true;
}

// An empty text is a successful read. Callers that need a file name test for empty themselves.
bool readString(const Json::Value& entry, const char* key, std::string* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  if (!v->isString()) {
    report(problems, key, "a text");
    return false;
  }
  *out = v->asString();
  return true;
}

bool readPoint(const Json::Value& entry, const char* key, Point* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  // Read into a local array first, so *out changes only when both numbers are good.
  float n[2];
  if (!numbers(*v, 2, n)) {
    report(problems, key, "[x, y]");
    return false;
  }
  *out = Point(n[0], n[1]);
  return true;
}

bool readSize(const Json::Value& entry, const char* key, Size* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  float n[2];
  if (!numbers(*v, 2, n)) {
    report(problems, key, "[width, height]");
    return false;
  }
  *out = Size(n[0], n[1]);
  return true;
}

bool readRect(const Json::Value& entry, const char* key, Rect* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  float n[4];
  if (!numbers(*v, 4, n)) {
    report(problems, key, "[x, y, width, height]");
    return false;
  }
  *out = Rect(n[0], n[1], n[2], n[3]);
  return true;
}

// Each channel is clamped and rounded by channel, so [300, 127.5, -1] is accepted and gives 255,
// 128, 0.
bool readColor(const Json::Value& entry, const char* key, Color3B* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  float n[3];
  if (!numbers(*v, 3, n)) {
    report(problems, key, "[red, green, blue]");
    return false;
  }
  *out = Color3B(channel(n[0]), channel(n[1]), channel(n[2]));
  return true;
}

// Point merely carries the two factors here: 2 gives (2, 2), and [2, -1] sets the axes separately,
// the negative one mirroring.
bool readScale(const Json::Value& entry, const char* key, Point* out, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return false;
  float n[2];
  if (v->isNumeric()) {
    *out = Point(v->asFloat(), v->asFloat());
    return true;
  }
  if (!numbers(*v, 2, n)) {
    report(problems, key, "a number or [x, y]");
    return false;
  }
  *out = Point(n[0], n[1]);
  return true;
}

// Reads a picture nested under key, such as "thumb": {"image": file}. Returns null when the key is
// absent or holds neither a frame name nor a non-empty image name.
Sprite* readSprite(const Json::Value& entry, const char* key, LoadProblems* problems) {
  const Json::Value* v = member(entry, key);
  if (v == nullptr) return nullptr;
  std::string name;
  // The inner reads get no problem list, so a bad picture yields one report under the outer key
  // instead of one for each inner key. A frame wins over an image. When *v is not an object both
  // reads find nothing and the report below is reached.
  if (readString(*v, "frame", &name, nullptr)) return Sprite::createWithSpriteFrameName(name);
  if (readString(*v, "image", &name, nullptr) && !name.empty()) return Sprite::create(name);
  report(problems, key, "{\"image\": file} or {\"frame\": name}");
  return nullptr;
}

// Unlike readSprite, this looks for "frame" and "image" directly in the node's entry. A usable
// frame name wins; otherwise the image is tried.
Scale9Sprite* readScale9(const Json::Value& entry, LoadProblems* problems) {
  std::string name;
  if (readString(entry, "frame", &name, problems)) return Scale9Sprite::createWithSpriteFrameName(name);
  if (readString(entry, "image", &name, problems) && !name.empty()) {
    // When the file gives no sprite, control falls through to the plain Scale9Sprite below, the
    // same one an entry without a picture gets.
    if (Scale9Sprite* sprite = Scale9Sprite::create(name)) return sprite;
  }
  return Scale9Sprite::create();
}

}  // namespace sceneprop

using namespace sceneprop;

// --- NodeLoader

NodeLoader* NodeLoader::create() {
  return autoreleased(new NodeLoader());
}

// The entry is ignored here; kinds whose factory needs values from it override this and read them.
Node* NodeLoader::createNode(const Json::Value&) {
  return Node::create();
}

// The kind's step runs before the shared one, so an explicit "size", "color" or "opacity" is
// written after whatever the picture or font settings did to the node. Swapping the two could let
// the kind's step overwrite them.
void NodeLoader::setProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  // Lets a caller pass on the result of createNode without testing it for null.
  if (node == nullptr) return;
  setKindProperties(node, entry, problems);
  setNodeProperties(node, entry, problems);
}

// These must stay the same keys that setNodeProperties reads; a property added there has to be
// added here too, or knowsProperty will deny it.
bool NodeLoader::isNodeProperty(const std::string& key) {
  return oneOf(
      key, {"position", "anchor", "size", "scale", "rotation", "visible", "opacity", "color", "tag", "z"});
}

// The overrides test their own keys and then ask their base loader, so the chain ends here for the
// keys common to all nodes.
bool NodeLoader::knowsProperty(const std::string& key) const {
  return isNodeProperty(key);
}

// Children go into the node itself unless a kind overrides this, as ScrollViewLoader does.
Node* NodeLoader::childParent(Node* node) const {
  return node;
}

// Touches only what the entry names. The scalar locals are uninitialised and shared between
// properties, so each may be used only behind the read that has just returned true.
void NodeLoader::setNodeProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  Point p;
  Size s;
  float f;
  bool b;
  int i;
  Color3B c;
  if (readPoint(entry, "anchor", &p, problems)) node->setAnchorPoint(p);
  if (readSize(entry, "size", &s, problems)) node->setContentSize(s);
  if (readPoint(entry, "position", &p, problems)) node->setPosition(p);
  if (readScale(entry, "scale", &p, problems)) node->setScale(p.x, p.y);
  if (readFloat(entry, "rotation", &f, problems)) node->setRotation(f);
  if (readBool(entry, "visible", &b, problems)) node->setVisible(b);
  // Read as a number rather than a whole number, then clamped and rounded: 300 becomes 255 instead
  // of being reported.
  if (readFloat(entry, "opacity", &f, problems)) node->setOpacity(channel(f));
  if (readColor(entry, "color", &c, problems)) node->setColor(c);
  if (readInt(entry, "tag", &i, problems)) node->setTag(i);
  // While the node has no parent this just records the value. On a node already in a tree it
  // reorders it, which puts it last among children of equal z.
  if (readInt(entry, "z", &i, problems)) node->setZOrder(i);
}

// --- Layer, LayerColor

LayerLoader* LayerLoader::create() {
  return autoreleased(new LayerLoader());
}

Node* LayerLoader::createNode(const Json::Value&) {
  return Layer::create();
}

LayerColorLoader* LayerColorLoader::create() {
  return autoreleased(new LayerColorLoader());
}

// Starts opaque white; the entry's "color" and "opacity" are written later by setNodeProperties.
Node* LayerColorLoader::createNode(const Json::Value&) {
  return LayerColor::create(Color4B(255, 255, 255, 255));
}

// --- Sprite

SpriteLoader* SpriteLoader::create() {
  return autoreleased(new SpriteLoader());
}

// Made without a picture; setKindProperties gives it one, which works because a sprite can change
// its picture after creation.
Node* SpriteLoader::createNode(const Json::Value&) {
  return Sprite::create();
}

bool SpriteLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"image", "frame", "flipX", "flipY"}) || NodeLoader::knowsProperty(key);
}

void SpriteLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* sprite = as<Sprite>(node);
  if (sprite == nullptr) return;
  std::string name;
  bool b;
  // A valid "frame" wins, and "image" is then not even looked at. A mistyped "frame" is reported
  // and "image" still gets its chance.
  if (readString(entry, "frame", &name, problems)) {
    sprite->setDisplayFrameName(name);
  } else if (readString(entry, "image", &name, problems) && !name.empty()) {
    // A temporary sprite loads the file, and its texture and rectangle are copied to the node that
    // already exists. If the file gives no sprite, the node keeps the picture it had.
    if (Sprite* image = Sprite::create(name)) {
      sprite->setTexture(image->getTexture());
      sprite->setTextureRect(image->getTextureRect());
    }
  }
  if (readBool(entry, "flipX", &b, problems)) sprite->setFlipX(b);
  if (readBool(entry, "flipY", &b, problems)) sprite->setFlipY(b);
}

// --- Scale9Sprite

Scale9SpriteLoader* Scale9SpriteLoader::create() {
  return autoreleased(new Scale9SpriteLoader());
}

// The picture is chosen at creation, so this factory needs the entry, where SpriteLoader's does
// not.
Node* Scale9SpriteLoader::createNode(const Json::Value& entry) {
  return readScale9(entry, nullptr);  // the type reports come with setProperties
}

bool Scale9SpriteLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"image", "frame", "capInsets"}) || NodeLoader::knowsProperty(key);
}

void Scale9SpriteLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* sprite = as<Scale9Sprite>(node);
  if (sprite == nullptr) return;
  std::string name;
  // createNode has already used both values. These reads are here for their type reports alone,
  // and name is not used afterwards.
  readString(entry, "frame", &name, problems);
  readString(entry, "image", &name, problems);
  Rect insets;
  if (readRect(entry, "capInsets", &insets, problems)) sprite->setCapInsets(insets);
}

// --- labels

LabelTTFLoader* LabelTTFLoader::create() {
  return autoreleased(new LabelTTFLoader());
}

Node* LabelTTFLoader::createNode(const Json::Value&) {
  return LabelTTF::create();
}

bool LabelTTFLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"text", "font", "fontSize", "dimensions", "hAlign", "vAlign"}) ||
         NodeLoader::knowsProperty(key);
}

void LabelTTFLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* label = as<LabelTTF>(node);
  if (label == nullptr) return;
  std::string text;
  float f;
  Size s;
  // The variable text is scratch space for font, alignments and text in turn, so each value must
  // be used before the next read.
  if (readString(entry, "font", &text, problems)) label->setFontName(text);
  if (readFloat(entry, "fontSize", &f, problems)) label->setFontSize(f);
  if (readSize(entry, "dimensions", &s, problems)) label->setDimensions(s);
  if (readString(entry, "hAlign", &text, problems)) {
    if (text == "left") {
      label->setHorizontalAlignment(TextHAlignment::Left);
    } else if (text == "center") {
      label->setHorizontalAlignment(TextHAlignment::Center);
    } else if (text == "right") {
      label->setHorizontalAlignment(TextHAlignment::Right);
    } else {
      // An unknown word is a text, so readString accepts it; it is reported here and the alignment
      // stays as it was. The words are case-sensitive.
      report(problems, "hAlign", "\"left\", \"center\" or \"right\"");
    }
  }
  if (readString(entry, "vAlign", &text, problems)) {
    if (text == "top") {
      label->setVerticalAlignment(TextVAlignment::Top);
    } else if (text == "center") {
      label->setVerticalAlignment(TextVAlignment::Center);
    } else if (text == "bottom") {
      label->setVerticalAlignment(TextVAlignment::Bottom);
    } else {
      report(problems, "vAlign", "\"top\", \"center\" or \"bottom\"");
    }
  }
  // Set last, when font, size, dimensions and alignments are already in place.
  if (readString(entry, "text", &text, problems)) label->setString(text);
}

LabelAtlasLoader* LabelAtlasLoader::create() {
  return autoreleased(new LabelAtlasLoader());
}

// All five properties are arguments of the factory, so they are read here. Those that are absent
// or mistyped keep the starting values: empty texts, zero sizes and '0' as the first character.
Node* LabelAtlasLoader::createNode(const Json::Value& entry) {
  std::string text, charMap, start;
  int width = 0, height = 0;
  readString(entry, "text", &text, nullptr);
  readString(entry, "charMap", &charMap, nullptr);
  readInt(entry, "glyphWidth", &width, nullptr);
  readInt(entry, "glyphHeight", &height, nullptr);
  int startChar = '0';
  // "startChar" may be a text of one byte or a number: "A" and 65 mean the same. The cast through
  // unsigned char keeps bytes above 127 from turning negative. A character that takes several
  // bytes in UTF-8 fails the size test, and the number read then leaves '0' in place.
  if (readString(entry, "startChar", &start, nullptr) && start.size() == 1) {
    startChar = static_cast<unsigned char>(start[0]);
  } else {
    readInt(entry, "startChar", &startChar, nullptr);
  }
  // Negative values are raised to 0 before the cast; -1 would otherwise become a huge unsigned
  // number.
  return LabelAtlas::create(text, charMap, static_cast<unsigned>(std::max(0, width)),
                            static_cast<unsigned>(std::max(0, height)),
                            static_cast<unsigned>(std::max(0, startChar)));
}

bool LabelAtlasLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"text", "charMap", "glyphWidth", "glyphHeight", "startChar"}) ||
         NodeLoader::knowsProperty(key);
}

// --- menus

MenuLoader* MenuLoader::create() {
  return autoreleased(new MenuLoader());
}

Node* MenuLoader::createNode(const Json::Value&) {
  return Menu::create();
}

// Falls back on LayerLoader rather than NodeLoader, so a key added for layers is accepted for
// menus as well.
bool MenuLoader::knowsProperty(const std::string& key) const {
  return key == "enabled" || LayerLoader::knowsProperty(key);
}

void MenuLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  bool b;
  // The null test comes before readBool, so "enabled" is read, and reported when mistyped, only
  // for an actual menu.
  if (auto* menu = as<Menu>(node); menu != nullptr && readBool(entry, "enabled", &b, problems))
    menu->setEnabled(b);
}

MenuItemImageLoader* MenuItemImageLoader::create() {
  return autoreleased(new MenuItemImageLoader());
}

Node* MenuItemImageLoader::createNode(const Json::Value&) {
  return MenuItemImage::create();
}

bool MenuItemImageLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"normal", "selected", "disabled", "normalFrame", "selectedFrame", "disabledFrame",
                     "enabled"}) ||
         NodeLoader::knowsProperty(key);
}

// The three states are handled independently: for each one a frame name wins over an image file,
// and a state with neither is left alone.
void MenuItemImageLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* item = as<MenuItemImage>(node);
  if (item == nullptr) return;
  std::string name;
  if (readString(entry, "normalFrame", &name, problems)) {
    item->setNormalSpriteFrameName(name);
  } else if (readString(entry, "normal", &name, problems) && !name.empty()) {
    item->setNormalImage(Sprite::create(name));
  }
  if (readString(entry, "selectedFrame", &name, problems)) {
    item->setSelectedSpriteFrameName(name);
  } else if (readString(entry, "selected", &name, problems) && !name.empty()) {
    item->setSelectedImage(Sprite::create(name));
  }
  if (readString(entry, "disabledFrame", &name, problems)) {
    item->setDisabledSpriteFrameName(name);
  } else if (readString(entry, "disabled", &name, problems) && !name.empty()) {
    item->setDisabledImage(Sprite::create(name));
  }
  bool b;
  if (readBool(entry, "enabled", &b, problems)) item->setEnabled(b);
}

// --- progress, clipping, particles

ProgressTimerLoader* ProgressTimerLoader::create() {
  return autoreleased(new ProgressTimerLoader());
}

// Made without a sprite, as the picture is set in setKindProperties.
Node* ProgressTimerLoader::createNode(const Json::Value&) {
  return autoreleased(new ProgressTimer());
}

bool ProgressTimerLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"image", "frame", "type", "midpoint", "barChangeRate", "percentage", "reverse"}) ||
         NodeLoader::knowsProperty(key);
}

void ProgressTimerLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* progress = as<ProgressTimer>(node);
  if (progress == nullptr) return;
  std::string text;
  Point p;
  float f;
  bool b;
  if (readString(entry, "frame", &text, problems)) {
    progress->setSprite(Sprite::createWithSpriteFrameName(text));
  } else if (readString(entry, "image", &text, problems) && !text.empty()) {
    progress->setSprite(Sprite::create(text));
  }
  // The variable text held the picture's name until here. An unknown type is reported and the
  // current one kept.
  if (readString(entry, "type", &text, problems)) {
    if (text == "bar") {
      progress->setType(ProgressTimerType::Bar);
    } else if (text == "radial") {
      progress->setType(ProgressTimerType::Radial);
    } else {
      report(problems, "type", "\"bar\" or \"radial\"");
    }
  }
  if (readPoint(entry, "midpoint", &p, problems)) progress->setMidpoint(p);
  if (readPoint(entry, "barChangeRate", &p, problems)) progress->setBarChangeRate(p);
  if (readBool(entry, "reverse", &b, problems)) progress->setReverseDirection(b);
  // Applied last, once type, midpoint, change rate and direction are set.
  if (readFloat(entry, "percentage", &f, problems)) progress->setPercentage(f);
}

ClippingNodeLoader* ClippingNodeLoader::create() {
  return autoreleased(new ClippingNodeLoader());
}

Node* ClippingNodeLoader::createNode(const Json::Value& entry) {
  Rect clip;
  // The rectangle is an argument of the factory and is not applied again later. Without a usable
  // one, the node is made by the factory that takes no rectangle.
  if (readRect(entry, "clipRect", &clip, nullptr)) return ClippingNode::create(clip);
  return ClippingNode::create();
}

bool ClippingNodeLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"clipRect", "inverted", "alphaThreshold"}) || NodeLoader::knowsProperty(key);
}

void ClippingNodeLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* clip = as<ClippingNode>(node);
  if (clip == nullptr) return;
  Rect r;
  bool b;
  float f;
  readRect(entry, "clipRect", &r, problems);  // made with the node; read again for its reports
  if (readBool(entry, "inverted", &b, problems)) clip->setInverted(b);
  if (readFloat(entry, "alphaThreshold", &f, problems)) clip->setAlphaThreshold(f);
}

ParticleSystemLoader* ParticleSystemLoader::create() {
  return autoreleased(new ParticleSystemLoader());
}

// A missing or mistyped "file" passes an empty name to the factory.
Node* ParticleSystemLoader::createNode(const Json::Value& entry) {
  std::string file;
  readString(entry, "file", &file, nullptr);
  return ParticleSystem::create(file);
}

bool ParticleSystemLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"file", "autoRemove", "blendAdditive"}) || NodeLoader::knowsProperty(key);
}

void ParticleSystemLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* particles = as<ParticleSystem>(node);
  if (particles == nullptr) return;
  std::string file;
  bool b;
  // Read again for its type report; the file itself was used in createNode.
  readString(entry, "file", &file, problems);
  if (readBool(entry, "autoRemove", &b, problems)) particles->setAutoRemoveOnFinish(b);
  if (readBool(entry, "blendAdditive", &b, problems)) particles->setBlendAdditive(b);
}

// --- scroll view

ScrollViewLoader* ScrollViewLoader::create() {
  return autoreleased(new ScrollViewLoader());
}

// Starts with an empty view size, which "viewSize" replaces in setKindProperties.
Node* ScrollViewLoader::createNode(const Json::Value&) {
  return ScrollView::create(Size());
}

bool ScrollViewLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"viewSize", "direction", "bounceable", "containerSize"}) ||
         LayerLoader::knowsProperty(key);
}

// Children belong in the container, the part that scrolls, so their positions are measured in the
// container's space and not the view's.
Node* ScrollViewLoader::childParent(Node* node) const {
  auto* view = as<ScrollView>(node);
  return view != nullptr ? view->getContainer() : node;
}

void ScrollViewLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  auto* view = as<ScrollView>(node);
  if (view == nullptr) return;
  Size s;
  bool b;
  std::string text;
  // Three sizes can appear in one entry: "viewSize" sets the view, "containerSize" the content
  // size of the container inside it, and the common "size" goes to the scroll view's own
  // setContentSize afterwards. A viewSize of [300, 200] with a containerSize of [300, 900] puts a
  // tall container behind a short view.
  if (readSize(entry, "viewSize", &s, problems)) view->setViewSize(s);
  if (readSize(entry, "containerSize", &s, problems)) view->getContainer()->setContentSize(s);
  if (readBool(entry, "bounceable", &b, problems)) view->setBounceable(b);
  if (readString(entry, "direction", &text, problems)) {
    if (text == "vertical") {
      view->setDirection(ScrollDirection::Vertical);
    } else if (text == "horizontal") {
      view->setDirection(ScrollDirection::Horizontal);
    } else if (text == "both") {
      view->setDirection(ScrollDirection::Both);
    } else {
      report(problems, "direction", "\"vertical\", \"horizontal\" or \"both\"");
    }
  }
}

// --- controls

bool ControlLoader::knowsProperty(const std::string& key) const {
  return key == "enabled" || LayerLoader::knowsProperty(key);
}

// Holds what all controls share. Loaders that override it call it first, because otherwise
// "enabled" would be accepted by knowsProperty but have no effect.
void ControlLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  bool b;
  if (auto* control = as<Control>(node); control != nullptr && readBool(entry, "enabled", &b, problems))
    control->setEnabled(b);
}

EditBoxLoader* EditBoxLoader::create() {
  return autoreleased(new EditBoxLoader());
}

// The size is needed by the factory. setNodeProperties reads the same key again, and a mistyped
// one is reported there.
Node* EditBoxLoader::createNode(const Json::Value& entry) {
  Size size;
  readSize(entry, "size", &size, nullptr);
  return EditBox::create(size, readScale9(entry, nullptr));
}

bool EditBoxLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"image", "frame", "font", "fontSize", "fontColor", "placeholder", "placeholderColor",
                     "maxLength", "inputMode", "returnType", "text"}) ||
         ControlLoader::knowsProperty(key);
}

void EditBoxLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  ControlLoader::setKindProperties(node, entry, problems);
  auto* box = as<EditBox>(node);
  if (box == nullptr) return;
  std::string text;
  float f;
  int i;
  Color3B c;
  // The background was made in createNode; these two reads only report wrong types.
  readString(entry, "frame", &text, problems);
  readString(entry, "image", &text, problems);
  if (readString(entry, "font", &text, problems)) box->setFontName(text);
  if (readFloat(entry, "fontSize", &f, problems)) box->setFontSize(f);
  if (readColor(entry, "fontColor", &c, problems)) box->setFontColor(c);
  if (readString(entry, "placeholder", &text, problems)) box->setPlaceHolder(text);
  if (readColor(entry, "placeholderColor", &c, problems)) box->setPlaceholderFontColor(c);
  if (readInt(entry, "maxLength", &i, problems)) box->setMaxLength(i);
  if (readString(entry, "inputMode", &text, problems)) {
    if (text == "any") {
      box->setInputMode(EditBoxInputMode::Any);
    } else if (text == "numeric") {
      box->setInputMode(EditBoxInputMode::Numeric);
    } else if (text == "singleLine") {
      box->setInputMode(EditBoxInputMode::SingleLine);
    } else {
      report(problems, "inputMode", "\"any\", \"numeric\" or \"singleLine\"");
    }
  }
  if (readString(entry, "returnType", &text, problems)) {
    // The order must match KeyboardReturnType, counted from 0, because the position found is cast
    // to that type: "send" is at index 2 and becomes the enumerator with value 2. Adding or moving
    // a word means changing both.
    const char* names[] = {"default", "done", "send", "search", "go"};
    auto found = std::find(std::begin(names), std::end(names), text);
    if (found != std::end(names)) {
      box->setReturnType(static_cast<KeyboardReturnType>(found - std::begin(names)));
    } else {
      report(problems, "returnType", "\"default\", \"done\", \"send\", \"search\" or \"go\"");
    }
  }
  // Set after "maxLength" and "inputMode", so those settings are already in force when the text
  // arrives.
  if (readString(entry, "text", &text, problems)) box->setText(text);
}

SliderLoader* SliderLoader::create() {
  return autoreleased(new SliderLoader());
}

// The three parts are arguments of the factory. A part that is absent or unusable is passed as
// null.
Node* SliderLoader::createNode(const Json::Value& entry) {
  return Slider::create(readSprite(entry, "background", nullptr), readSprite(entry, "progress", nullptr),
                        readSprite(entry, "thumb", nullptr));
}

bool SliderLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"background", "progress", "thumb", "min", "max", "value"}) ||
         ControlLoader::knowsProperty(key);
}

void SliderLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  ControlLoader::setKindProperties(node, entry, problems);
  auto* slider = as<Slider>(node);
  if (slider == nullptr) return;
  // Checks the form of the three pictures without calling readSprite, which would create the
  // sprites a second time. isObject must be tested before isMember, which JsonCpp allows only on
  // objects.
  for (const char* key : {"background", "progress", "thumb"}) {
    const Json::Value* v = member(entry, key);
    if (v != nullptr && !(v->isObject() && (v->isMember("frame") || v->isMember("image"))))
      report(problems, key, "{\"image\": file} or {\"frame\": name}");
  }
  float f;
  // The limits are set before the value, so that a value of 80 in a range of 0 to 100 meets the
  // entry's range and not the slider's initial one.
  if (readFloat(entry, "min", &f, problems)) slider->setMinimumValue(f);
  if (readFloat(entry, "max", &f, problems)) slider->setMaximumValue(f);
  if (readFloat(entry, "value", &f, problems)) slider->setValue(f);
}

ControlButtonLoader* ControlButtonLoader::create() {
  return autoreleased(new ControlButtonLoader());
}

// Only the background goes to the factory; the title and its look are set afterwards.
Node* ControlButtonLoader::createNode(const Json::Value& entry) {
  return ControlButton::create(readScale9(entry, nullptr));
}

bool ControlButtonLoader::knowsProperty(const std::string& key) const {
  return oneOf(key, {"image", "frame", "title", "font", "fontSize", "titleColor"}) ||
         ControlLoader::knowsProperty(key);
}

void ControlButtonLoader::setKindProperties(Node* node, const Json::Value& entry, LoadProblems* problems) {
  ControlLoader::setKindProperties(node, entry, problems);
  auto* button = as<ControlButton>(node);
  if (button == nullptr) return;
  std::string text;
  float f;
  Color3B c;
  readString(entry, "frame", &text, problems);
  readString(entry, "image", &text, problems);
  // Font, size and "titleColor" go to the title label inside the button, whereas the common
  // "color" is set on the button node itself by setNodeProperties.
  if (readString(entry, "font", &text, problems)) button->getTitleLabel()->setFontName(text);
  if (readFloat(entry, "fontSize", &f, problems)) button->getTitleLabel()->setFontSize(f);
  if (readColor(entry, "titleColor", &c, problems)) button->getTitleLabel()->setColor(c);
  if (readString(entry, "title", &text, problems)) button->setTitle(text);
}

}  // namespace stage
