// The shared card bag with 1,000 cards and the player frame on stage, flung up and down: the cost of
// one headless frame (a Director step: the grid's inertia and re-layout, the stacked moves of the
// layer and the scroll indicator, the frame's update) against the 16.7 ms a frame may take at 60
// frames a second. Only the steps are timed; the touches that start each fling come between frames.
//
// Each run reports the mean frame and the slowest frame as shares of 16.7 ms (the target is at most
// 2 %); run it with --benchmark_repetitions=5 and read the medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreens.h"
#include "cards/BagDetailView.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"

namespace {

constexpr double kFrameBudgetNs = 1e9 / 60;
constexpr int kCards = 1000;

class BagScene {
 public:
  BagScene() {
    stage::Director* director = stage::Director::getInstance();
    GameManager* gm = GameManager::getInstance();

    std::vector<int> templates;
    for (int id : gm->m_cardTemplateTable.keys()) templates.push_back(id);
    for (int i = 0; i < kCards; ++i) {
      auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
      cell->cardId = templates[static_cast<size_t>(i) % templates.size()];
      cell->bagIndex = cell->cardIndex = 1000 + i;
      cell->level = 1 + i % 30;
      stage::RefPtr<GameCard> card = ClassFactory::produceCard(cell.get());
      gm->cardsAdd(card.get());
    }
    gm->m_viewType = 0;
    SceneFactory::make<GotoBagDetailView>()->runGotoBagDetailView();
    director->step(1.0f / 60);
    grid_ = dynamic_cast<BagDetailView*>(gm->getCardBagView())->getGrid();
  }

  // Starts a fling (a drag of three moves) when the last one has come to rest, upwards until the
  // grid is half way down its length, then downwards back to the top.
  void flingIfResting() {
    if (grid_->isGliding()) return;
    ++flings_;
    const float offset = grid_->track().offset();
    if (offset > grid_->track().scrollLimit() / 2) up_ = false;
    if (offset < 1000) up_ = true;
    const float step = up_ ? 60.0f : -60.0f;
    const float start = up_ ? 200.0f : 640.0f;
    stage::TouchDispatcher* touches = stage::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(stage::Point(300, start));
    for (int i = 1; i <= 3; ++i) touches->touchMoved(stage::Point(300, start + step * static_cast<float>(i)));
    touches->touchEnded(stage::Point(300, start + step * 3));
  }

  ShowCardLayer* grid() const { return grid_; }
  int flings() const { return flings_; }

 private:
  benchsupport::ScreenStage stage_;
  ShowCardLayer* grid_ = nullptr;
  bool up_ = true;
  int flings_ = 0;
};

void BM_BagFlingFrame(benchmark::State& state) {
  stage::LogCapture quiet;
  BagScene scene;
  stage::Director* director = stage::Director::getInstance();
  double total = 0;
  double slowest = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    scene.flingIfResting();
    const auto begin = std::chrono::steady_clock::now();
    director->step(1.0f / 60);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(ns / 1e9);
    total += ns;
    slowest = std::max(slowest, ns);
    ++frames;
  }
  const double mean = frames > 0 ? total / static_cast<double>(frames) : 0;
  state.counters["mean_pct_of_16.7ms"] = mean / kFrameBudgetNs * 100;
  state.counters["slowest_pct_of_16.7ms"] = slowest / kFrameBudgetNs * 100;
  state.counters["attached_cells"] = static_cast<double>(scene.grid()->getChildren().size());
  state.counters["flings"] = scene.flings();
  state.counters["offset_at_end"] = scene.grid()->track().offset();
}
BENCHMARK(BM_BagFlingFrame)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
