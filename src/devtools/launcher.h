#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

class Stage;

// One way to start a developer's run: a scene, and what is made ready before it loads.
struct DevCase {
  std::string scene, name;
  std::function<void(Stage&)> open;
};

// Scene by scene, each scene's usual case first.
const std::vector<DevCase>& DevCases();
// Without a name, the scene's first case. Throws `std::invalid_argument` for an unknown scene or case.
const DevCase& FindDevCase(const std::string& scene, const std::string& name);
std::string DescribeDevScenes();

// Takes the boot scene's place. The store must be loaded and the game's scenes registered.
void LaunchDevScene(Stage& stage, const DevCase& chosen);

}  // namespace quorvel
