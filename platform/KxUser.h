#pragma once
// The user record kept in the engine's key-value store. The client uses only the installation UUID
// (the user system's "QUUID:" header line): it is asked from the Java side once per installation and
// kept under "GAMEUSERUUID".
//
// Stored fields: account "GAMEUSERACCOUNT", UUID "GAMEUSERUUID", uid "GAMEUSERUID" (integer),
// binding "GAMEUSERBINDING" (boolean), P1 to P3 "GAMEUSERP1".."GAMEUSERP3". Their setters write the
// store and flush it at once. Pp1 to Pp3 and the password live in memory only: no password is ever
// written to the store. Main thread only.

#include <string>

class KxUser {
 public:
  static KxUser* getInstance();
  // Loads the stored fields; asks the Java side for the UUID when none is stored (an empty answer is
  // stored as empty, and asked again by the next process).
  KxUser();
  virtual ~KxUser() = default;

  const std::string& getUUID() const { return uuid_; }
  void setUUID(const std::string& v);
  const std::string& getAccount() const { return account_; }
  void setAccount(const std::string& v);
  int getUid() const { return uid_; }
  void setUid(int v);
  bool getBinding() const { return binding_; }
  void setBinding(bool v);
  const std::string& getP1() const { return p1_; }
  void setP1(const std::string& v);
  const std::string& getP2() const { return p2_; }
  void setP2(const std::string& v);
  const std::string& getP3() const { return p3_; }
  void setP3(const std::string& v);
  const std::string& getPp1() const { return pp1_; }
  void setPp1(const std::string& v) { pp1_ = v; }
  const std::string& getPp2() const { return pp2_; }
  void setPp2(const std::string& v) { pp2_ = v; }
  const std::string& getPp3() const { return pp3_; }
  void setPp3(const std::string& v) { pp3_ = v; }
  const std::string& getPassword() const { return password_; }
  void setPassword(const std::string& v) { password_ = v; }

 private:
  int uid_ = 0;
  std::string account_;
  std::string password_;
  bool binding_ = false;
  std::string uuid_;
  std::string p1_, p2_, p3_;
  std::string pp1_, pp2_, pp3_;
};
