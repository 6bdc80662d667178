/*
 * Posts a signed form request over HTTP from a scene layer and shows hints while it waits.
 * httpRequest stores path, body and headers in members, send posts them, and getHttpData takes the
 * outcome: a 200 body goes to the caller, a failed transfer brings the retry menu, and another
 * status brings a fading hint. A retry posts the stored members again, so they must stay untouched
 * until a new request replaces them. tipsRemove clears the layer and takes it off its parent.
 */
#include "core/Network.h"

#include <algorithm>
#include <cstdio>

#include "core/NetworkString.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/PropertyList.h"
#include "platform/KxDevice.h"
#include "platform/KxUser.h"
#include "platform/KxUtils.h"

namespace {

const char* const kTipsFile = "netTips.xml";
const char* const kUserSystem = "Glimmerholt";
constexpr float kTipsFontSize = 30;
constexpr float kDialogFontSize = 50;

double g_timeoutSeconds = Network::kDefaultTimeoutSeconds;

// The live layers, so that a caller can detach from all of them (main thread only).
std::vector<Network*>& liveLayers() {
  // Holds plain pointers without a reference: the constructor adds the layer and the destructor
  // takes it out, which keeps the entries valid.
  static std::vector<Network*> layers;
  return layers;
}

std::string textOf(const Json::Value& texts, const char* key) {
  // If the tips file gave no dictionary, each text reads as empty and the hints still appear, just
  // without words.
  if (!texts.isObject()) return {};
  const Json::Value& v = texts[key];
  return v.isString() ? v.asString() : std::string();
}

// Percent-encoding of a form field: unreserved characters stand as they are.
std::string formEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The byte must be unsigned: as a negative char, 0xC3 would make the shift below index outside
  // kHex. A space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    }
  }
  return out;
}

// A header line "Name:value"; CR and LF are dropped from the value, so that it stays one line.
std::string headerLine(const char* name, const std::string& value) {
  std::string line = name;
  for (char c : value)
    if (c != '\r' && c != '\n') line += c;
  return line;
}

}  // namespace

Network* Network::create() {
  Network* layer = new Network();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  return stage::autoreleased(layer);
}

Network::Network() {
  liveLayers().push_back(this);
}

Network::~Network() {
  std::vector<Network*>& layers = liveLayers();
  layers.erase(std::remove(layers.begin(), layers.end(), this), layers.end());
}

bool Network::init() {
  stage::Size visible = stage::Director::getInstance()->getVisibleSize();
  // Fractions of the visible size are dropped before halving, so a width of 1023.5 gives a centre
  // at 511.5.
  width_ = static_cast<int>(visible.width);
  height_ = static_cast<int>(visible.height);
  center_ = stage::Point(static_cast<float>(width_) / 2, static_cast<float>(height_) / 2);
  hintTime_ = 2.0f;
  return true;
}

void Network::detachCaller(NetworkString* caller) {
  if (caller == nullptr) return;
  // The loop runs to the end because one caller may have several layers with requests under way.
  for (Network* layer : liveLayers())
    if (layer->caller_ == caller) layer->caller_ = nullptr;
}

void Network::setTimeoutSeconds(double seconds) {
  // send reads this value each time, so a change also applies to a later retry of a remembered
  // request.
  g_timeoutSeconds = seconds;
}

double Network::getTimeoutSeconds() {
  return g_timeoutSeconds;
}

std::string Network::generateSignStr(Params params, const std::string& path) {
  // The map is a copy, so the added entry does not reach the caller's parameters. With b=2, a=1, a
  // token and the path "p", the result is "a=1&b=2&path=p".
  if (!path.empty()) params["path"] = path;
  std::string text;
  for (const auto& [key, value] : params) {  // std::map orders keys bytewise, as strcmp does
    if (key == "token") continue;
    // Testing the text rather than the position avoids a stray "&" when the skipped token would
    // have come first.
    if (!text.empty()) text += '&';
    text += key;
    text += '=';
    text += value;
  }
  return text;
}

std::string Network::generateBody(const Params& params) {
  std::string body;
  for (const auto& [key, value] : params) {
    if (!body.empty()) body += '&';
    body += formEncode(key);
    body += '=';
    body += formEncode(value);
  }
  return body;
}

