#pragma once

#include <optional>
#include <string>

#include "core/records/server_records.h"
#include "core/services/web_client.h"
#include "engine/base/format.h"
#include "engine/scene/node.h"

namespace quorvel {

// A version of three parts.
struct Version {
  // "1.6.3"; a part that is missing or no number is 0.
  static Version Parse(std::string_view text);

  std::string ToString() const { return Format("Version {0}.{1}.{2}", v, r, c); }
  std::string ToStringShort() const { return Format("<color=#006cd6ff>Ver {0}.{1}.{2}</color>", v, r, c); }
  bool isHigherThen(const Version& other) const { return *this > other; }
  auto operator<=>(const Version&) const = default;  // NOLINT(modernize-use-nullptr): no pointer here

  int v = 0, r = 0, c = 0;
};

// This release's version, and the configuration and downloads of the web server. It also keeps the rolling logs going,
// so it needs a data folder.
class ReleaseVersion : public Node {
 public:
  static constexpr const char* exver = "desktop";  // the release tag
  static constexpr const char* Channel = "all";
  static constexpr const char* kPlatform = "Linux";

  static ReleaseVersion& Instance();

  static std::string GetFullVersion();
  static std::string GetBuildVersion() { return GetFullVersion() + " " + exver; }
  // The version without its dots: 1.6.3 gives 163.
  static int GetIntVersion();
  static std::string GetDotVersion();
  static std::string GetLanguageStr();
  static std::string getServerRoot() { return KARVWWWHelper::ActiveRoot(); }
  // A release as the game shows versions: 100 gives "1.0.0", this release's number gives its version.
  static std::string DotVersionOf(int release);
  static bool isRatedThisVersion();
  static void setRatedThisVersion();

  // Fetches, stores and applies the configuration, then brings the help document and the patch up to date.
  Task<> GetCfg();
  static Task<> UpdatePlayerHeros();
  // After a change of language, fetches the news, release notes and links in the new one. True when they changed.
  Task<bool> FollowLanguage();

  // Absent until the server has answered in this run.
  std::optional<ServerCfg> cfg;
  // The language ("cn", "en", "jap", "kor") of the texts of `cfg`; empty when they were not fetched here.
  std::string cfg_language;

 private:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static std::string ConfigUrl() {
    return Format("/quorvel1/cfg.php?exver={0}&platform={1}&lan={2}", GetIntVersion(), kPlatform, GetLanguageStr());
  }
  bool ApplyServerCfg(const std::string& text);
  Task<> CheckDoc();
  Task<> CheckPatch();
};

}  // namespace quorvel
