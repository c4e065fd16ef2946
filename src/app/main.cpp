/*
 * Turns the command line into GameOptions, runs the game in a window and maps the outcome to an
 * exit status. Main begins with defaults for this system, lets CLI11 overwrite them, and hands the
 * result to Play. Wrong usage ends with status 2; a failed boot, or an exception that reaches
 * main, ends with the general failure status.
 */
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "app/game.h"
#include "core/services/release_version.h"
#include "devtools/launcher.h"
#include "engine/base/engine_log.h"
#include "engine/base/environment.h"
#include "engine/platform/audio.h"
#include "engine/platform/system.h"
#include "engine/platform/window.h"

namespace quorvel {
namespace {

constexpr int kUsageError = 2;

int Fail(std::string_view reason, int status = EXIT_FAILURE) {
  std::cerr << "quorvel: " << reason << '\n';
  return status;
}

// CLI11 takes an empty result as acceptance and any other as the error text.
std::string CheckWebAddress(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://") ? "" : "not an http or https address: " + url;
}

// The options are bound by reference and written only during the parse, so the struct must outlive
// that call.
void DeclareOptions(CLI::App& command, GameOptions& options) {
  command.set_version_flag("--version", "Quorvel " + ReleaseVersion::GetFullVersion());
  // The help shows the value that data_dir holds now, so Main fills it in beforehand.
  command.add_option("--data-dir", options.data_dir, "Where saves, stories and settings are kept")
      ->type_name("DIR")
      ->capture_default_str();
  command.add_option("--server", options.server, "The web server for news, stories and networked battles")
      ->type_name("URL")
      ->check(CheckWebAddress);
  command.add_option("--seed", options.seed, "Start the random numbers from this seed")->type_name("N");

  const char* const developers = "For developers";
  CLI::Option* dev = command.add_flag("--dev", options.dev, "Log everything and simulate rewarded videos");
  dev->group(developers);
  command.add_option("--dev-server", options.dev_server, "Use this development server in place of --server")
      ->type_name("URL")
      ->check(CheckWebAddress)
      ->needs(dev)
      ->group(developers);
  command.add_flag("--force-init-db", options.force_init_db, "Install the built-in stories and tables again")
      ->group(developers);
  CLI::Option* scene = command.add_option("--scene", options.scene, "Skip the boot and open a scene listed below");
  scene->type_name("NAME")->needs(dev)->group(developers);
  // A case needs --scene, which in turn needs --dev, so a case named alone is a usage error.
  command.add_option("--case", options.test_case, "Start that scene with this case in place of its first")
      ->type_name("NAME")
      ->needs(scene)
      ->group(developers);
  command.footer("Scenes and their cases, which use a data folder of their own unless --data-dir names one:\n" +
                 DescribeDevScenes());
}

int Play(const GameOptions& options) {
  // Set before the Game is built, so that messages from its constructor are logged too.
  if (options.dev) SetLogLevel(LogLevel::Info);
  Game game(options);
  // The window uses the game's stage, so it is declared after the game and destroyed before it.
  Window window(game.stage(), "Quorvel", Sprite::Load("icons/window"));
  const AudioDevice audio;  // last, so that its complaints never bury the reason why the game cannot start
  window.Run();
  // The boot runs inside Run, so its failure can be known only now.
  return game.Failure().empty() ? EXIT_SUCCESS : Fail(game.Failure());
}

int Main(int argc, char** argv) {
  GameOptions options{.data_dir = DefaultDataFolder("quorvel"), .system_language = SystemLanguage()};
  CLI::App command("Quorvel: a turn-based strategy game of the Three Kingdoms", "quorvel");
  DeclareOptions(command, options);
  try {
    command.parse(argc, argv);
    // Looks the case up early, so that a wrong name is a usage error before Game opens any data
    // folder. Counting the option also catches an empty name, which Game would take for no scene.
    if (command.count("--scene") > 0) FindDevCase(options.scene, options.test_case);
  } catch (const CLI::Success& answered) {
    // Requests for help or the version arrive as CLI::Success. It derives from ParseError, so its
    // handler must come first.
    return command.exit(answered);
  } catch (const CLI::ParseError& error) {
    return Fail(error.what(), kUsageError);
  } catch (const std::invalid_argument& error) {
    return Fail(error.what(), kUsageError);
  }
  // An explicit --data-dir wins, even when it names the default folder.
  if (!options.scene.empty() && command.count("--data-dir") == 0) options.data_dir = DefaultDataFolder("quorvel-dev");
  // A closed connection or a file size limit is an error to report, not the end of the game.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return Play(options);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  // Catching here makes sure that the stack is unwound, so the window and the game are destroyed
  // before the reason is printed.
  try {
    return quorvel::Main(argc, argv);
  } catch (const std::exception& error) {
    return quorvel::Fail(error.what());
  }
}
