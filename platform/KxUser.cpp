/*
 * Mirrors the stored user fields in memory: the constructor reads them once, getters answer from
 * memory, and each setter in this file updates the member and then the store. The single instance
 * is created on first use, which may also call into Java for the UUID.
 */
#include "platform/KxUser.h"

#include "engine/UserDefault.h"
#include "platform/KxJniHelper.h"

namespace {

// Values saved by earlier runs are found under these keys, so renaming one loses its saved value.
const char* const kAccount = "GAMEUSERACCOUNT";
const char* const kUuid = "GAMEUSERUUID";
const char* const kUid = "GAMEUSERUID";
const char* const kBinding = "GAMEUSERBINDING";
const char* const kP1 = "GAMEUSERP1";
const char* const kP2 = "GAMEUSERP2";
const char* const kP3 = "GAMEUSERP3";

// Flushes on every write, so a value set just before the process ends is not left unsaved.
void storeText(const char* key, const std::string& value) {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setStringForKey(key, value);
  store->flush();
}

}  // namespace

KxUser* KxUser::getInstance() {
  static KxUser* instance = new KxUser();
  return instance;
}

KxUser::KxUser() {
  stage::UserDefault* store = stage::UserDefault::getInstance();
  account_ = store->getStringForKey(kAccount, "");
  uuid_ = store->getStringForKey(kUuid, "");
  p1_ = store->getStringForKey(kP1, "");
  p2_ = store->getStringForKey(kP2, "");
  p3_ = store->getStringForKey(kP3, "");
  uid_ = store->getIntegerForKey(kUid, 0);
  binding_ = store->getBoolForKey(kBinding, false);
  // Goes through setUUID rather than a plain assignment so that the answer is also stored, and
  // later launches find it without asking Java.
  if (uuid_.empty()) setUUID(KxJniHelper::getNativeUuid());
}

void KxUser::setUUID(const std::string& v) {
  uuid_ = v;
  storeText(kUuid, v);
}

void KxUser::setAccount(const std::string& v) {
  account_ = v;
  storeText(kAccount, v);
}

void KxUser::setUid(int v) {
  uid_ = v;
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setIntegerForKey(kUid, v);
  store->flush();
}

void KxUser::setBinding(bool v) {
  binding_ = v;
  stage::UserDefault* store = stage::UserDefault::getInstance();
  store->setBoolForKey(kBinding, v);
  store->flush();
}

void KxUser::setP1(const std::string& v) {
  p1_ = v;
  storeText(kP1, v);
}

void KxUser::setP2(const std::string& v) {
  p2_ = v;
  storeText(kP2, v);
}

void KxUser::setP3(const std::string& v) {
  p3_ = v;
  storeText(kP3, v);
}
