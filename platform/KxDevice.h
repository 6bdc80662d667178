#pragma once
// Facts about the device and the build that the user system's header lines carry: the system
// version ("QSHV:"), the application's version name ("QBUV:") and the distribution channel
// ("QCHL:"). The versions are asked from the Java side once, when the record is made; the launch
// sets the channel. Main thread only.

#include <string>

class KxDevice {
 public:
  static KxDevice* getInstance();
  KxDevice();
  virtual ~KxDevice() = default;

  const std::string& getSystemVersion() const { return systemVersion_; }
  const std::string& getBundleVersion() const { return bundleVersion_; }

  void setChannel(const std::string& v) { channel_ = v; }
  const std::string& getChannel() const { return channel_; }
  void setDeviceToken(const std::string& v) { deviceToken_ = v; }
  const std::string& getDeviceToken() const { return deviceToken_; }
  void setResourceVersion(int v) { resourceVersion_ = v; }
  int getResourceVersion() const { return resourceVersion_; }
  void setGame(const std::string& v) { game_ = v; }
  const std::string& getGame() const { return game_; }
  void setP1(const std::string& v) { p_[0] = v; }
  const std::string& getP1() const { return p_[0]; }
  void setP2(const std::string& v) { p_[1] = v; }
  const std::string& getP2() const { return p_[1]; }
  void setP3(const std::string& v) { p_[2] = v; }
  const std::string& getP3() const { return p_[2]; }
  void setP4(const std::string& v) { p_[3] = v; }
  const std::string& getP4() const { return p_[3]; }
  void setP5(const std::string& v) { p_[4] = v; }
  const std::string& getP5() const { return p_[4]; }
  void setP6(const std::string& v) { p_[5] = v; }
  const std::string& getP6() const { return p_[5]; }

 private:
  std::string deviceToken_;
  std::string systemVersion_;
  std::string bundleVersion_;
  int resourceVersion_ = 0;
  std::string channel_;
  std::string game_;
  std::string p_[6];
};
