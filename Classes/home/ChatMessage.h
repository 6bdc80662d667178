#pragma once
// One chat message between its arrival and its bubble: the time text, the text and the sender's id.

#include <string>

#include "engine/Ref.h"

class ChatMessage : public stage::Ref {
 public:
  static ChatMessage* create(int senderId, const std::string& timeText, const std::string& messageText) {
    auto* message = stage::autoreleased(new ChatMessage());
    message->senderId = senderId;
    message->timeText = timeText;
    message->messageText = messageText;
    return message;
  }

  std::string timeText;
  std::string messageText;
  int senderId = -1;

 private:
  ChatMessage() = default;
};
