/*
 * Fixes the palette, measures and text styles at compile time and declares the builders of the
 * control skins. The styles are made from the colours, so the colours must stay above them. Skins
 * come from functions because their pictures are loaded at run time.
 */
#pragma once

#include "core/records/colors.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/input_field.h"

// Every colour, type size and skin of the interface. Screens take theirs from here.
namespace quorvel::theme {

inline constexpr Color kInk = Color::Rgb(0x1B1714);
inline constexpr Color kLacquer = Color::Rgb(0x33231C);
inline constexpr Color kBronze = Color::Rgb(0x8C6D3F);
inline constexpr Color kPaper = Color::Rgb(0xEFE3C6);
inline constexpr Color kFadedPaper = Color::Rgb(0xB9A785);
inline constexpr Color kGold = Color::Rgb(0xDEB957);
inline constexpr Color kCinnabar = Color::Rgb(0xB23A2A);
inline constexpr Color kJade = Color::Rgb(0x5FA07A);
// Made from kInk, so a change to the ink changes the veil too.
inline constexpr Color kVeil = kInk.Faded(0.45f);
inline constexpr Color kWarning = Color::Rgb(0xFF0000);
// SideColour picks among these four by two flags of the army's record: its side, and whether it is
// an ally there.
inline constexpr Color kAttacker = Color::Rgb(0xD8402E);
inline constexpr Color kDefender = Color::Rgb(0x3A78D8);
inline constexpr Color kAttackerAlly = Color::Rgb(0xF2932E);
inline constexpr Color kDefenderAlly = Color::Rgb(0x38BFC4);
// Stands in for the uniform of an army that has acted, and is mixed into its plate.
inline constexpr Color kActed = Color::Rgb(0x8E8A84);

inline constexpr float kGap = 4;
inline constexpr float kPadding = 8;
inline constexpr float kLine = 15;  // one line of body text
// One unit more than kLine, so a row holds a single line of body text with little to spare.
inline constexpr float kRowHeight = 16;
inline constexpr float kButtonHeight = 24;
inline constexpr float kTitleHeight = 24;
inline constexpr float kDialogWidth = 232;
// The speech box takes this width off the room for its text, so a wider portrait makes the lines
// there wrap sooner.
inline constexpr Vec2 kPortraitSize{64, 80};

// On lacquer.
inline constexpr TextStyle kBody{.size = 11, .color = kPaper, .halo = kPaper};
inline constexpr TextStyle kSpeech{.size = 12, .color = kPaper, .halo = kPaper};
inline constexpr TextStyle kSmall{.size = 9.5f, .color = kPaper, .halo = kPaper};
inline constexpr TextStyle kCell{.size = 10.5f, .color = kPaper, .halo = kPaper};
inline constexpr TextStyle kCaption{.size = 10, .color = kFadedPaper};
inline constexpr TextStyle kSmallCaption{.size = 8.5f, .color = kFadedPaper};
inline constexpr TextStyle kHeading{.size = 12, .color = kGold, .typeface = Typeface::Bold, .halo = kPaper};
inline constexpr TextStyle kTitle{.size = 14, .color = kGold, .typeface = Typeface::Serif, .halo = kPaper};
// On paper.
inline constexpr TextStyle kOnPaper{.size = 11, .color = kInk};
// Over maps and pictures.
inline constexpr TextStyle kOutlined{.size = 10, .color = kPaper, .outline = kInk, .halo = kPaper, .least_size = 7};
// Used for the soldier count on an army's picture, where the outline parts the white figures from
// the ranks behind them.
inline constexpr TextStyle kMapFigure{.size = 8.5f, .color = kWhite, .outline = kInk, .least_size = 7};
inline constexpr TextStyle kPopup{.size = 14, .color = kWhite, .typeface = Typeface::Bold, .outline = kInk};
inline constexpr TextStyle kBanner{.size = 22, .color = kGold, .typeface = Typeface::Serif, .outline = kInk};

// The style is taken by value, so the shared constant stays as it is and only the copy changes
// colour; size, typeface and the rest carry over.
constexpr TextStyle Coloured(TextStyle style, Color color) {
  style.color = color;
  return style;
}

// A record's colour, such as a faction's, made opaque.
constexpr Color ToColor(Color32 color) { return {color.r, color.g, color.b}; }

ButtonSkin PlainButton();
ButtonSkin MainButton();
ButtonSkin RowButton(bool selected);  // an entry of a list
ButtonSkin TabButton(bool selected);
ButtonSkin TableTab(bool selected);
ToggleSkin CheckBox();
// The scroll slider with a gold fill added, so changes to ScrollSlider reach it as well.
SliderSkin ValueSlider();
SliderSkin ScrollSlider();
DropdownSkin ChoiceBox();
InputFieldSkin Field();

}  // namespace quorvel::theme
