/*
 * Expands XML art sources into plain SVG text in two stages. Adding a source parses it, evaluates
 * its top-level variables and indexes its parts; drawing then walks the elements and appends
 * markup to a string. Variables live in scopes that point to the one around them, so a `let`
 * changes only the scope it stands in. A picture is walked by an inner Expansion with its own
 * markup and gradients, and its finished text goes into a map that the outer walk shares.
 */
#include "art/studio.h"

#include <fmt/format.h>

#include <algorithm>
#include <list>
#include <pugixml.hpp>
#include <set>
#include <utility>

#include "art/lettering.h"

namespace quorvel::art {
namespace {

using Node = pugi::xml_node;

// Counts nested calls of Children, so groups and loops use it up as well as parts.
constexpr int kDeepestNesting = 100;
const std::set<std::string_view> kShapes = {"g", "path", "rect", "circle", "ellipse", "polygon", "text"};
// Handled by Transform and Element, so Shape doesn't copy them and Use doesn't pass them on as
// variables.
const std::set<std::string_view> kPlacement = {"at", "rotate", "scale", "if"};

// An error that already names its place.
struct PlacedError : ArtError {
  using ArtError::ArtError;
};

std::pair<std::string, std::string> Pair(std::string_view attribute, std::string_view text) {
  const auto words = Words(text);
  if (words.size() != 2) throw ArtError(fmt::format("{} needs two values, not '{}'", attribute, text));
  return {words[0], words[1]};
}

struct Source {
  std::string name, text;
  pugi::xml_document document;

  // The line is one more than the number of line breaks before `offset`.
  PlacedError ErrorAt(ptrdiff_t offset, std::string_view message) const {
    return PlacedError(
        fmt::format("{}:{}: {}", name, 1 + std::count(text.begin(), text.begin() + offset, '\n'), message));
  }
};

}  // namespace

struct Studio::Sources {
  // A part may stand in another file than the element that uses it, so the file is found from the
  // node's own root. The node must belong to one of `files`.
  PlacedError ErrorAt(Node node, std::string_view message) const {
    const auto source = std::ranges::find_if(files, [&](const Source& s) { return s.document == node.root(); });
    return source->ErrorAt(node.offset_debug(), message);
  }

  Lettering lettering;
  // A list, because its elements stay in place as more are added, and `parts` points into these
  // documents.
  std::list<Source> files;
  std::map<std::string, Node, std::less<>> parts;
  Scope globals;
};

// One walk over source elements, writing the markup of one picture and collecting the pictures found inside.
class Studio::Expansion {
 public:
  Expansion(const Sources& sources, Pictures& pictures) : sources_(sources), pictures_(pictures) {}

  // The new scope ends with the parent: a `let` is seen by the siblings after it and their
  // children, but not outside.
  void Children(Node parent, const Scope& outer) {
    if (++depth_ > kDeepestNesting) throw ArtError("a part includes itself");
    Scope scope{&outer, {}};
    for (const Node node : parent.children()) Placed(node, scope);
    --depth_;
  }

  // Gives an error the place of the innermost element it passes. A PlacedError goes on unchanged
  // and must be caught first, because it is an ArtError too.
  void Placed(Node node, Scope& scope) {
    try {
      if (node.type() == pugi::node_element) Element(node, scope);
    } catch (const PlacedError&) {
      throw;
    } catch (const ArtError& error) {
      throw sources_.ErrorAt(node, error.what());
    }
  }

  // Draws a part; its own attributes are the defaults of the variables that `arguments` lacks.
  void Part(std::string_view name, Scope& arguments) {
    const auto found = sources_.parts.find(name);
    if (found == sources_.parts.end()) throw ArtError(fmt::format("unknown part '{}'", name));
    // Defaults are evaluated in order against `arguments`, so one can use a given argument or an
    // earlier default. A variable of the same name further out doesn't replace a default, as only
    // the arguments' own values are looked at.
    for (const auto attribute : found->second.attributes()) {
      if (std::string_view(attribute.name()) == "id" || arguments.values.contains(attribute.name())) continue;
      arguments.values[attribute.name()] = Value(attribute, arguments);
    }
    Children(found->second, arguments);
  }

