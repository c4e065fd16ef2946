#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

using BenchRuns = std::vector<std::pair<std::string, std::function<void()>>>;

// Runs those of `runs` that the command line names, in its order, or all when it names none; the program's exit
// status: 2 for a name it does not know, 1 when a run fails.
int RunNamed(int argc, char** argv, const BenchRuns& runs);

// The value below which `share` (0 to 1) of the values lie; 0 when there are none.
double Percentile(std::vector<double> values, double share);

}  // namespace quorvel
