/*
 * Builds node trees on a real stage and checks where they lie, how they react to input and what
 * they draw. The driver plays taps, drags and typing and advances frames, while layout is read
 * straight from the nodes. Coordinates start at the bottom left, with y growing upwards. Text,
 * sprites and draw lists are also tested by themselves, without input.
 */
#include <gtest/gtest.h>

#include <thread>

#include "drivers/stage/stage_driver.h"
#include "engine/base/engine_log.h"
#include "engine/base/utf8.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/renderer.h"
#include "engine/canvas/scroll_view.h"

namespace quorvel {
namespace {

constexpr Color kRed{255, 0, 0}, kBlue{0, 0, 255};

class Canvas : public testing::Test {
 protected:
  Stage stage;
  // The driver and `canvas` both refer to `stage`, so it has to be declared first.
  StageDriver game{stage};
  Node& canvas = stage.Canvas();
};

TEST_F(Canvas, AnchorsAndBoxesPlaceTheirChildren) {
  auto& column = canvas.Add<Column>("column", 2, 5);
  column.Place(kBottomLeft, {10, 20}, {110, 100});
  Node& title = column.Add("title").Extent(20);
  column.Add("hidden").SetActive(false);
  auto& row = column.Add<Row>("row");
  Node& narrow = row.Add("narrow").Extent(10, 8);
  row.Add("one");
  Node& wide = row.Add("two").Flex(2);

  // The column reaches from y 20 to 120. Its padding of 5 leaves 25 to 115, so a title 20 high
  // starts at 95.
  EXPECT_EQ(title.CanvasRect(), (Rect{15, 95, 100, 20}));
  EXPECT_EQ(narrow.CanvasRect(), (Rect{15, 55, 10, 8}));
  // The hidden child takes neither room nor a gap, so the row is 68 high. Of its width of 100 the
  // narrow child takes 10, and the other two share 90 as 1 to 2, which gives 30 and 60.
  EXPECT_EQ(wide.CanvasRect(), (Rect{55, 25, 60, 68}));
  EXPECT_EQ(canvas.Add("bar").DockTop(30, {4, 6}).CanvasRect(), (Rect{4, 419, 248, 30}));
}

TEST_F(Canvas, TheTopmostHitWinsAndADragCancelsTheClick) {
  std::string taps;
  auto& list = canvas.Add<ScrollView>("list");
  list.Place(kBottomLeft, {}, {100, 100});
  for (const char* name : {"a", "b", "c", "d"}) {
    list.content.Add<Button>(name, ButtonSkin{}, name, [&taps, name] { taps += name; }).Extent(50);
  }
  // The glass is drawn over the list but lets taps through; only the shield, with `blocks_input`,
  // stops those at its left edge.
  canvas.Add<Image>("glass", kBlue).Fill();
  canvas.Add("shield").Place(kBottomLeft, {}, {20, 100}).blocks_input = true;

  // The first tap lands on the shield, the second on "a". The drag begins on "b" and scrolls by 30
  // without tapping it.
  game.TapAt({10, 75}).TapAt({50, 75}).Drag({50, 10}, {50, 40});
  EXPECT_EQ(taps, "a");
  EXPECT_EQ(list.Offset(), 30);
  game.TapAt({50, 110}).Wheel({50, 50}, -9);
  // Four buttons of 50 in a view of 100 leave 100 to scroll, and the wheel stops there.
  EXPECT_EQ(list.Offset(), 100);
  game.Get("d").interactable = false;
  // "d" is now under the point but disabled. "b" has scrolled out of view, yet a tap by name still
  // reaches it.
  game.TapAt({50, 25}).Tap("b");
  EXPECT_EQ(taps, "ab");
}

TEST_F(Canvas, WithinItsSlopAWanderingPressTapsWhatItPressedAndScrollsNothing) {
  std::string taps;
  auto& list = canvas.Add<ScrollView>("list");
  list.Place(kBottomLeft, {}, {100, 100});
  list.tap_slop = 10;
  for (const char* name : {"a", "b", "c", "d"}) {
    list.content.Add<Button>(name, ButtonSkin{}, name, [&taps, name] { taps += name; }).Extent(50);
  }
  // The press wanders 8, less than the slop of 10, so it counts as a tap on "a", where it began.
  game.Drag({50, 52}, {50, 44});  // from the foot of "a" into "b"
  EXPECT_EQ(std::pair(taps, list.Offset()), std::pair(std::string("a"), 0.f));
  // Once past the slop the list scrolls by the whole 30, not by the 20 that exceed it.
  game.Drag({50, 10}, {50, 40});
  EXPECT_EQ(std::pair(taps, list.Offset()), std::pair(std::string("a"), 30.f));
}

TEST_F(Canvas, ControlsReportTheirChanges) {
  auto& column = canvas.Add<Column>("form");
  column.Fill();
  auto& toggle = column.Add<Toggle>("toggle", ToggleSkin{}, "tips");
  auto& slider = column.Add<Slider>("slider", SliderSkin{});
  auto& choice = column.Add<Dropdown>("choice", DropdownSkin{}, std::vector<std::string>{"buy", "sell"});
  slider.SetRange(0, 10);
  slider.whole_numbers = true;
  std::vector<float> reported;
  slider.on_changed = choice.on_changed = [&](auto value) { reported.push_back(value); };

  game.Tap("toggle").Tap("slider").Tap("choice").Tap("option_1");
  // Narrowing the range pulls the slider from 5 to 3, and this change is reported too.
  slider.SetRange(0, 3);
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(reported, (std::vector<float>{5, 1, 3}));
  EXPECT_EQ(game.TextOf("choice"), "sell");
  EXPECT_FALSE(game.Shown("option_1"));
}

TEST_F(Canvas, InputFieldsFilterByKind) {
  using enum InputField::Kind;
  const struct {
    InputField::Kind kind;
    const char *typed, *value, *shown;
  } cases[] = {{Line, "趙雲\n<b>", "趙雲<b>", "趙雲<b>"},
               {Lines, "a\nb", "a\nb", "a\nb"},
               {Password, "密碼1", "密碼1", "***"},
               {Integer, "-1x-2.5", "-125", "-125"},
               {Line, "1234567", "123456", "123456"}};
  // Typing replaces "old". A single line drops the line break, a password shows one star per
  // character, and an integer keeps a minus only at the front. Tags appear as typed, since a field
  // does not read them as markup.
  for (const auto& [kind, typed, value, shown] : cases) {
    auto& field = canvas.Add<InputField>("field", InputFieldSkin{}, kind);
    field.character_limit = 6;
    field.SetValue("old");
    game.Type("field", typed);
    EXPECT_EQ(field.Value(), value);
    EXPECT_EQ(game.TextOf("field"), shown);
    EXPECT_FALSE(stage.input().BackReleased());
  }
}

// Returns the laid out text with a bar after each line. A line's bounds index the layout's
// characters, not bytes.
std::string Lines(std::string_view text, float width) {
  const TextLayout layout = LayOutText(ParseRichText(text), Typeface::Regular, 10, 1, width);
  std::string lines;
  for (const auto& line : layout.lines) {
    for (std::size_t i = line.begin; i < line.end; ++i) AppendUtf8(lines, layout.characters[i].style.code);
    lines += '|';
  }
  return lines;
}

TEST(TextLayout, WrapsLatinAtSpacesAndHanAnywhereAndShowsBadTags) {
  // The space at the break stays on the first line without counting towards its width.
  EXPECT_EQ(Lines("red cliff fleet", 42), "red cliff |fleet|");
  // Four characters of size 10 would fit, but the comma may not begin a line, so 勢 moves down with
  // it.
  EXPECT_EQ(Lines("天下大勢，分久必合", 40), "天下大|勢，分久|必合|");
  EXPECT_EQ(Lines("<size=20>天下</size><color=#ff0000>大</color>", 40), "天下|大|");
  // A bad colour, an unclosed tag and a zero size are shown as plain text.
  EXPECT_EQ(Lines("<color=#zz>a</color><b>b<size=0>", 999), "<color=#zz>a</color><b>b<size=0>|");
}

TEST_F(Canvas, TextShrinksThenOverflowsOrIsCutAndMissingGlyphsAreLogged) {
  auto& text = canvas.Add<Text>("text", "天下大勢分久必合");
  text.size = {66, 12};
  EXPECT_FALSE(text.Overflows());
  // Eight characters get 8.25 each at a width of 66 but only 7.5 at 60, which is below what the
  // text may shrink to.
  text.size.x = 60;
  EXPECT_EQ(game.LayoutFaults().size(), 1u);
  text.ellipsis = true;
  EXPECT_FALSE(text.Overflows());

  auto& word = canvas.Add<Text>("word", "Arrowhead");
  word.size = {30, 24};
  EXPECT_TRUE(word.BreaksAWord());
  // The first text is now cut with an ellipsis, so only the broken word remains as a fault.
  EXPECT_EQ(game.LayoutFaults(), std::vector<std::string>{"text breaks a word word: Arrowhead"});
  word.style.least_size = 5;
  EXPECT_FALSE(word.BreaksAWord()) << "it shrinks to one line first";

  const LogCapture log;
  text.text = "한글かな○\u0627\u0E01";
  text.PreferredWidth();
  EXPECT_EQ(log.warnings, std::vector<std::string>{"missing glyph U+0E01"});
}

TEST_F(Canvas, HanCharactersAreFoundOutsideTheNamesOfRecords) {
  const std::set<std::string> names{"雲中鶴", "Guan Yu", "中"};
  const struct {
    std::string text;
    bool found;
  } cases[] = {{"Choose", false},
               {"請選擇", true},
               {"<color=#DEB957FF>雲中鶴</color> joins you", false},
               {"Delete 雲中鶴?", false},
               {"確定要刪除雲中鶴嗎?", true},
               {" 雲", false},  // a lord's first letter on his banner
               {"雲中", false},
               {"雲 鶴", true},
               {"かな한글、", false}};
  auto& text = canvas.Add<Text>("text");
  text.size = {200, 12};
  // The beginning of a name passes, as in "雲中", but 鶴 after a space is only the end of one and is
  // reported. Kana, Hangul and punctuation are not Han.
  for (const auto& [words, found] : cases) {
    text.text = words;
    EXPECT_EQ(game.HanOutside(names).size(), found ? 1u : 0u) << words;
  }
}

TEST_F(Canvas, PicturesAreSlicedTintedFilledAndClipped) {
  const Sprite framed =
      Sprite::FromSvg(R"(<svg width="6" height="6" data-slice="2 2 2 2"><rect width="6" height="6" fill="#f00"/>)"
                      R"(<rect x="2" y="2" width="2" height="2" fill="#fff"/></svg>)");
  Node& holder = canvas.Add("holder").Place(kBottomLeft, {}, {40, 10});
  auto& image = holder.Add<Image>("image", framed, Color{255, 0, 255});
  image.Fill();
  image.fill_amount = 0.5f;

  // The holder of 40 by 10 is drawn at twice its size, so the border of 2 covers 4 pixels: x 3 is
  // red in the frame, x 5 lies in the white middle and takes the tint. Half filled, the image ends
  // at pixel 40.
  const Bitmap picture = CaptureNode(holder, 80, 20);
  EXPECT_EQ(picture.At(3, 10), kRed);
  EXPECT_EQ(picture.At(5, 10), (Color{255, 0, 255}));
  EXPECT_EQ(picture.At(41, 10).a, 0);
  EXPECT_FALSE(Sprite::FromPng("\x89PNG but not really a picture at all"));
}

TEST_F(Canvas, APictureRasteredAheadIsThePictureRasteredAtOnce) {
  const std::string svg =
      R"(<svg width="30" height="20"><circle cx="12" cy="9" r="8" fill="#3a7" opacity=".6"/></svg>)";
  const Sprite ahead = Sprite::FromSvg(svg);
  ahead.RasterAhead({90, 60});
  // Asking again for the same size must do no harm.
  ahead.RasterAhead({90, 60});
  while (!ahead.Rastered({90, 60})) std::this_thread::yield();
  EXPECT_TRUE(ahead.Raster({90, 60, Color{255, 0, 0}})->pixels() ==
              Sprite::FromSvg(svg).Raster({90, 60, Color{255, 0, 0}})->pixels());
  // Rasters are kept for an exact size, so one pixel more is a different picture.
  EXPECT_FALSE(ahead.Rastered({91, 60}));
}

TEST_F(Canvas, OnlyAChangeMakesADifferentFrame) {
  auto& text = canvas.Add<Text>("text", "洛陽");
  text.size = {60, 20};
  canvas.Add<Image>("dot", Sprite(Bitmap(4, 4, kRed))).rotation = 30;
  const DrawList first = Painter::Paint(stage);
  // Passing frames alone must leave the draw list equal.
  game.Frames(5);
  EXPECT_TRUE(Painter::Paint(stage) == first);
  text.text = "長安";
  EXPECT_FALSE(Painter::Paint(stage) == first);
}

}  // namespace
}  // namespace quorvel