  std::string Svg(std::string_view width, std::string_view height, std::string_view extra) const {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}"{2}>)"
                       "\n<defs>{3}</defs>\n"
                       R"(<g stroke-linejoin="round" stroke-linecap="round">{4}</g></svg>)"
                       "\n",
                       width, height, extra, gradients_.Markup(), markup_);
  }

 private:
  std::string Value(pugi::xml_attribute attribute, const Scope& scope) {
    return Interpolate(attribute.value(), scope, gradients_);
  }

  void Element(Node node, Scope& scope) {
    const std::string_view name = node.name();
    // The test is written without braces and gets them here: if="f" is evaluated as {f}. A result
    // of 0 drops the element with its children.
    if (const auto test = node.attribute("if")) {
      if (ToNumber(Interpolate(fmt::format("{{{}}}", test.value()), scope, gradients_)) == 0) return;
    }
    if (name == "part") return;
    if (name == "let") {
      for (const auto attribute : node.attributes()) scope.values[attribute.name()] = Value(attribute, scope);
    } else if (name == "for") {
      Loop(node, scope);
    } else if (name == "picture") {
      Picture(node, scope);
    } else if (kShapes.contains(name)) {
      Shape(node, scope);
    } else {
      Use(node, scope);
    }
  }

  // The first list sets the number of rounds; further lists advance with it.
  void Loop(Node node, const Scope& outer) {
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
    for (const auto attribute : node.attributes()) {
      if (std::string_view(attribute.name()) == "if") continue;
      lists.emplace_back(attribute.name(), ListValues(Value(attribute, outer)));
      if (lists.back().second.size() != lists.front().second.size()) throw ArtError("the lists differ in length");
    }
    if (lists.empty()) throw ArtError("a loop needs a list");
    for (size_t round = 0; round < lists.front().second.size(); ++round) {
      Scope scope{&outer, {}};
      for (const auto& [variable, values] : lists) scope.values[variable] = values[round];
      Children(node, scope);
    }
  }

  void Picture(Node node, const Scope& outer) {
    const std::string path = Value(node.attribute("path"), outer);
    const auto [width, height] = Pair("size", Value(node.attribute("size"), outer));
    const auto slice = node.attribute("slice");
    const std::string extra = slice ? fmt::format(R"( data-slice="{}")", Value(slice, outer)) : "";
    const bool animated = node.attribute("frames");
    const double frames = animated ? ToNumber(Value(node.attribute("frames"), outer)) : 1;
    for (int frame = 0; frame < frames; ++frame) {
      // With 4 frames the last has `t` = 3 / 3 = 1 but `turn` = 360 * 3 / 4 = 270, since a full
      // circle would look like frame 0 again. The max avoids dividing by zero for a single frame.
      const Scope scope{&outer,
                        {{"w", width},
                         {"h", height},
                         {"f", ToText(frame)},
                         {"t", ToText(frame / std::max(frames - 1, 1.0))},
                         {"turn", ToText(360 * frame / frames)}}};
      // Starts with empty markup, so a picture inside a group leaves nothing in the text around
      // it.
      Expansion inner(sources_, pictures_);
      inner.Children(node, scope);
      const std::string name = animated ? fmt::format("{}_{}", path, frame) : path;
      if (!pictures_.emplace(name, inner.Svg(width, height, extra)).second) {
        throw ArtError(fmt::format("the picture '{}' is drawn twice", name));
      }
    }
  }

  // The steps keep this order whatever the order of the attributes. SVG applies the last one
  // first, so a shape is scaled, turned and then moved: at="10 0" scale="2" takes x = 3 to 2 * 3 +
  // 10 = 16.
  std::string Transform(Node node, const Scope& scope) {
    std::string steps;
    for (const auto& [attribute, step] : {std::pair{"at", "translate"}, {"rotate", "rotate"}, {"scale", "scale"}}) {
      if (const auto found = node.attribute(attribute)) steps += fmt::format("{}({}) ", step, Value(found, scope));
    }
    return steps.empty() ? steps : fmt::format(R"( transform="{}")", steps);
  }

  // Writes out the short forms: ink="3" takes the colour from the variable `ink` and 3 as the
  // width, while `edge` and `line` name both. Other attributes pass unchanged.
  std::string Attribute(std::string_view name, const std::string& value, const Scope& scope) const {
    if (name == "ink") return fmt::format(R"( stroke="{}" stroke-width="{}")", scope.Get("ink"), value);
    if (name == "edge" || name == "line") {
      const auto [paint, width] = Pair(name, value);
      return fmt::format(R"({} stroke="{}" stroke-width="{}")", name == "line" ? R"( fill="none")" : "", paint, width);
    }
    if (name == "box") {
      const auto box = Words(value);
      if (box.size() != 4) throw ArtError("box needs four values");
      return fmt::format(R"( x="{}" y="{}" width="{}" height="{}")", box[0], box[1], box[2], box[3]);
    }
    return fmt::format(R"( {}="{}")", name, value);
  }

  void Shape(Node node, const Scope& scope) {
    const bool is_text = std::string_view(node.name()) == "text";
    const std::string_view name = is_text ? "path" : node.name();
    markup_ += fmt::format("<{}{}", name, Transform(node, scope));
    for (const auto attribute : node.attributes()) {
      if (kPlacement.contains(attribute.name())) continue;
      // The size is where the content of a text comes in, as outlines in the path's `d`.
      if (is_text && std::string_view(attribute.name()) == "size") {
        const std::string text = Interpolate(node.child_value(), scope, gradients_);
        markup_ += Attribute("d", sources_.lettering.Outline(text, ToNumber(Value(attribute, scope))), scope);
      } else {
        markup_ += Attribute(attribute.name(), Value(attribute, scope), scope);
      }
    }
    if (name != "g") {
      markup_ += "/>\n";
      return;
    }
    markup_ += ">";
    Children(node, scope);
    markup_ += "</g>";
  }

  // <tree leaf="..."/> draws the part "tree"; <use part="hat_{hat}"/> computes the name.
  void Use(Node node, const Scope& scope) {
    // The arguments lie inside the caller's scope, so the part also sees the variables of the
    // place that uses it.
    Scope arguments{&scope, {}};
    for (const auto attribute : node.attributes()) {
      if (!kPlacement.contains(attribute.name())) arguments.values[attribute.name()] = Value(attribute, scope);
    }
    const std::string transform = Transform(node, scope);
    if (!transform.empty()) markup_ += fmt::format("<g{}>", transform);
    Part(std::string_view(node.name()) == "use" ? arguments.Get("part") : node.name(), arguments);
    if (!transform.empty()) markup_ += "</g>";
  }

  const Sources& sources_;
  Pictures& pictures_;
  Gradients gradients_;
  std::string markup_;
  int depth_ = 0;
};

