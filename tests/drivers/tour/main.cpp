/*
 * Runs each chosen route once for every pairing of language and orientation, prints the findings
 * and returns 0 only if there were none. The route names come from TourRoute::All(), which the
 * route objects fill before main starts. Each run has its own TourPass, which carries the settings
 * in and the screen count and findings out.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "drivers/guarded_main.h"
#include "drivers/tour/tour.h"
#include "engine/base/format.h"

using namespace quorvel;

static int Walk(int argc, char** argv) {
  std::string out;
  std::vector<std::string> routes, languages = kTourLanguages, orientations{"portrait", "landscape"};
  // The full lists serve both as defaults and as the values the options accept, so they must be
  // filled before the options are added.
  for (const auto& route : TourRoute::All()) routes.push_back(route.first);

  CLI::App app("Walks the game by taps, checks every screen and saves its picture.");
  app.add_option("--out", out, "Folder for <screen>-<orientation>-<language>.png; without it nothing is saved");
  app.add_option("--route", routes, "Only these routes")->check(CLI::IsMember(routes));
  app.add_option("--language", languages, "Only these languages")->check(CLI::IsMember(languages));
  app.add_option("--orientation", orientations, "Only this orientation")->check(CLI::IsMember(orientations));
  CLI11_PARSE(app, argc, argv);

  std::size_t screens = 0, findings = 0;
  for (const std::string& route : routes) {
    for (const std::string& language : languages) {
      for (const std::string& orientation : orientations) {
        TourPass pass{language, orientation == "portrait", out};
        try {
          // This stands inside the try so that a folder that cannot be made is reported as a
          // finding too.
          if (!out.empty()) std::filesystem::create_directories(out);
          TourRoute::All().at(route)(pass);
        } catch (const std::exception& error) {
          // A route that throws ends only its own run. It counts as a finding, so the exit code
          // becomes 1, and the screens it reached are still added up.
          pass.findings.push_back(Format("{0} ({1}, {2}) broke off: {3}", route, orientation, language, error.what()));
        }
        for (const std::string& finding : pass.findings) std::cout << finding << '\n';
        screens += pass.screens;
        findings += pass.findings.size();
      }
    }
  }
  std::cout << screens << " screens, " << findings << " findings\n";
  return findings == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  return quorvel::GuardedMain([&] { return Walk(argc, argv); });
}
