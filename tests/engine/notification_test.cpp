/*
 * Checks what a post delivers when a callback removes one observer and adds another, and how
 * repeated or absent registrations are treated. The listeners write their names into one shared
 * list, so its order and length show who was called. All of them register with the same
 * process-wide centre, so a listener left behind would reach into the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NotificationCenter.h"

namespace {

std::vector<std::string> calls;

struct Listener : stage::Ref {
  explicit Listener(std::string n) : name(std::move(n)) {}
  // The listeners live on the test's stack while the centre lives on, so a listener must leave it
  // before its memory goes.
  ~Listener() override { stage::NotificationCenter::getInstance()->removeAllObservers(this); }
  void onPing(stage::Ref*) {
    calls.push_back(name);
    if (victim != nullptr) stage::NotificationCenter::getInstance()->removeObserver(victim, "ping");
    if (late != nullptr) late->listen();
  }
  void listen() {
    stage::NotificationCenter::getInstance()->addObserver(this, STAGE_SEL_NOTIFY(Listener::onPing), "ping");
  }
  std::string name;
  Listener* victim = nullptr;
  Listener* late = nullptr;
};

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
};

}  // namespace

TEST_F(Notifications, PostReachesTheObserversOfItsStartInOrderSkippingRemovedOnes) {
  Listener a("a"), b("b"), c("c"), d("d");
  a.listen();
  b.listen();
  c.listen();
  b.victim = &c;  // b removes c during the post
  b.late = &d;    // and adds d, which waits for the next post
  stage::NotificationCenter::getInstance()->postNotification("ping");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  b.late = nullptr;
  stage::NotificationCenter::getInstance()->postNotification("ping");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(Notifications, SameTargetAndNameTwiceKeepsOneAndOtherNamesAreApart) {
  Listener a("a");
  a.listen();
  a.listen();
  auto* centre = stage::NotificationCenter::getInstance();
  EXPECT_EQ(centre->observerCount("ping"), 1);
  centre->postNotification("pong");
  EXPECT_TRUE(calls.empty());
  centre->postNotification("ping");
  EXPECT_EQ(calls.size(), 1u);
  centre->removeObserver(&a, "not-there");  // harmless
  EXPECT_EQ(centre->removeAllObservers(&a), 1);
  centre->postNotification("ping");
  // Still 1: the count is the earlier call, and this post added nothing.
  EXPECT_EQ(calls.size(), 1u);
}
