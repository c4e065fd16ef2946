/*
 * Compiles a folder of texts into two JSON files. The table is read and checked in full before the
 * first is written, so a bad text leaves both untouched.
 */
#include <iostream>

#include "texts/text_table.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  if (argc != 3) {
    std::cerr << "usage: quorvel-texts TEXT_FOLDER RESOURCE_FOLDER\n";
    return 2;
  }
  try {
    const TextTable table(argv[1]);
    const Path resources = argv[2];
    WriteProduct(resources / "database/tips.json", table.TipsJson());
    WriteProduct(resources / "language/language.json", table.LanguageJson());
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
