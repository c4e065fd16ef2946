#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/records/record_table.h"
#include "core/records/stored_fields.h"

namespace quorvel {

enum class ResType { NONE = 0, TEX = 1, AUDIO = 2, SCRIPT = 3, MODEL = 4, UI = 5, MAT = 6, BLOCKS = 7 };

// The heads of the data URIs in which resources are stored.
inline constexpr std::string_view script_head = "data:script/qel;base64,";
inline constexpr std::string_view pngbase_head = "data:image/png;base64,";
inline constexpr std::string_view facemaker_head = "data:facemaker/v1;base64,";
inline constexpr std::string_view mp3base_head = "data:audio/mp3;base64,";
inline constexpr std::string_view mpegbase_head = "data:audio/mpeg;base64,";

// A picture, sound or script of a story or of the global patch.
struct DataRes {
  int id = 0;
  std::string filename;
  ResType type = ResType::NONE;
  std::string data;  // a data URI
  QUORVEL_STORED_FIELDS(DataRes, STORED(id), STORED_OR_NULL(filename), STORED(type), STORED_OR_NULL(data));
};

// The resources downloaded for all stories.
struct DataPatch {
  int version = 0;
  RecordTable<DataRes> res;
  QUORVEL_STORED_FIELDS(DataPatch, STORED(version), STORED(res));
};

// The number in a reference such as "res:12" or "def:7"; nothing for a malformed one.
std::optional<int> GetResId(std::string_view reference);

}  // namespace quorvel
