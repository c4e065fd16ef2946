/*
 * Times three actions on a long list: opening it, tapping a column header and moving its scroll
 * bar. Measure builds one table per call, outside the timed loop, so the list's state carries over
 * from one iteration to the next.
 */
#include <benchmark/benchmark.h>

#include "core/store/datacenter.h"
#include "drivers/game/game_driver.h"
#include "engine/canvas/renderer.h"
#include "ui/toolkit/table_view.h"
#include "ui/toolkit/tables.h"

// A table of 500 officers. Each figure includes drawing the frame in software; the target is 33 ms.
namespace quorvel {
namespace {

struct OfficerTable {
  OfficerTable() {
    game.StartBareStory(2);
    const std::vector<DataHero*> all = CurrentStory().GetHeroByFilter();
    // Goes through the story's heroes again and again until there are 500 rows: with 200 heroes,
    // row 200 is the first one again. The story must have at least one, as the index is taken
    // modulo their number.
    for (std::size_t i = 0; i < 500; ++i) officers.push_back(all[i % all.size()]);
    view = &game.stage().Canvas().Add<ui_listv3>("list");
    Open();
  }
  void Open() { view->Show(Listv3Helper::FromHerolist(officers), 1, 1); }
  void Draw() { screen.Render(Painter::Paint(game.stage())); }

  GameDriver game;
  OffscreenRenderer screen{512, 910};
  std::vector<DataHero*> officers;
  ui_listv3* view;
};

void Measure(benchmark::State& state, void (*act)(OfficerTable&)) {
  OfficerTable table;
  for (auto _ : state) {
    act(table);
    table.Draw();
  }
}

BENCHMARK_CAPTURE(Measure, TableOpens, [](OfficerTable& table) {
  table.Open();
  table.game.Frames();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, TableSorts, [](OfficerTable& table) {
  table.game.Tap("header_1");
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, TableScrolls, [](OfficerTable& table) {
  // Moves on by 7 rows and wraps within 0 to 479: from row 476 the next value is 3.
  table.view->m_slider_v->SetValue(static_cast<float>((table.view->m_row_idx + 7) % 480));
})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
