#pragma once
// Text values by text key, shared by the start scene, the SDK bridge and the stone shop: the SDK
// bridge leaves the login result here ("canStartGame", "any_uid"), the start scene and the stone shop
// the player's role data ("playerId", "playerName", "playerLevel", "serverId", "serverName",
// "playerYuanbo"). A key nobody wrote reads as the empty text (0 as an integer). Main thread only.

#include <map>
#include <string>

class KxParams {
 public:
  static KxParams* getInstance();
  KxParams() = default;
  virtual ~KxParams() = default;

  void setString(const std::string& key, const std::string& value);
  std::string getString(const std::string& key) const;
  void setInt(const std::string& key, int value);
  // The leading decimal digits of the stored text (with an optional sign), as atoi reads them, held
  // to the range of int; 0 when the key is absent.
  int getInt(const std::string& key) const;
  void deleteKey(const std::string& key);

 private:
  std::map<std::string, std::string> values_;
};
