/*
 * Makes each registered soak a subcommand, runs the one chosen on the command line and turns its
 * count of findings into the exit status.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "drivers/guarded_main.h"
#include "drivers/soak/soak.h"

static int Soak(int argc, char** argv) {
  CLI::App app("Plays the game for a long time without a window and checks it as it goes.");
  app.require_subcommand(1);
  quorvel::SoakCommand::Run chosen;
  for (const quorvel::SoakCommand* soak : quorvel::SoakCommand::All()) {
    CLI::App* command = app.add_subcommand(soak->name, soak->description);
    // define runs now, since its options must exist before the parse; the callback only notes the
    // choice.
    command->callback([&chosen, run = soak->define(*command)] { chosen = run; });
  }
  CLI11_PARSE(app, argc, argv);

  const int findings = chosen();
  std::cout << findings << " findings\n";
  // Not the count itself: where an exit status keeps 8 bits, 256 findings would read as 0.
  return findings == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  return quorvel::GuardedMain([&] { return Soak(argc, argv); });
}
