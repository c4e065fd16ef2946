/*
 * Keeps secrets through libsecret, with a map in memory for those the service did not take. Store
 * fills the map first and empties that entry once the service has accepted the secret; Load asks
 * the map before the service. All functions share one state, which also holds the scope sent with
 * each request to the service.
 */
#include "engine/platform/credentials.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/base/engine_log.h"

namespace quorvel::credentials {
namespace {

const SecretSchema* Schema() {
  // Entries are found by these attribute names, which the calls below repeat as name and value
  // pairs ended by a null. The entry with the null name ends the list. Renaming the schema or an
  // attribute would hide the secrets already stored.
  static const SecretSchema schema = {"org.quorvel.Credential",
                                      SECRET_SCHEMA_NONE,
                                      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"scope", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

struct State {
  std::string scope = "default";
  bool memory_only = false;
  bool warned = false;
  std::map<std::string, std::string, std::less<>> kept;  // this run's secrets, when the service fails
};

State& Current() {
  static State state;
  return state;
}

// Without a session bus there is no secret service, and asking for one could start a bus of its own.
bool ServiceUsable() {
  State& state = Current();
  if (state.memory_only) return false;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus != nullptr && *bus != '\0';
}

// Takes ownership of `error`, which is null when the service was not asked. Only the first failure
// of a run is logged.
void FallBack(std::string_view key, GError* error) {
  State& state = Current();
  // The key names the entry, never its secret.
  if (!state.warned) {
    LogWarning(std::string("credentials: no secret service (") + (error ? error->message : "no session bus") + "); \"" +
               std::string(key) + "\" is kept for this run only");
  }
  state.warned = true;
  if (error) g_error_free(error);
}

}  // namespace

void SetScope(std::string scope) { Current().scope = std::move(scope); }

void UseMemoryOnly() {
  // Nothing sets this back, so it holds for the rest of the run.
  Current().memory_only = true;
  Current().kept.clear();
}

bool Store(std::string_view key, std::string_view secret) {
  State& state = Current();
  state.kept[std::string(key)] = std::string(secret);
  if (!ServiceUsable()) {
    FallBack(key, nullptr);
    return false;
  }
  // libsecret reads C strings, and a string_view need not end in a null character.
  const std::string name(key), value(secret), label = "Quorvel " + name;
  GError* error = nullptr;
  const gboolean stored =
      secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                 "key", name.c_str(), "scope", state.scope.c_str(), nullptr);
  if (!stored) {
    FallBack(key, error);
    return false;
  }
  // The map wins over the service in Load, so an entry left here would hide whatever the service
  // holds.
  state.kept.erase(name);
  return true;
}

std::string Load(std::string_view key) {
  State& state = Current();
  // A secret the service failed to take is newer than the one it may still hold under this key.
  if (const auto kept = state.kept.find(key); kept != state.kept.end()) return kept->second;
  if (!ServiceUsable()) return {};
  const std::string name(key);
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "key", name.c_str(), "scope",
                                             state.scope.c_str(), nullptr);
  if (error) {
    FallBack(key, error);
    return {};
  }
  // Null without an error means there is no such entry; the caller gets the same empty string as
  // after a failure.
  if (!found) return {};
  std::string secret(found);
  secret_password_free(found);
  return secret;
}

void Erase(std::string_view key) {
  State& state = Current();
  if (const auto kept = state.kept.find(key); kept != state.kept.end()) state.kept.erase(kept);
  if (!ServiceUsable()) return;
  const std::string name(key);
  GError* error = nullptr;
  secret_password_clear_sync(Schema(), nullptr, &error, "key", name.c_str(), "scope", state.scope.c_str(), nullptr);
  if (error) FallBack(key, error);
}

}  // namespace quorvel::credentials
