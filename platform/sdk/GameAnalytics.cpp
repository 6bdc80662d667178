/*
 * The two setters leave nothing but a CallLog record, while the device id is read from the
 * framework's current profile and is not recorded.
 */
#include "platform/sdk/GameAnalytics.h"

#include "platform/sdk/Framework.h"

namespace sdk {

void GameAnalytics::setJavaVM(void* /*vm*/) {
  CallLog::instance().add(Call{"gameAnalytics", "setJavaVM", {}, {}});
}

std::string GameAnalytics::getDeviceId() {
  return Framework::instance().profile().deviceId;
}

void GameAnalytics::setAccount(const std::string& accountId, int accountType) {
  // The type is recorded as decimal text.
  CallLog::instance().add(Call{"gameAnalytics", "setAccount", {accountId, std::to_string(accountType)}, {}});
}

}  // namespace sdk
