#pragma once

#include <string>
#include <string_view>

// Secrets such as a login code, kept in the desktop's secret service. Without one they are kept for this run only.
// Nothing here ever writes a secret to the log.
namespace quorvel::credentials {

// Gives each installation its own secrets, such as its data folder; set it before the first use.
void SetScope(std::string scope);
// Keeps secrets in memory only, as when no secret service runs, and forgets those kept so far.
void UseMemoryOnly();

// False when the secret is kept for this run only.
bool Store(std::string_view key, std::string_view secret);
// Empty when there is none.
std::string Load(std::string_view key);
void Erase(std::string_view key);

}  // namespace quorvel::credentials
