#pragma once
// The one pending purchase. The stone shop fills it after the game server has issued an order
// (initRequest, setName, setPrice, setPp1, setObj, setOrderId) and calls sendRequest, which writes the
// SDK bridge's product record and starts the payment. Nothing here changes when the payment ends:
// the stones come from the game server. Main thread only.

#include <string>
#include <vector>

namespace stage {
class Node;
}

class KxPurchase {
 public:
  enum purchaseResult { kReady = -1, kWaiting = 0, kFailed = 1, kSuccess = 2, kSuccessRestored = 3 };

  static KxPurchase* getInstance();
  KxPurchase() = default;
  virtual ~KxPurchase() = default;

  // Empties the texts (not the product identifier list), zeroes the numbers, state ready, no node.
  void initRequest();
  // Writes the ten product-record entries ("Product_Id", "Product_Name", "Product_Price",
  // "Product_Count", "Role_Id", "Role_Name", "Role_Grade", "Server_Id", "Role_Balance", "EXT"), marks
  // the purchase pending and asks the SDK bridge to pay.
  void sendRequest();

  void setObj(stage::Node* node) { obj_ = node; }  // not retained
  stage::Node* getObj() const { return obj_; }
  void setOrderId(const std::string& v) { orderId_ = v; }
  const std::string& getOrderId() const { return orderId_; }
  void setName(const std::string& v) { name_ = v; }
  const std::string& getName() const { return name_; }
  void setDesc(const std::string& v) { desc_ = v; }
  const std::string& getDesc() const { return desc_; }
  void setPrice(float v) { price_ = v; }
  float getPrice() const { return price_; }
  void setNumber(int v) { number_ = v; }
  int getNumber() const { return number_; }
  void setProductIdentifier(const std::string& v) { productIdentifier_ = v; }
  const std::string& getProductIdentifier() const { return productIdentifier_; }
  // Appends unless an equal text is already listed.
  void addProductIdentifier(const std::string& v);
  const std::vector<std::string>& getProductIdentifiers() const { return productIdentifiers_; }
  void setP1(const std::string& v) { p1_ = v; }
  const std::string& getP1() const { return p1_; }
  void setP2(const std::string& v) { p2_ = v; }
  const std::string& getP2() const { return p2_; }
  void setP3(const std::string& v) { p3_ = v; }
  const std::string& getP3() const { return p3_; }
  void setPp1(int v) { pp1_ = v; }
  int getPp1() const { return pp1_; }
  void setPp2(int v) { pp2_ = v; }
  int getPp2() const { return pp2_; }
  void setPp3(int v) { pp3_ = v; }
  int getPp3() const { return pp3_; }

  int getPurchaseResult() const { return result_; }
  bool isReady() const { return result_ == kReady; }
  bool isWaiting() const { return result_ == kWaiting; }
  bool isFailed() const { return result_ == kFailed; }
  bool isSuccess() const { return result_ == kSuccess; }
  // Stores the code and calls its hook: 0 onWaiting, 1 onFailed, 2 and 3 onSuccess, -1 onReady.
  void onResultCode(int code);

 protected:
  virtual void onReady() {}
  virtual void onWaiting() {}
  virtual void onFailed() {}
  virtual void onSuccess() {}

 private:
  stage::Node* obj_ = nullptr;
  std::string orderId_;
  std::string name_;
  std::string desc_;
  float price_ = 0.0f;
  int number_ = 0;
  std::string productIdentifier_;
  std::vector<std::string> productIdentifiers_;
  std::string p1_, p2_, p3_;
  int pp1_ = 0, pp2_ = 0, pp3_ = 0;
  int result_ = kReady;
  std::string spare_;
};
