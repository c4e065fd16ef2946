#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

struct DataHero;
struct FormatInfo;

// Null when no game is in play or it has no such officer.
const DataHero* FindHeroInPlay(int id);

// A framed portrait.
class ui_headimg : public Node {
 public:
  ui_headimg();

  // The default face for an id that is no officer of the game in play.
  void SetHeroId(int id);
  void SetFaceId(const std::string& reference);

  Image& Head;
};

// A formation's diagram: one copy of the sprite on every occupied cell of its bitmap.
class ui_formatimg : public Image {
 public:
  ui_formatimg();

  void Init(const FormatInfo* formation);
  // The marks' rectangles in the node's space; neighbours overlap.
  std::vector<Rect> Marks(Vec2 own_size) const;
  void Draw(Painter& painter, Vec2 own_size) override;

 private:
  std::vector<std::vector<int>> bitmap_;
};

// A coloured flag with a caption.
class ui_flag : public Node {
 public:
  ui_flag();

  void SetColor(Color color) { inner.color = color; }
  void SetText(std::string caption) { text.text = std::move(caption); }

  Image& inner;
  Text& text;
};

// The card of a treasure of the game in play.
class ui_item : public Row {
 public:
  ui_item();

  void Show(int item_id, float seconds);
  void Close();

 private:
  Image& m_item_bg;
  Image& m_item_img;
  Column& words_;
  Text& m_name;
  Text& m_owner;
  Text& m_addon;
};

}  // namespace quorvel
