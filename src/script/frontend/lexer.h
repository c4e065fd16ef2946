#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/frontend/node_kind.h"

namespace quorvel::script {

// Limits that no real script comes near; beyond them a text is a syntax error.
inline constexpr std::size_t kMaxSourceBytes = 16 << 20;
inline constexpr std::size_t kMaxTokens = 400'000;

// A token that reaches the parser. Its text lies in the source.
struct Token {
  NodeKind kind;
  std::string_view text;
  int line;
  int column;
};

// The tokens of a text without comments and white space, ending with END_OF_INPUT.
struct TokenList {
  std::vector<Token> tokens;
  std::vector<std::string> warnings;  // where characters were dropped
  bool too_large = false;             // the list then ends early
};

// Runs the generated `QelScriptLexer`. What fits no token is dropped, with the character at which it failed.
TokenList Tokenize(std::string_view source);

}  // namespace quorvel::script
