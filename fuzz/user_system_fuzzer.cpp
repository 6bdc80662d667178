// The user system's replies through the start scene: the login reply (getAuthenticationData) and the
// address reply (getAddressData), alone or in turn through getHttpString.
//
// Input: byte 0 chooses the mode (its value modulo 4), the rest is the body.
//   0  the body as the login reply, as it is;
//   1  the body as the login reply, signed: when it parses as a JSON object, its "token" is replaced
//      by the signature of its other integer and text members, so that a reply that carries a text
//      "guid" and a 32-bit "osuserid" gets past the token check;
//   2  the body as the address reply;
//   3  the body cut at its first NUL byte: the first part signed as in mode 1, the second part as the
//      address reply, both through getHttpString.
//
// Checked, against rules written here from the reply formats: a login reply is accepted (the store
// holds its "guid" and "osuserid", the address is asked for) exactly when its token is the
// signature of its members and it has the members it needs; an address reply starts the game server
// connection (the store holds "ip" and "duan") exactly when it has no error text, a dotted IPv4
// "ip" and a port from 1 to 65535.

#include <arpa/inet.h>
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <map>
#include <memory>
#include <string>

#include "ClientHarness.h"
#include "FuzzSupport.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "platform/KxUtils.h"

namespace {

// The reply as the client reads it: a JSON object, no duplicate keys, nothing after it.
bool strictObject(const std::string& body, Json::Value* out) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  builder["failIfExtra"] = true;
  builder["rejectDupKeys"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(body.data(), body.data() + body.size(), out, &errors) && out->isObject();
}

bool isInteger(const Json::Value& v) {
  return v.type() == Json::intValue || v.type() == Json::uintValue;
}

// key=value of every text and integer member but "token", in byte order of the keys, joined by "&";
// signed with the user system's secret.
std::string signatureOf(const Json::Value& reply) {
  std::map<std::string, std::string> members;
  for (const std::string& key : reply.getMemberNames()) {
    if (key == "token") continue;
    const Json::Value& v = reply[key];
    if (v.isString()) {
      members[key] = v.asString();
    } else if (v.type() == Json::intValue) {
      members[key] = std::to_string(v.asLargestInt());
    } else if (v.type() == Json::uintValue) {
      members[key] = std::to_string(v.asLargestUInt());
    }
  }
  std::string text;
  for (const auto& [key, value] : members) {
    if (!text.empty()) text += '&';
    text += key + "=" + value;
  }
  return KxUtils::getSign(text, KxUtils::kGameWord);
}

bool hasLoginMembers(const Json::Value& reply) {
  return reply["token"].isString() && reply["guid"].isString() && isInteger(reply["osuserid"]) &&
         reply["osuserid"].isInt();
}

// The body with its token replaced by its signature, when it is a JSON object at all.
std::string signedBody(const std::string& body) {
  Json::Value reply;
  Json::CharReaderBuilder lenient;
  std::unique_ptr<Json::CharReader> reader(lenient.newCharReader());
  std::string errors;
  if (!reader->parse(body.data(), body.data() + body.size(), &reply, &errors) || !reply.isObject())
    return body;
  reply.removeMember("token");
  reply["token"] = signatureOf(reply);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;  // the bytes of the texts as they are
  return Json::writeString(writer, reply);
}

void checkLogin(GameLogo* logo, const std::string& body) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setStringForKey("guid", "before");
  store->setIntegerForKey("udid", -7);
  const int before = logo->getAcceptedLogins();
  logo->getHttpString(body);

  Json::Value reply;
  const bool valid =
      strictObject(body, &reply) && hasLoginMembers(reply) && reply["token"].asString() == signatureOf(reply);
  GH_FUZZ_CHECK(logo->getAcceptedLogins() == before + (valid ? 1 : 0));
  if (valid) {
    GH_FUZZ_CHECK(store->getStringForKey("guid") == reply["guid"].asString());
    GH_FUZZ_CHECK(store->getIntegerForKey("udid") == reply["osuserid"].asInt());
  } else {
    GH_FUZZ_CHECK(store->getStringForKey("guid") == "before");
    GH_FUZZ_CHECK(store->getIntegerForKey("udid") == -7);
  }
}

int portOf(const Json::Value& v) {
  if (isInteger(v)) return v.isInt() && v.asInt() >= 1 && v.asInt() <= 65535 ? v.asInt() : 0;
  if (!v.isString()) return 0;
  const std::string text = v.asString();
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int port = std::stoi(text);
  return port <= 65535 ? port : 0;
}

void checkAddress(GameLogo* logo, const std::string& body) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setStringForKey("ip", "before");
  store->setStringForKey("duan", "before");
  logo->getHttpString(body);

  Json::Value reply;
  bool starts = false;
  if (strictObject(body, &reply)) {
    const Json::Value& error = reply["error"];
    const Json::Value& ip = reply["ip"];
    // An ip is the dotted address and nothing else: a NUL byte and what follows it make it no ip.
    in_addr address{};
    starts = !(error.isString() && !error.asString().empty()) && ip.isString() &&
             ip.asString().find('\0') == std::string::npos &&
             inet_pton(AF_INET, ip.asCString(), &address) == 1 && portOf(reply["port"]) != 0;
  }
  GH_FUZZ_CHECK((logo->getStartButton() != nullptr) == starts);
  if (starts) {
    GH_FUZZ_CHECK(store->getStringForKey("ip") == reply["ip"].asString());
    GH_FUZZ_CHECK(store->getStringForKey("duan") == std::to_string(portOf(reply["port"])));
  } else {
    GH_FUZZ_CHECK(store->getStringForKey("ip") == "before");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stage::LogCapture log;
  ghfuzz::resetClient();
  ghfuzz::Bytes in(data, size);
  const int mode = in.u8() % 4;
  ghfuzz::StartScene start = ghfuzz::startScene();
  GameLogo* logo = start.logo;

  switch (mode) {
    case 0:
      checkLogin(logo, in.rest());
      break;
    case 1:
      checkLogin(logo, signedBody(in.rest()));
      break;
    case 2:
      logo->getAuthenticationData(signedBody(R"({"guid": "g", "osuserid": 1})"));
      GH_FUZZ_CHECK(logo->getAcceptedLogins() == 1);
      checkAddress(logo, in.rest());
      break;
    default: {
      const std::string login = in.untilNul();
      checkLogin(logo, signedBody(login));
      if (logo->getAcceptedLogins() == 1) checkAddress(logo, in.rest());
      break;
    }
  }
  // The retry menu of a reply that could not be used comes in the next frame.
  stage::Director::getInstance()->step(stage::Director::kFrameSeconds);
  ghfuzz::resetClient();
  return 0;
}
