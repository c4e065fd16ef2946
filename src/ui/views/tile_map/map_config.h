#pragma once

#include <vector>

#include "engine/canvas/sprite.h"

namespace quorvel {

// `DIRECT` only numbers the tiles; nothing draws them.
enum class RENDER_MODE { DIRECT = 0, AUTOTILE = 1 };

// The pictures, sizes and colours of a tile map.
struct ui_mapcfg {
  static ui_mapcfg Campaign();
  // Tidier than the campaign's, with a faint grid, since here every cell counts.
  static ui_mapcfg Battle();

  Sprite autotile_tex, water;
  std::vector<Sprite> spr_trees, spr_hills, spr_ya, spr_mud, spr_grass;
  Sprite tmpl_city, tmpl_guan_h, tmpl_guan_v, tmpl_brigde_h, tmpl_bridge_v;
  Vec2 tmpl_hill, tmpl_ya;  // the size of a mountain and of a one-tile cliff, in map units

  Color m_hill_def = Color::Rgb(0xCDB68C), m_hill_green = Color::Rgb(0xA3B27C), m_hill_yellow = Color::Rgb(0xDDB46A);
  Color m_tree_def = Color::Rgb(0x6F9C5A), m_tree_yellow = Color::Rgb(0xDDB44E), m_tree_red = Color::Rgb(0xCC6A40),
        m_tree_pink = Color::Rgb(0xF2BCC0), m_tree_white = Color::Rgb(0xEEF6F6);
  Color m_ya_def = Color::Rgb(0xB9AE9E), m_ya_green = Color::Rgb(0x9CAE98), m_ya_yellow = Color::Rgb(0xCCB088),
        m_ya_white = Color::Rgb(0xF4F8FF);

  int tileset_tilesize = 32;
  RENDER_MODE render_mode = RENDER_MODE::AUTOTILE;

  float jitter = 1.f / 3;  // how far mountains and cliffs stray from their row, in tiles
  float spread = 1;        // how much larger than their tile trees and buildings are drawn
  bool climate = false;    // the north is drier and snowier than the south
  bool meanders = false;   // coasts and roads stray from the tiles
  bool grid_lines = false;
};

}  // namespace quorvel
