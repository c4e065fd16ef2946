#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/frontend/syntax_tree.h"

namespace quorvel::script {

// A deeper tree is a syntax error, which bounds the recursion of everything that walks one.
inline constexpr int kMaxTreeDepth = 600;

struct SyntaxError {
  std::string Message;
  int Line = 0;
  int CharIndex = 0;
};

// The grammar rule that a text is read with.
enum class EntryRule {
  Script,
  Expression,  // one expression; what follows it is not read
  // One object. The tree is an OBJECT_LITERAL of the pairs that could be read. A key may be several strings joined
  // by "+", which is how one that holds a double quote is stored; it arrives as an IDENTIFIER.
  Json,
};

struct ParseOptions {
  EntryRule rule = EntryRule::Script;
  std::string filename;
  bool stop_at_first_error = false;  // there is then no tree after an error
};

// A parsed text. Where a rule failed and the parser went on, the tree holds a childless node of the kind INVALID.
struct CompiledScript {
  NodePtr RootNode;  // none for an empty program
  std::shared_ptr<const StaticFunctionScope> RootScope;
  std::vector<SyntaxError> CompilingErrors;
  // A hexadecimal or binary literal beyond 32 bits: an error that cannot be ignored, and leaves no tree.
  std::optional<SyntaxError> FatalError;
  // Text that the language passes over without an error, each with its position.
  std::vector<std::string> Warnings;
};

// Runs the generated `QelScriptParser` over UTF-8 text. It reports errors in its result and never throws them.
CompiledScript Parse(std::string_view source, const ParseOptions& options = {});

}  // namespace quorvel::script
