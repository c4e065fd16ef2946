#pragma once

#include <string>

#include "script/frontend/parser.h"

struct ANTLR3_BASE_TREE_struct;

namespace quorvel::script {

SyntaxError SyntaxErrorAt(int line, int column, std::string_view detail);

// Converts the generated parser's tree into `script`'s nodes and scope records. Each of the parser's tokens points
// to its `Token` through its `custom` field.
void BuildTree(ANTLR3_BASE_TREE_struct* tree, const ParseOptions& options, CompiledScript& script);

}  // namespace quorvel::script
