#pragma once

#include <optional>
#include <string_view>

#include "core/records/server_records.h"

namespace quorvel {

// The web server's envelope. Nothing for a text that is none, which includes one without "rc".
std::optional<KARVWWWResponse> ReadServerReply(std::string_view body);

}  // namespace quorvel
