#pragma once
// Typed reply handlers: a handler takes the parsed reply, not the frame.
//
//   observeReply(this, &Mession::missionCallBack);   // void missionCallBack(const GH::GetMission_res&)
//
// The observer is registered with the notification centre under the reply type's full name
// ("GH.GetMission_res"), taken from the type itself, with the handler's object as the observer's
// target: the centre's rules hold as for any observer (registration order, one registration per
// target and name, removal by target, an observer removed during a post is skipped). A delivered
// frame is parsed once, on its first observer, and every observer of that post reads the same
// message; a payload that does not parse whole still reaches the handlers with what was read.
//
// Code that builds a reply itself (the first-time course's script) calls the same handler with its
// message. Main thread only.

#include <string>

#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "net/SessionProtocol.h"

// The name under which replies of the type are posted: its full type name.
template <typename Reply>
const std::string& replyName() {
  static const std::string name = Reply::descriptor()->full_name();
  return name;
}

// Registers the target's handler for every delivered reply of its argument's type. The target must
// be an engine object that removes its observers before it goes (NotificationCenter's rule).
template <typename Reply, typename Target>
void observeReply(Target* target, void (Target::*handler)(const Reply&)) {
  stage::NotificationCenter::getInstance()->addObserver(
      target,
      [target, handler](stage::Ref* object) {
        if (const Reply* reply = deliveredReply<Reply>(object)) (target->*handler)(*reply);
      },
      replyName<Reply>());
}
