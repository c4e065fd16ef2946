#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quorvel {

// One subcommand of `quorvel-soak`. Each <name>_soak.cpp defines one as a global, which registers it.
struct SoakCommand {
  // Runs the soak and gives the number of findings.
  using Run = std::function<int()>;
  // Declares the options, and gives what to run once they are parsed.
  using Define = Run (*)(CLI::App& command);

  SoakCommand(std::string name, std::string description, Define define)
      : name(std::move(name)), description(std::move(description)), define(define) {
    All().push_back(this);
  }

  static std::vector<const SoakCommand*>& All() {
    static std::vector<const SoakCommand*> commands;
    return commands;
  }

  std::string name;
  std::string description;
  Define define;
};

}  // namespace quorvel
