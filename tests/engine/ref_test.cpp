/*
 * Checks how long counted objects live, under the autorelease pool and under RefPtr, and what a
 * captured log keeps. The probe counts its destructions in an integer of the test, so the moment
 * of death can be seen from outside.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Ref.h"

namespace {

struct Probe : stage::Ref {
  explicit Probe(int* deaths) : deaths_(deaths) {}
  ~Probe() override { ++*deaths_; }
  int* deaths_;
};

}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilTheDrain) {
  int deaths = 0;
  auto* p = stage::makeAutoreleased<Probe>(&deaths);
  {
    stage::RefPtr<Probe> held(p);
    // One reference is the pool's and one is held's. When held goes, the pool's keeps the object
    // until the drain.
    EXPECT_EQ(p->referenceCount(), 2u);
  }
  EXPECT_EQ(deaths, 0);
  stage::AutoreleasePool::current().drain();
  EXPECT_EQ(deaths, 1);
}

TEST(Ref, RetainedObjectOutlivesTheDrainAndAdoptTakesTheFirstReference) {
  int deaths = 0;
  stage::RefPtr<Probe> kept(stage::makeAutoreleased<Probe>(&deaths));
  stage::AutoreleasePool::current().drain();
  EXPECT_EQ(deaths, 0);
  kept = nullptr;
  EXPECT_EQ(deaths, 1);

  auto fresh = stage::RefPtr<Probe>::adopt(new Probe(&deaths));
  EXPECT_EQ(fresh->referenceCount(), 1u);
  stage::RefPtr<Probe> copy = fresh;
  // The copy has a reference of its own, so giving up the first one destroys nothing yet.
  fresh.reset();
  EXPECT_EQ(deaths, 1);
  copy.reset();
  EXPECT_EQ(deaths, 2);
}

TEST(Log, CaptureKeepsLinesAndTheAssertionForm) {
  stage::LogCapture capture;
  stage::log("send  %s request", "GH.Heartbeat_req");
  STAGE_ASSERT_LOG(false, "member type");
  EXPECT_TRUE(capture.contains("send  GH.Heartbeat_req request"));
  // One line comes from the log call and two from the assertion: its message, then the place.
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[1], "Assert failed: member type");
  EXPECT_NE(capture.lines()[2].find("ref_test.cpp function:"), std::string::npos);
  EXPECT_NE(capture.lines()[2].find(" line:"), std::string::npos);
}
