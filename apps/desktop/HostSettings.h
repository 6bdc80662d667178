#pragma once
// The desktop host's settings file: one JSON object.
//
//   {
//     "userSystem": { "host": "127.0.0.1", "port": 8086, "secretFirst": "...", "secretSecond": "..." },
//     "sdk": { "appKey": "...", "appSecret": "...", "privateKey": "...",
//              "loginCheckUrl": "http://127.0.0.1:8086/user/any/login/check/" },
//     "sdkProfile": { "auto": true, "userId": "u-1001", "channelId": "000255", ... },
//     "resourceRoot": "../../Resources",
//     "storePath": "/tmp/glimmerhold/UserDefault.json",
//     "httpTimeoutSeconds": 6
//   }
//
// Relative paths are taken from the settings file's folder. Without "storePath" the store is
// "UserDefault.json" beside the settings file. The secrets are never logged.

#include <string>

#include "platform/KxUtils.h"
#include "platform/PluginChannel.h"
#include "platform/sdk/Framework.h"

struct HostSettings {
  UserSystemSettings userSystem;
  SdkSettings sdk;
  sdk::Profile profile;
  std::string resourceRoot;
  std::string storePath;
  double httpTimeoutSeconds = 6;

  // False, with the reason, when the file cannot be read, is not a JSON object or lacks the user
  // system's host or the resource root.
  static bool load(const std::string& file, HostSettings* out, std::string* error);
};
