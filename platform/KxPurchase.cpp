/*
 * Holds the data of one purchase and copies it, with the player's role data from KxParams, into
 * the SDK bridge's product record before asking it to pay. Start each purchase with initRequest,
 * since the single instance keeps the previous values. Result codes come in separately through
 * onResultCode, which picks a virtual hook.
 */
#include "platform/KxPurchase.h"

#include <algorithm>

#include "platform/KXBASE.h"
#include "platform/KxParams.h"
#include "platform/PluginChannel.h"

KxPurchase* KxPurchase::getInstance() {
  static KxPurchase* instance = new KxPurchase();
  return instance;
}

void KxPurchase::initRequest() {
  orderId_.clear();
  name_.clear();
  desc_.clear();
  productIdentifier_.clear();
  p1_.clear();
  p2_.clear();
  p3_.clear();
  spare_.clear();
  price_ = 0.0f;
  number_ = 0;
  pp1_ = pp2_ = pp3_ = 0;
  result_ = kReady;
  obj_ = nullptr;
}

void KxPurchase::addProductIdentifier(const std::string& v) {
  if (std::find(productIdentifiers_.begin(), productIdentifiers_.end(), v) == productIdentifiers_.end())
    productIdentifiers_.push_back(v);
}

void KxPurchase::sendRequest() {
  PluginChannel* channel = PluginChannel::getInstance();
  if (channel == nullptr) return;
  KxParams* params = KxParams::getInstance();
  // A reference, so the entries are written straight into the bridge's record; they must all be in
  // place before pay is called.
  std::map<std::string, std::string>& record = channel->productInfo();
  record["Product_Id"] = p1_;
  record["Product_Name"] = name_;
  record["Product_Price"] = KXBASE::floatToString(price_);
  record["Product_Count"] = "1";
  record["Role_Id"] = params->getString("playerId");
  record["Role_Name"] = params->getString("playerName");
  record["Role_Grade"] = params->getString("playerLevel");
  record["Server_Id"] = params->getString("serverId");
  record["Role_Balance"] = params->getString("playerYuanbo");
  // The order number travels in the extra field.
  record["EXT"] = orderId_;
  // Marked before pay, so the purchase already counts as pending when the payment starts.
  channel->setPurchasePending();
  channel->pay();
}

void KxPurchase::onResultCode(int code) {
  // Stored before the hook runs, so a hook can read it and tell the two success codes apart. An
  // unknown code is stored too but calls no hook.
  result_ = code;
  switch (code) {
    case kReady:
      onReady();
      break;
    case kWaiting:
      onWaiting();
      break;
    case kFailed:
      onFailed();
      break;
    case kSuccess:
    case kSuccessRestored:
      onSuccess();
      break;
    default:
      break;
  }
}