void Network::httpRequest(NetworkString* caller, const std::string& path) {
  params_.clear();
  params_["userSystem"] = kUserSystem;
  httpRequest(caller, path, params_);
}

void Network::httpRequest(NetworkString* caller, const std::string& path, Params params) {
  if (path == kAgainPath && path_.empty()) {
    stage::log("Network: there is no request to send again");
    return;
  }
  Json::Value texts = stage::PropertyList::readFile(kTipsFile);
  showTips(0, textOf(texts, "loading"));

  // For a retry the caller and params arguments are ignored; the stored caller, body, headers and
  // signature are used unchanged.
  if (path != kAgainPath) {
    path_ = path;
    caller_ = caller;
    const std::string uuid = KxUser::getInstance()->getUUID();
    KxDevice* device = KxDevice::getInstance();

    // The body has to be built before the two inserts below, since generateBody writes out
    // whatever the map holds at that moment.
    body_ = generateBody(params);
    headers_ = {
        headerLine("QBUV:", device->getBundleVersion()),
        headerLine("QSHV:", device->getSystemVersion()),
        headerLine("QGAME:", KxUtils::kGameWord),
        headerLine("QCHL:", device->getChannel()),
    };
    // Signed, not sent in the body.
    params["game"] = KxUtils::kGameWord;
    params["uuid"] = uuid;
    // A "token" parameter is left out of the signed text, although it has already gone into the
    // body.
    const std::string sign = KxUtils::getSign(generateSignStr(params, path_), KxUtils::kGameWord);
    headers_.push_back(headerLine("QTK:", sign));
    headers_.push_back(headerLine("QUUID:", uuid));
  }
  send();
}

void Network::send() {
  stage::HttpRequest* request = stage::HttpRequest::create();
  request->setRequestType(stage::HttpRequest::Type::POST);
  // The two parts are joined as they stand; no slash is added between them.
  request->setUrl(KxUtils::getUserSystemSettings().baseUrl() + path_);
  request->setHeaders(headers_);
  request->setRequestData(body_);
  request->setTag("POST");
  request->setResponseCallback(this, STAGE_SEL_HTTP(Network::getHttpData));

  stage::HttpClient* client = stage::HttpClient::getInstance();
  // The time-outs are set on the shared client, not on the request, and so are written again
  // before each send.
  client->setTimeoutForConnect(g_timeoutSeconds);
  client->setTimeoutForRead(g_timeoutSeconds);
  client->send(request);
}

void Network::getHttpData(stage::HttpClient*, stage::HttpResponse* response) {
  // The caller may be gone: it detached, or this layer left the stage with it.
  if (caller_ == nullptr || !isRunning()) {
    stage::log("Network: the reply to %s came when nobody waited for it", path_.c_str());
    if (getParent() != nullptr) tipsRemove();
    return;
  }

  Json::Value texts = stage::PropertyList::readFile(kTipsFile);
  // The transfer is checked before the status code, and a missing response counts as a failed
  // transfer. The caller stays set, so a retry can still answer it.
  if (response == nullptr || !response->isSucceed()) {
    stage::log("get HttpData failed");
    tryAgainMenu(texts);
    return;
  }
  long code = response->getResponseCode();
  if (code == 200) {
    std::string body = response->getResponseData();
    removeChildByTag(kTipsTag);
    caller_->getHttpString(body);
    // Mode 3 goes straight on to tipsRemove: the empty hint is dropped in the same call and the
    // layer leaves its parent, if the caller's handler has not already removed it.
    showTips(3, "");
    return;
  }
  stage::log("response status code: %d", static_cast<int>(code));
  // The status text is cut at 127 bytes; with "Error " as the prefix, a 404 reads "Error 404".
  char status[128];
  std::snprintf(status, sizeof status, "%s%d", textOf(texts, "failNumber").c_str(), static_cast<int>(code));
  showTips(1, status);
}

void Network::againRequest() {
  httpRequest(caller_, kAgainPath, Params());
}

void Network::againButtonCallBack(stage::Ref*) {
  againRequest();
  // The old hint (the first with the tag; the new one came after it) and the menu.
  removeChildByTag(kTipsTag);
  // Without this, a second failure would add its menu on top of the old one.
  removeChildByTag(kMenuTag);
}

void Network::exitButtonCallBack(stage::Ref*) {
  stage::Director::getInstance()->end();
}

