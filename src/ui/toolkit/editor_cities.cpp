#include "ui/toolkit/editor_cities.h"

#include "core/text/translate.h"

namespace quorvel {

std::string HeroEditorCity(int cityid) {
  constexpr const char* kNames[kEditorCityCount] = {
      "隨機", "襄平", "北平", "代縣", "晉陽", "南皮", "平原", "鄴",   "北海", "濮陽", "陳留", "洛陽",
      "弘農", "長安", "安定", "天水", "西涼", "下邳", "徐州", "許昌", "譙",   "汝南", "宛",   "新野",
      "襄陽", "上庸", "江夏", "江陵", "武陵", "長沙", "桂陽", "零陵", "壽春", "建業", "吳",   "會稽",
      "廬江", "豫章", "漢中", "下弁", "梓潼", "成都", "永安", "江州", "建寧", "雲南", "廬陵", "鄱陽"};
  return cityid >= 0 && cityid < kEditorCityCount ? LANG::phrase(kNames[cityid]) : "";
}

}  // namespace quorvel
