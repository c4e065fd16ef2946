/*
 * Runs the built program through the shell, once for each command line in a table, and checks its
 * exit status and everything it prints. Each run has a temporary folder of its own, which also
 * receives the output.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/base/files.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

TEST(CommandLine, AnswersOrGivesAOneLineReason) {
  // Status 0 is an answer, 2 a rejected argument and 1 a failure to start with valid ones. A
  // pattern has to match the whole output, so one ending in [^\n]*\n also proves that the reason
  // is a single line.
  const struct {
    const char *arguments, *output;
    int status;
  } cases[] = {{"--version", "Quorvel [0-9.]+\n", 0},
               {"--help", ".*--data-dir DIR.*--server URL.*--seed N.*", 0},
               {"--no-such-option", "quorvel: [^\n]*--no-such-option\n", 2},
               {"--seed many", "quorvel: [^\n]*--seed[^\n]*\n", 2},
               {"--server file:///etc", "quorvel: --server: not an http[^\n]*\n", 2},
               {"--help", ".*--scene NAME.*l1map.*TestAttackFail_7.*l2map.*TestBattle3.*Animation2FramePK.*", 0},
               {"--scene l1map", "quorvel: --scene requires --dev\n", 2},
               {"--dev --scene nowhere", "quorvel: no such scene: nowhere[^\n]*\n", 2},
               {"--dev --scene l1map --case TestBattle3", "quorvel: scene l1map has no case TestBattle3[^\n]*\n", 2},
               {"--data-dir output/below", "quorvel: cannot use the data folder[^\n]*\n", 1},
               {"--data-dir data", "quorvel: [^\n]*display[^\n]*\n", 1}};
  for (const auto& [arguments, output, status] : cases) {
    const TemporaryFolder folder;
    // The shell creates the file output before the program starts, so output/below can never
    // become a folder. SDL has no video driver called none, which makes the last case fail at the
    // display.
    const std::string command = Format("cd '{0}' && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=none '{1}' {2} >output 2>&1",
                                       folder.path().string(), QUORVEL_PROGRAM, arguments);
    const int result = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(result), status) << arguments;
    EXPECT_THAT(ReadFile(folder.path() / "output").value(), testing::MatchesRegex(output)) << arguments;
  }
}

}  // namespace
}  // namespace quorvel
