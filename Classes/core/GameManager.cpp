#include "core/GameManager.h"

#include "net/ManagerHelper.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"

GameManager* GameManager::getInstance() {
  static GameManager* instance = new GameManager();
  return instance;
}

void GameManager::contentserver() {
  if (!m_messageCenter) {
    m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter());
    ManagerHelper::getInstance()->setMessageCenter(m_messageCenter.get());
    return;
  }
  SocketAgent* agent = SocketAgent::getInstance();
  if (agent->isConnected()) return;
  agent->Reconnect();
  ManagerHelper::getInstance()->startOrOffConnect(true);
}
