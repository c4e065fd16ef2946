/*
 * Identifies this release and brings in what the web server offers it: configuration, help
 * document, patch and player heroes. GetCfg is the main path: it applies the configuration first,
 * because the two checks after it compare the versions offered there with the stored copies.
 * FollowLanguage later replaces just the texts of that configuration. As a node, the class also
 * opens, flushes and closes the logs.
 */
#include "core/services/release_version.h"

#include "core/records/typed_json.h"
#include "core/services/service.h"
#include "core/storage/log.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "engine/platform/preference_store.h"

namespace quorvel {
namespace {

constexpr const char* kRatedKey = "lastrateversion";
constexpr const char* kNoReply = "[done]get cfg err:";

// A failed request and an empty reply look the same to callers: both give an empty string.
Task<std::string> Command(std::string command) {
  const std::string url = "/quorvel1/client.php?cmd=" + command;
  const std::optional<std::string> reply = co_await KARVWWWHelper::Get(url);
  co_return reply.value_or("");
}

// Empty unless the reply is a record that reports success.
std::string PayloadOf(const std::string& reply) {
  try {
    KARVResponse response = FromJson<KARVResponse>(reply);
    return response.rc == 0 ? std::move(response.payload) : "";
  } catch (const JsonError&) {
    return "";
  }
}

// Nothing when there is no document or it has no readable version.
std::optional<int> StoredHelpVersion() {
  const Json document = GameDB::GetHelperDoc();
  if (!document.contains("version")) return std::nullopt;
  try {
    int version = 0;
    ReadJsonValue(document["version"], version);
    return version;
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

}  // namespace

Version Version::Parse(std::string_view text) {
  Version version;
  for (int* part : {&version.v, &version.r, &version.c}) {
    const std::string_view digits = text.substr(0, text.find('.'));
    *part = ParseNumber(digits).value_or(0);
    // Steps over the part and its dot, but not past the end: "1.6" runs out after two parts and
    // leaves the third at 0. A fourth part is never read.
    text.remove_prefix(std::min(digits.size() + 1, text.size()));
  }
  return version;
}

ReleaseVersion& ReleaseVersion::Instance() { return ServiceNode<ReleaseVersion>("release"); }

std::string ReleaseVersion::GetFullVersion() { return QUORVEL_VERSION; }

int ReleaseVersion::GetIntVersion() {
  std::string digits = GetFullVersion();
  std::erase(digits, '.');
  return ParseNumber(digits).value_or(0);
}

std::string ReleaseVersion::GetDotVersion() {
  LogInfo("game version=" + GetFullVersion());
  return GetFullVersion();
}

std::string ReleaseVersion::GetLanguageStr() {
  switch (Translate::Instance().Lang()) {
    case Translate::LANGUAGE::CN_T:
      return LANGUAGE::CN;
    case Translate::LANGUAGE::JAP:
      return LANGUAGE::JAP;
    case Translate::LANGUAGE::KOR:
      return LANGUAGE::KOR;
    // Languages without a case above get the English texts.
    default:
      return LANGUAGE::EN;
  }
}

std::string ReleaseVersion::DotVersionOf(int release) {
  // Digits alone do not show where the dots were: a version 1.10.3 has the number 1103, which the
  // code below would write as 1.1.0.3.
  if (release == GetIntVersion()) return GetFullVersion();
  std::string digits = std::to_string(std::max(release, 0));
  // Padding to three digits gives 7 as 0.0.7; negative numbers count as 0.
  digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
  std::string text;
  for (const char digit : digits) text += std::string(text.empty() ? "" : ".") + digit;
  return text;
}

bool ReleaseVersion::isRatedThisVersion() {
  return PreferenceStore::Current().GetString(kRatedKey) == GetFullVersion();
}

void ReleaseVersion::setRatedThisVersion() { PreferenceStore::Current().SetString(kRatedKey, GetFullVersion()); }

void ReleaseVersion::Awake() {
  if (const std::optional<DebugCfg> debugcfg = GameDB::ReadDebugCfg(); debugcfg && !debugcfg->debug_server.empty()) {
    LogWarning(Format("overwrite serverroot {0} -> {1}", KARVWWWHelper::product_server_root, debugcfg->debug_server));
    KARVWWWHelper::product_server_root = debugcfg->debug_server;
  }
  LogInfo("storage path:" + GameDB::GetPersistenPath().string());
  Log::Init();
}

void ReleaseVersion::Update() { Log::Flush(); }

void ReleaseVersion::OnDestroy() { Log::Close(); }

Task<> ReleaseVersion::GetCfg() {
  // Taken before the wait, because the player may switch language during the download and
  // cfg_language must name the one that was asked for.
  const std::string language = GetLanguageStr();
  const std::optional<std::string> reply = co_await KARVWWWHelper::Get(ConfigUrl());
  if (!reply || reply->empty()) {
    LogInfo(kNoReply);
    co_return;
  }
  LogInfo("fetch cfg:" + *reply);
  if (!GameDB::StoreServerCfg(*reply)) LogWarning("the server configuration is applied but not stored");
  // The checks below read cfg without testing it, so they run only after it was applied.
  if (!ApplyServerCfg(*reply)) co_return;
  cfg_language = language;
  co_await CheckDoc();
  co_await CheckPatch();
}

Task<bool> ReleaseVersion::FollowLanguage() {
  const std::string language = GetLanguageStr();
  // Only texts that GetCfg fetched are replaced, and nothing is fetched when they are already in
  // this language.
  if (!cfg || cfg_language.empty() || cfg_language == language) co_return false;
  const std::optional<std::string> reply = co_await KARVWWWHelper::Get(ConfigUrl());
  if (!cfg || language != GetLanguageStr()) co_return false;  // the language changed again meanwhile
  try {
    // Parsed apart from cfg, of which only three texts are replaced: the log settings, the offered
    // versions and a local multiplayer address stay. A missing reply is treated as empty text and
    // ends in the catch.
    ServerCfg texts = FromJson<ServerCfg>(reply.value_or(""));
    cfg->releasenotes = std::move(texts.releasenotes);
    cfg->news = std::move(texts.news);
    cfg->morelist = std::move(texts.morelist);
    cfg_language = language;
    co_return true;
  } catch (const JsonError& error) {
    // The news stay in the language they were fetched in, which is better than none.
    LogInfo(Format("the news in {0} could not be fetched: {1}", language, error.what()));
    co_return false;
  }
}

bool ReleaseVersion::ApplyServerCfg(const std::string& text) {
  try {
    LogInfo("read cfg:" + text);
    // An unreadable reply throws before the assignment, so the former cfg stays.
    cfg = FromJson<ServerCfg>(text);
    if (cfg->log) {
      Log::RunlogEnable = cfg->log->runlogen >= 1;
      Log::RunLogLen = cfg->log->runloglen;
      Log::ErrLogEnable = cfg->log->errlogen >= 1;
      Log::ErrLogLen = cfg->log->errloglen;
    }
    const Path override_path = GameDB::GetPersistenPath("multiplay.json");
    // A local file takes the place of the server's multiplayer address.
    if (const std::optional<std::string> address = GameDB::ReadTextFile(override_path)) {
      cfg->multiplay = FromJson<ServerMultiplay>(*address);
      LogWarning(Format("load {0} from {1}", *address, override_path.string()));
    }
    return true;
  } catch (const JsonError& error) {
    LogWarning(error.what());
    return false;
  }
}

Task<> ReleaseVersion::CheckDoc() {
  const int offered = cfg->docs ? cfg->docs->helpdoc_ver : -1;
  if (const std::optional<int> stored = StoredHelpVersion()) {
    // A stored version of 0 or less keeps the document from being replaced. Otherwise a stored 3
    // against an offered 5 downloads, and 5 against 5 does not. A document without a readable
    // version skips this test and is fetched whatever is offered.
    if (*stored <= 0 || *stored >= offered) {
      Log::Run("doc need'nt update");
      co_return;
    }
    Log::Run(Format("doc server ver ={0} local ver={1}", offered, *stored));
    Log::Run("doc need update");
  }
  const std::string document = co_await Command("getdoccontent");
  if (GameDB::WriteHelperDoc(document)) Log::Run("update help doc done!");
}

Task<> ReleaseVersion::CheckPatch() {
  if (!cfg->patch || cfg->patch->version < 1) co_return;
  if (cfg->patch->version <= GameDB::GetPatch().value_or(DataPatch()).version) {
    Log::Run("patch need not update");
    co_return;
  }
  // The patch comes wrapped in a response record, unlike the help document, which is handed on as
  // received.
  const std::string reply = co_await Command("getpatch");
  if (!GameDB::WritePatch(PayloadOf(reply))) co_return;
  // The data in memory are reloaded only once the new patch is written.
  Datacenter::Instance().ReLoadPatch();
  Log::Run("update patch done!");
}

Task<> ReleaseVersion::UpdatePlayerHeros() {
  const std::string reply = co_await Command("getplayerheros");
  if (reply.empty()) LogInfo(kNoReply);
  // A failed request reaches WritePlayerHero as an empty payload; the heroes are reloaded only if
  // it reports success.
  if (GameDB::WritePlayerHero(PayloadOf(reply))) Datacenter::Instance().loadPlayerHeros();
}

}  // namespace quorvel
