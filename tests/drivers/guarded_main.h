#pragma once

#include <exception>
#include <iostream>

namespace quorvel {

// A driver's whole run: an error that escapes it is told on the error stream and ends the program with 1.
template <typename Run>
int GuardedMain(Run run) {
  try {
    return run();
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace quorvel
