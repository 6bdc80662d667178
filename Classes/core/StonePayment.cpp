/*
 * Both functions only pass their arguments on to a platform singleton: the role entries go to
 * KxParams as strings, the order to KxPurchase. Nothing is kept here or returned to the caller.
 */
#include "core/StonePayment.h"

#include "platform/KxParams.h"
#include "platform/KxPurchase.h"

namespace StonePayment {

void setRoleEntries(int uid, const std::string& name, int level, int stones) {
  KxParams* params = KxParams::getInstance();
  params->setString("playerId", std::to_string(uid));
  params->setString("playerName", name);
  params->setString("playerLevel", std::to_string(level));
  params->setString("serverId", "1");
  params->setString("playerYuanbo", std::to_string(stones));
}

void payOrder(const std::string& name, float price, int pp1, stage::Node* requester,
              const std::string& orderId) {
  KxPurchase* purchase = KxPurchase::getInstance();
  // Must come before the setters: it empties the purchase, so a later call would wipe the fields
  // of this order.
  purchase->initRequest();
  purchase->setName(name);
  purchase->setPrice(price);
  purchase->setPp1(pp1);
  purchase->setObj(requester);
  purchase->setOrderId(orderId);
  purchase->sendRequest();
}

}  // namespace StonePayment