void Network::tryAgainMenu(const Json::Value& texts) {
  const std::string fail = textOf(texts, "fail");
  // The reference alone does not prove that the hint is still shown, because removeChildByTag
  // leaves tipsSprite_ set; hence the parent check. If the hint is still there, only its words
  // change from loading to failure.
  if (tipsLabel_ && tipsSprite_ && tipsSprite_->getParent() == this)
    tipsLabel_->setString(fail);
  else
    showTips(0, fail);

  stage::MenuItemImage* again =
      stage::MenuItemImage::create("button_again_yes01.png", "button_again_yes02.png", this,
                                   STAGE_SEL_NOTIFY(Network::againButtonCallBack));
  again->setName("again");
  again->setPosition(static_cast<float>(width_) / 2 - 100, static_cast<float>(height_) / 2 - 100);
  stage::MenuItemImage* exit =
      stage::MenuItemImage::create("button_scene_yes01.png", "button_scene_yes02.png", this,
                                   STAGE_SEL_NOTIFY(Network::exitButtonCallBack));
  exit->setName("exit");
  // The buttons stand 100 to either side of the centre and 100 below it: in a 640 by 960 view, at
  // (220, 380) and (420, 380).
  exit->setPosition(static_cast<float>(width_) / 2 + 100, static_cast<float>(height_) / 2 - 100);
  stage::Menu* menu = stage::Menu::create({again, exit});
  addChild(menu, 1, kMenuTag);
}

void Network::showTips(int mode, const std::string& text) {
  stage::Sprite* sprite = stage::Sprite::create("hint.png");
  sprite->setPosition(center_);
  addChild(sprite, 0, kTipsTag);
  stage::LabelTTF* label = stage::LabelTTF::create(text, "Arial", kTipsFontSize);
  const stage::Size& size = sprite->getContentSize();
  label->setPosition(size.width / 2, size.height / 2);
  sprite->addChild(label);
  // These always follow the newest hint, so during a retry they already point at the new one when
  // the old one is removed.
  tipsSprite_ = sprite;
  tipsLabel_ = label;

  if (mode == 0) return;
  if (mode == 1) {
    label->runAction(
        stage::Sequence::create({stage::DelayTime::create(hintTime_), stage::FadeOut::create(hintTime_)}));
    sprite->runAction(
        stage::Sequence::create({stage::DelayTime::create(hintTime_), stage::FadeOut::create(hintTime_)}));
    // The wait equals delay plus fade, 2 + 2 = 4 s. If one sequence changes alone, the layer goes
    // in mid-fade or lingers with nothing visible.
    runAction(stage::Sequence::create({stage::DelayTime::create(hintTime_ * 2),
                                       stage::CallFunc::create(this, STAGE_SEL_CALL(Network::tipsRemove))}));
    return;
  }
  tipsRemove();
}

void Network::showDialog(const std::string& text) {
  stage::Sprite* frame = stage::Sprite::create("frame_card_view_info.png");
  frame->setPosition(center_);
  frame->setScale(0.7f);
  // Depth 5 puts the frame above the hint at 0 and the retry menu at 1. It has no tag, so removing
  // hints by tag leaves it in place.
  addChild(frame, 5);
  const stage::Size& size = frame->getContentSize();
  stage::LabelTTF* label = stage::LabelTTF::create(text, "Arial", kDialogFontSize);
  label->setPosition(size.width / 2, size.height / 2);
  frame->addChild(label);

  stage::MenuItemImage* exit =
      stage::MenuItemImage::create("button_scene_yes01.png", "button_scene_yes02.png", this,
                                   STAGE_SEL_NOTIFY(Network::exitButtonCallBack));
  exit->setName("exit");
  // The button also takes on the frame's scale, so it appears at 1.2 × 0.7 = 0.84 of its size.
  exit->setScale(1.2f);
  exit->setPosition(size.width / 2, 80);
  stage::Menu* menu = stage::Menu::create({exit});
  frame->addChild(menu, 1);
}

void Network::tipsRemove() {
  // Stops a removal still scheduled by mode 1, which would otherwise call this method a second
  // time.
  stopAllActions();
  removeAllChildren();
  tipsSprite_ = nullptr;
  tipsLabel_ = nullptr;
  // Leaving the parent comes last, because it may drop the last reference to this layer; no member
  // may be touched afterwards.
  if (getParent() != nullptr) removeFromParent();
}
