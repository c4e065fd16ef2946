#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::art {

// A mistake in an art source.
struct ArtError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Variables = std::map<std::string, std::string, std::less<>>;

// Variables, as text. A scope sees those of the scopes around it, so a part sees its caller's.
struct Scope {
  const Scope* outer = nullptr;
  Variables values;

  const std::string& Get(std::string_view name) const;
};

// The gradients that one picture's expressions asked for.
class Gradients {
 public:
  // Returns the paint "url(#id)". `geometry` holds the element's attributes; stops are "#rrggbb[aa][@offset]".
  std::string Add(std::string_view element, std::string_view geometry, const std::vector<std::string>& stops);
  const std::string& Markup() const { return markup_; }

 private:
  std::map<std::string, int> ids_;
  std::string markup_;
};

// Replaces every "{expression}" in `text` by its value. content/art/README.md describes the language.
std::string Interpolate(std::string_view text, const Scope& scope, Gradients& gradients);

double ToNumber(std::string_view text);
std::string ToText(double number);
std::vector<std::string> Words(std::string_view text);

// "2..4 x" is 2, 3, 4, x.
std::vector<std::string> ListValues(std::string_view list);

// A repeatable value in 0..1 for each list of keys.
double Noise(const std::vector<double>& keys);

}  // namespace quorvel::art
