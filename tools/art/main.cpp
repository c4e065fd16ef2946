/*
 * Command line entry that draws the whole gallery and then either packages it or writes a contact
 * sheet of chosen pictures. Exceptions from these steps end as one line on stderr and exit code 1.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "art/gallery.h"
#include "art/proofs.h"

int main(int argc, char** argv) {
  using namespace quorvel::art;
  try {
    std::string content, output;
    std::vector<std::string> prefixes;
    double scale = 2;

    CLI::App app("Draws the pictures of the game from their sources.");
    // Exactly one subcommand must be given, so just one of the two branches after drawing runs.
    app.require_subcommand(1);
    CLI::App* package = app.add_subcommand("package", "Check the pictures and write them as resources");
    CLI::App* sheet = app.add_subcommand("sheet", "Write a contact sheet");
    for (CLI::App* command : {package, sheet})
      command->add_option("content", content, "The content folder")->required();
    package->add_option("resources", output, "The folder to write into")->required();
    sheet->add_option("file", output, "The PNG file to write")->required();
    sheet->add_option("prefixes", prefixes, "Beginnings of the paths to show")->required();
    sheet->add_option("--scale", scale, "Pixels to the unit")->check(CLI::Range(0.25, 16.0));
    // The macro returns from main itself on a bad command line or a request for help, before
    // anything is drawn.
    CLI11_PARSE(app, argc, argv);

    const Pictures pictures = DrawGallery(content);
    if (*package) PackageGallery(pictures, content, output);
    if (*sheet) WriteSheet(pictures, prefixes, scale, output);
  } catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return 1;
  }
}
