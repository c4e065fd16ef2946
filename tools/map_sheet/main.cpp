/*
 * Loads and decodes the packaged maps, hands the chosen one to a map view, sets the season and
 * saves a capture of the view as a PNG. An exception ends in one message on stderr and exit status
 * 1.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "core/store/game_tables.h"
#include "core/store/map_decoding.h"
#include "engine/base/numbers.h"
#include "engine/canvas/renderer.h"
#include "ui/views/tile_map/tile_map.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  try {
    constexpr float kBattleTileSize = 24;
    std::string file;
    int city = 0, season = 1;
    float scale = 2;

    CLI::App app("Draws a packaged map whole, as the game shows it.");
    app.add_option("file", file, "The PNG file to write")->required();
    app.add_option("--city", city, "This city's battlefield in place of the campaign map");
    app.add_option("--season", season, "0 is spring")->check(CLI::Range(0, 3));
    app.add_option("--scale", scale, "Pixels to the unit")->check(CLI::Range(0.25, 8.0));
    CLI11_PARSE(app, argc, argv);

    const auto maps = LoadDefaultMaps();
    DecodeMaps(*maps);
    // City 0, the default, means the campaign map; another number must have a battlefield of its
    // own, or the lookup gives null.
    const MapData* data = city == 0 ? &maps->l1map.value() : maps->l2maps.Find(city);
    if (!data) throw std::runtime_error("no such city");
    ui_map map(city == 0 ? ui_mapcfg::Campaign() : ui_mapcfg::Battle());
    if (city != 0) map.map_tilesize = kBattleTileSize;
    map.LoadMap(*data);
    map.SetSeason(season);
    // The picture's size follows from the view, so this comes after LoadMap: 500 units at scale 2
    // make 1000 pixels.
    return CaptureNode(map, ToInt(map.size.x * scale), ToInt(map.size.y * scale)).SavePng(file) ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
}
