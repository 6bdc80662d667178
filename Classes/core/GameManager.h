#pragma once
// The client's process-wide state. Made by the first getInstance() and kept for the whole process.
//
// So far it holds the one MessageCenter and makes the connection to the game server.

#include "engine/Ref.h"

class MessageCenter;

class GameManager {
 public:
  static GameManager* getInstance();

  // The first call makes the MessageCenter, which connects to the stored address ("ip", "duan").
  // Later calls reconnect when the connection is down (to the address of the first connection) and
  // start the 15-second tick again, whether or not the reconnection worked.
  void contentserver();

  MessageCenter* getMessageCenter() const { return m_messageCenter.get(); }

 private:
  GameManager() = default;
  stage::RefPtr<MessageCenter> m_messageCenter;
};
