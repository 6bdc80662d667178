/*
 * Turns the JSON settings file into a HostSettings: it reads and parses the text, anchors paths at
 * the file's folder, fills in defaults and then checks the required values. The result is built in
 * a local object, so a failed load leaves *out untouched.
 */
#include "HostSettings.h"

#include <json/reader.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::string resolved(const std::filesystem::path& base, const std::string& path) {
  if (path.empty()) return path;
  std::filesystem::path p(path);
  // With base /opt/app/conf, "../../Resources" becomes /opt/Resources. Only the text is
  // normalized, so the path need not exist.
  if (p.is_relative()) p = base / p;
  return p.lexically_normal().string();
}

}  // namespace

bool HostSettings::load(const std::string& file, HostSettings* out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot read " + file;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();

  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string problems;
  // The lookups by key below need an object, so valid JSON such as an array is refused too.
  if (!reader->parse(content.data(), content.data() + content.size(), &root, &problems) || !root.isObject()) {
    *error = file + " is no JSON object";
    return false;
  }

  const std::filesystem::path base = std::filesystem::absolute(file).parent_path();
  HostSettings s;
  s.userSystem = UserSystemSettings::fromJson(root["userSystem"]);
  s.sdk = SdkSettings::fromJson(root["sdk"]);
  s.profile = sdk::Profile::fromJson(root["sdkProfile"]);
  if (root["resourceRoot"].isString()) s.resourceRoot = resolved(base, root["resourceRoot"].asString());
  if (root["storePath"].isString()) s.storePath = resolved(base, root["storePath"].asString());
  // Catches a missing, non-string or empty storePath alike.
  if (s.storePath.empty()) s.storePath = (base / "UserDefault.json").string();
  // A zero, negative or non-numeric value leaves the default of 6 seconds.
  if (root["httpTimeoutSeconds"].isNumeric() && root["httpTimeoutSeconds"].asDouble() > 0)
    s.httpTimeoutSeconds = root["httpTimeoutSeconds"].asDouble();

  if (s.userSystem.host.empty()) {
    *error = file + ": userSystem.host is missing";
    return false;
  }
  if (s.resourceRoot.empty()) {
    *error = file + ": resourceRoot is missing";
    return false;
  }
  *out = s;
  return true;
}
