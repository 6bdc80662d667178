#pragma once
// The client in-process for the targets that drive the start scene: the shipped tables loaded once,
// the key-value store in the scratch folder, and for each input a fresh start scene on stage whose
// message centre sends over a socket agent of the harness's own that never connects (requests are
// dropped; what the agent receives comes from the input). Main thread only.

#include "core/GameLogo.h"
#include "engine/Ref.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"

namespace ghfuzz {

struct StartScene {
  stage::RefPtr<SocketAgent> agent;
  stage::RefPtr<MessageCenter> centre;
  GameLogo* logo = nullptr;  // on stage, held by the running scene
};

// The client's state as a new process has it (the tables stay): no scene, no message centre, no
// login entries, no HTTP requests, empty card lists. The first call also sets the process up:
// resources, the store's file, the tables, the user system's settings (a closed local port and a
// dummy secret).
void resetClient();
// A new start scene on stage, the game state's message centre over a new agent.
StartScene startScene();

}  // namespace ghfuzz