Studio::Studio() : sources_(std::make_unique<Sources>()) {}

Studio::~Studio() = default;

void Studio::Add(const std::string& name, std::string source) {
  Source& file = sources_->files.emplace_back();
  file.name = name;
  file.text = std::move(source);
  if (const auto result = file.document.load_string(file.text.c_str()); !result) {
    throw file.ErrorAt(result.offset, result.description());
  }
  Pictures none;
  // Evaluated now, into the shared scope: a `let` can use variables of sources added earlier but
  // not later, and replaces an earlier value of the same name.
  for (const Node node : file.document.document_element().children("let")) {
    Expansion(*sources_, none).Placed(node, sources_->globals);
  }
  for (const Node node : file.document.document_element().children("part")) {
    if (!sources_->parts.emplace(node.attribute("id").value(), node).second) {
      throw sources_->ErrorAt(node, fmt::format("the part '{}' is defined twice", node.attribute("id").value()));
    }
  }
}

// One map takes the pictures of all sources, so a path drawn in two files is noticed. Markup
// outside a picture is dropped with its Expansion.
Pictures Studio::DrawAll() const {
  Pictures pictures;
  for (const Source& file : sources_->files) {
    Expansion(*sources_, pictures).Children(file.document.document_element(), sources_->globals);
  }
  return pictures;
}

// `variables` act as the part's arguments. Unlike in a picture, `w`, `h` and the frame variables
// are not set here.
std::string Studio::DrawPart(const std::string& part, const Variables& variables, double width, double height) const {
  Pictures none;
  Expansion expansion(*sources_, none);
  Scope arguments{&sources_->globals, variables};
  expansion.Part(part, arguments);
  return expansion.Svg(ToText(width), ToText(height), "");
}

}  // namespace quorvel::art
