/*
 * Hands scene changes and screen covers to the current stage, and writes byte counts for display.
 */
#include "core/services/misc.h"

#include "core/text/translate.h"
#include "engine/base/format.h"
#include "engine/base/numbers.h"

namespace quorvel {

void Misc::LoadScene(std::string scene_name, SceneTransStyle style) {
  Stage::Current().LoadScene(std::move(scene_name),
                             style == SceneTransStyle::FADE ? CoverStyle::Fade : CoverStyle::Blinds);
}

void Misc::ZTransEffect(std::function<void(CoverPhase)> report) {
  Stage::Current().Cover(CoverStyle::Blinds, std::move(report));
}

std::string Misc::GracefulSize(float value) {
  constexpr const char* SizeSuffixes[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  if (value < 0) return "-";
  size_t unit = 0;
  // The unit steps up at a rounded 1000 but divides by 1024, which avoids four-digit numbers: 1000
  // bytes read 1.0 KB, and 1500 read 1.5 KB. In the last unit the number just grows.
  for (; RoundToInt(value) >= 1000 && unit + 1 < std::size(SizeSuffixes); ++unit) value /= 1024;
  // The symbols are read alike in every language, the word is not.
  return Format("{0:n1} {1}", value, unit == 0 ? LANG::str("SIZE_BYTES") : SizeSuffixes[unit]);
}

}  // namespace quorvel
