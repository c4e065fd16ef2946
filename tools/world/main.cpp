/*
 * Hands both folders to CompileWorld and exits with 2 on wrong usage or 1 on a reported error.
 */
#include <iostream>

#include "world/world.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorvel-world CONTENT_FOLDER RESOURCE_FOLDER\n";
    return 2;
  }
  try {
    quorvel::world::CompileWorld(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
