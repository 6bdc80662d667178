#pragma once
// One request to the user system, as a layer: it shows a "loading" hint while the request runs, signs
// and posts the request, and hands the body of a successful reply to its caller (NetworkString). When
// no reply comes (refused, timed out) it offers "again", which sends the very same request again, and
// "exit", which ends the main loop; a status other than 200 is shown as a hint for 4 s, after which
// the layer removes itself. The texts come from "netTips.xml" ("loading", "fail", "failNumber").
//
// The request (POST to the user system's address with the path appended):
//  - body: the parameters as key=value pairs joined by "&", in key order, keys and values
//    percent-encoded (letters, digits and "-._~" stand as they are, so ordinary ids read as written);
//  - header lines, in this order: "QBUV:" application version, "QSHV:" system version, "QGAME:card",
//    "QCHL:" channel, "QTK:" signature, "QUUID:" installation UUID (values without CR or LF);
//  - signature: KxUtils::getSign over generateSignStr of the parameters plus "game" = "card" and
//    "uuid" = the UUID, with the path; it is computed over the raw (unencoded) values.
//
// Lifetime: the caller adds the layer to its own layer and is not retained by it. The pending HTTP
// request keeps the layer alive until its completion; the completion calls the caller only while the
// layer is on stage and the caller has not detached. A caller that goes away while a request may be
// pending calls Network::detachCaller(this) on its way off stage. Main thread only.

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

class NetworkString;

namespace stage {
class HttpClient;
class HttpResponse;
}  // namespace stage

class Network : public stage::Layer {
 public:
  // Parameters of a request: text values by text key, in byte order of the keys.
  using Params = std::map<std::string, std::string>;

  static constexpr int kTipsTag = 10;
  static constexpr int kMenuTag = 20;
  // The path that asks httpRequest to send the remembered request again.
  static constexpr const char* kAgainPath = "againRequest";
  static constexpr double kDefaultTimeoutSeconds = 6;

  static Network* create();
  Network();
  ~Network() override;
  const char* kind() const override { return "Network"; }

  // Signs and posts one request; the path "againRequest" sends the remembered one again.
  void httpRequest(NetworkString* caller, const std::string& path, Params params);
  // The same with the single parameter "userSystem" = "Glimmerholt".
  void httpRequest(NetworkString* caller, const std::string& path);
  // The HTTP client's completion (main thread).
  void getHttpData(stage::HttpClient* client, stage::HttpResponse* response);

  // The signed text: "path" = path added when the path is not empty, then every pair but "token" as
  // key=value, in byte order of the keys, joined by "&", without escaping.
  static std::string generateSignStr(Params params, const std::string& path);
  // The body: every pair, keys and values percent-encoded, joined by "&".
  static std::string generateBody(const Params& params);

  void againRequest();
  void againButtonCallBack(stage::Ref* sender);
  void exitButtonCallBack(stage::Ref* sender);
  // The retry menu; texts is the dictionary of "netTips.xml".
  void tryAgainMenu(const Json::Value& texts);
  // A hint at the centre: mode 0 stays, mode 1 fades out after 2 s and removes the layer after 4 s,
  // any other mode removes the layer at once.
  void showTips(int mode, const std::string& text);
  // An error text of the user system in a frame whose only button quits.
  void showDialog(const std::string& text);
  void tipsRemove();

  // The caller is told nothing from now on.
  void detachCaller() { caller_ = nullptr; }
  // Detaches the caller from every layer that would call it.
  static void detachCaller(NetworkString* caller);
  NetworkString* getCaller() const { return caller_; }

  // The remembered request.
  const std::string& getPath() const { return path_; }
  const std::string& getBody() const { return body_; }
  const std::vector<std::string>& getHeaderLines() const { return headers_; }

  // The connect and read time-outs of each request (6 s unless changed; tests shorten them).
  static void setTimeoutSeconds(double seconds);
  static double getTimeoutSeconds();

 private:
  bool init();
  void send();

  int width_ = 0;
  int height_ = 0;
  stage::Point center_;
  float hintTime_ = 2.0f;
  stage::RefPtr<stage::Sprite> tipsSprite_;  // the latest hint and its label
  stage::RefPtr<stage::LabelTTF> tipsLabel_;
  std::string path_;
  std::string body_;
  std::vector<std::string> headers_;
  NetworkString* caller_ = nullptr;  // not retained
  Params params_;
};
