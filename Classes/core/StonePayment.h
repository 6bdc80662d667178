#pragma once
// The stone shop's way to the platform payment, which the screens cannot reach themselves: the
// player's role entries that travel with a payment, and the payment of a granted order.

#include <string>

namespace stage {
class Node;
}

namespace StonePayment {

// The role entries of KxParams that a payment carries: "playerId" (the user id), "playerName",
// "playerLevel", "serverId" ("1") and "playerYuanbo" (the stones).
void setRoleEntries(int uid, const std::string& name, int level, int stones);

// A new purchase for a granted order: KxPurchase is emptied, then takes the offer's name and price
// (as the offer table gives it), the extra value, the node that asked and the order id, and is sent
// (the SDK bridge's product record is filled and the payment starts). The result of the payment
// changes nothing here.
void payOrder(const std::string& name, float price, int pp1, stage::Node* requester,
              const std::string& orderId);

}  // namespace StonePayment
