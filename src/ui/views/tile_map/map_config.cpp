/*
 * Prepares the settings for the campaign and battle maps. Both start from the same pictures and
 * the defaults in the header, and then change sizes and switches.
 */
#include "ui/views/tile_map/map_config.h"

namespace quorvel {
namespace {

ui_mapcfg PackagedPictures() {
  return {.autotile_tex = Sprite::Load("map/autotiles"),
          .water = Sprite::Load("map/water"),
          .spr_trees = Sprite::LoadFrames("map/tree"),
          .spr_hills = Sprite::LoadFrames("map/hill"),
          .spr_ya = Sprite::LoadFrames("map/cliff"),
          .spr_mud = Sprite::LoadFrames("map/marsh"),
          .spr_grass = Sprite::LoadFrames("map/grass"),
          .tmpl_city = Sprite::Load("map/city"),
          .tmpl_guan_h = Sprite::Load("map/pass_h"),
          .tmpl_guan_v = Sprite::Load("map/pass_v"),
          .tmpl_brigde_h = Sprite::Load("map/bridge_h"),
          .tmpl_bridge_v = Sprite::Load("map/bridge_v")};
}

}  // namespace

// `jitter` keeps its default of a third of a tile, so mountains stray more than in battle.
ui_mapcfg ui_mapcfg::Campaign() {
  ui_mapcfg config = PackagedPictures();
  config.tmpl_hill = {28, 24};
  config.tmpl_ya = {25, 27};
  config.spread = 1.3f;
  config.climate = true;
  config.meanders = true;
  return config;
}

// `climate` and `meanders` stay off, so coasts and roads follow the tiles that the grid lines
// show.
ui_mapcfg ui_mapcfg::Battle() {
  ui_mapcfg config = PackagedPictures();
  config.tmpl_hill = {32, 35};
  config.tmpl_ya = {31, 32};
  config.jitter = 0.1f;
  config.spread = 1.08f;
  config.grid_lines = true;
  return config;
}

}  // namespace quorvel
