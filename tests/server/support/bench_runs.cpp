/*
 * Helpers for benchmark programs: one picks and runs the named runs and turns the outcome into an
 * exit status, the other sums up measured values.
 */
#include "server/support/bench_runs.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace quorvel {

int RunNamed(int argc, char** argv, const BenchRuns& runs) {
  std::vector<std::string> named(argv + 1, argv + argc);
  if (named.empty()) {
    for (const auto& [name, run] : runs) named.push_back(name);
  }
  try {
    for (const std::string& name : named) {
      // Names are looked up only when their turn comes, so runs before an unknown name have
      // already been done; a name given twice runs twice.
      const auto found = std::ranges::find(runs, name, &BenchRuns::value_type::first);
      if (found == runs.end()) {
        std::cerr << "no such run: " << name << '\n';
        return 2;
      }
      found->second();
    }
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  // Rounds to the nearest rank: for ten values and a share of 0.9, 0.9 * 9 + 0.5 = 8.6 gives index
  // 8, the ninth smallest.
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

}  // namespace quorvel
