/*
 * Feeds short scripts to the lexer and the parser and compares what comes back: token texts and
 * positions, a printed syntax tree, the records kept for each scope, and the errors and warnings.
 * Many of the tests are tables of sources with one expected string each, and a loop turns the
 * result into the same notation before comparing. Valid sources go through a shared helper that
 * also demands an empty error list. Tests of broken, oversized or loosely read sources call the
 * parser themselves, because there the errors, the missing tree or the options matter.
 */
#include "script/frontend/parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/frontend/lexer.h"

namespace quorvel::script {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// What `expected` holds depends on the test that declares the table: a printed tree, token texts,
// the notation for named calls, or the part of an error message that varies.
struct Case {
  std::string source;
  std::string expected;
};

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

// The script keeps ownership of the tree; the raw pointer is needed only while the text is being
// built.
std::string TreeOf(const CompiledScript& script) { return DescribeTree(script.RootNode.get()); }

// Each source is parsed on its own, and a tree that matches still fails if any error was recorded.
// Warnings are not looked at, so a row here does not show that the whole text was read.
void ExpectTrees(EntryRule rule, std::initializer_list<Case> cases) {
  for (const auto& [source, tree] : cases) {
    const CompiledScript script = Parse(source, {rule});
    EXPECT_EQ(TreeOf(script), tree) << source;
    EXPECT_EQ(script.CompilingErrors.size(), 0) << source;
  }
}

// The longest match wins at each point, so `>>>=` splits into `>>` and `>=`, and `====` into `===`
// and `=`. Text that fits no token leaves nothing behind, and a number that breaks off takes the
// character that broke it along: `1..2` is expected to leave only `2`.
TEST(Lexer, TakesTheLongestTokenAndDropsWhatFitsNone) {
  const Case cases[] = {
      {"a$b index NaNx", "a $b index NaNx "},
      {"a>>>=b====c=>/></", "a >> >= b === = c => /> </ "},
      {"1e5 0X1F 0b102 1.5.6 .5", "1 e5 0 X1F 0b10 2 1.5 .6 .5 "},
      {R"('it''s' "a\" b)", R"('it' 's' "a\" b )"},
      {"a // x\r\nb /* y */ c", "a b c "},
      {"0xg a 1.x b 1..2 0x", "a b 2 "},
      {"a # 中 b", "a b "},
      {"a 'open b", "a "},
      {"a /*/ b", "a "},
      {"a \rbc\rd", "a c d "},
  };
  for (const auto& [source, expected] : cases) {
    std::string texts;
    // The loop may read `tokens` straight from the call's result, since binding to a data member
    // keeps the whole temporary alive. The space after each text makes token boundaries visible in
    // the comparison.
    for (const Token& token : Tokenize(source).tokens) texts += std::string(token.text) + " ";
    // The end token is added here rather than in each row, which also checks that exactly one
    // closes the list.
    EXPECT_EQ(texts, expected + "<EOF> ") << source;
  }
}

TEST(Lexer, CountsColumnsInCodeUnits) {
  const std::string source = "'中😀' a\n\t'x\ny' b";
  std::vector<std::pair<int, int>> positions;
  for (const Token& token : Tokenize(source).tokens) positions.emplace_back(token.line, token.column);
  EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{1, 0}, {1, 6}, {2, 1}, {3, 3}, {3, 4}}));
}

// A node prints as its kind followed by its children, in parentheses only when something follows
// the kind. Some rows differ from JavaScript: `instanceof` binds more loosely than `&&`, extra
// commas in lists and objects add no element, hexadecimal numbers wrap to 32 bits so that
// 0xFFFFFFFF is -1, and a closing tag need not repeat the opening name.
TEST(Parser, BuildsExpressions) {
  ExpectTrees(
      EntryRule::Expression,
      {
          {"1 + 2 * 3 << 1", "(LSHIFT (PLUS 1 (MUL 2 3)) 1)"},
          {"a - b - c", "(MINUS (MINUS a b) c)"},
          {"a || b && c & d == e", "(LOGICAL_OR a (LOGICAL_AND b (AND c (EQUALS d e))))"},
          {"a = b ? c : d ? e : f", "(ASSIGNMENT a (CONDITION b c (CONDITION d e f)))"},
          {"x instanceof A && b", "(INSTANCEOF x (LOGICAL_AND A b))"},
          {"typeof -x++ + ~y", "(PLUS (TYPEOF (PRE_UNARY - (POST_UNARY_STEP x ++))) (PRE_UNARY ~ y))"},
          {"a.b[c](d, e)()",
           "(FUNCTION_CALL (FUNCTION_CALL (ARRAY_ACCESS (PROPERTY_ACCESS a b) c) (ARGUMENT_LIST d e)))"},
          {"new T(1) {y: 1}", "(CREATE (COMBINE_OBJECT (FUNCTION_CALL T (ARGUMENT_LIST 1)) (OBJECT_LITERAL y 1)))"},
          {"{, a: 1, 'x y': [1, 2,,],}.a", "(PROPERTY_ACCESS (OBJECT_LITERAL a 1 'x y' (ARRAY_LITERAL 1 2)) a)"},
          {"[0b101, 0x1F, 0xFFFFFFFF, 0x000000001, .5, 007, null]", "(ARRAY_LITERAL 5 31 -1 1 0.5 7 null)"},
          {R"('a\tb\r\\n😀')", "\"a\tb\\r\\\n😀\""},
          {"[(a), (a) => a, (a, b) => {}, a => {b: 1}]",
           "(ARRAY_LITERAL a ANONYMOUS_FUNCTION ANONYMOUS_FUNCTION ANONYMOUS_FUNCTION)"},
          {"<ui:a w=1> f(); <b/> </c>",
           "(TAG (TAG_NAME a ui) (TAG_ATTR_LIST (TAG_ATTR w 1)) (FUNCTION_CALL f) (TAG (TAG_NAME b) TAG_ATTR_LIST))"},
      });
}

// A lone statement is the root itself, while several are gathered under a root printed as `nil`.
// Some forms are rewritten: `while` becomes a `for` with empty start and step parts, and `o[i] -=
// 1` becomes an assignment that holds its target twice. An `else` belongs to the nearest `if`.
TEST(Parser, BuildsStatements) {
  ExpectTrees(
      EntryRule::Script,
      {
          {"", ""},
          {"\xEF\xBB\xBF"
           "a; b;",
           "(nil a b)"},
          {"o[i] -= 1;", "(ASSIGNMENT (ARRAY_ACCESS o i) (MINUS (ARRAY_ACCESS o i) 1))"},
          {"{} {}; {a = 1;}", "(nil BLOCK OBJECT_LITERAL (BLOCK (ASSIGNMENT a 1)))"},
          {"if (a) if (b) c; else d;", "(IF_STATEMENT a (IF_STATEMENT b c d))"},
          {"while (a) break;", "(FOR_STATEMENT FOR_INIT (FOR_CONDITION a) FOR_ITERATOR (FOR_BODY BREAK))"},
          {"for (a, b; ; c, d) {}", "(FOR_STATEMENT (FOR_INIT a b) FOR_CONDITION (FOR_ITERATOR c d) (FOR_BODY BLOCK))"},
          {"for (var k in o) return;", "(FOREACH_STATEMENT k o RETURN var)"},
          {"switch (v) { case a: b; default: }", "(SWITCH v (SWITCH_CASE a) b SWITCH_CASE_ELSE)"},
          {"try {} catch (e) { throw e; }",
           "(TRY_CATCH BLOCK (TRY_CATCH_CASE (BLOCK (TRY_CATCH_TRHOW e)) e) TRY_CATCH_FINAL)"},
          {"try {} finally {}", "(TRY_CATCH BLOCK TRY_CATCH_CASE (TRY_CATCH_FINAL BLOCK))"},
          {"import a.b.*; delete a.b;", "(nil (IMPORT a . b . *) (DELETE_PROP (PROPERTY_ACCESS a b)))"},
          {"public template <B> (a, b) <C/>;",
           "(TEMPLATE_DEFINE B (PARAMETER_DEFINES a b) (TAG (TAG_NAME C) TAG_ATTR_LIST))"},
      });
}

TEST(Parser, RecordsWhatEachScopeDeclares) {
  const CompiledScript script =
      Parse("private function f(a, b) { if (a) { function g() {} var v = 1; } }\nvar h = x => x, k = () => {};",
            {.filename = "s.js"});
  // The count is asserted because the lines below index this list; a shorter one must end the test
  // first.
  ASSERT_EQ(script.RootScope->Functions.size(), 2);  // an arrow function with an expression body is in no list
  EXPECT_EQ(script.RootScope->Variables.size(), 2);
  const FunctionInfo& f = *script.RootScope->Functions[0];
  EXPECT_THAT(f.Args, ElementsAre("a", "b"));
  EXPECT_EQ(f.ScopeModifier, MemberScopeModifier::Private);
  EXPECT_EQ(f.Filename, "s.js");
  EXPECT_FALSE(f.IsInner);
  // `g` and `v` stand inside an `if` block, yet they are listed in the scope of `f`: the block
  // does not get them for itself.
  EXPECT_TRUE(f.InnerScope->Functions.at(0)->IsInner);
  // The link to the outer scope is weak and has to be locked before it can be compared.
  EXPECT_EQ(f.InnerScope->Functions[0]->OuterScope.lock(), f.InnerScope);
  EXPECT_TRUE(f.InnerScope->Variables.at(0)->HasInitialValue());
  const FunctionInfo& k = *script.RootScope->Functions[1];
  EXPECT_TRUE(k.IsAnonymous);
  // The position is that of the parameter list's opening parenthesis, column 20 on the second
  // line, not that of the name `k` at 16.
  EXPECT_EQ(std::pair(k.Line, k.CharIndex), std::pair(2, 20));
}

// What a call of such a function can reach depends only on what the names and parameters (`#`) it calls hold. "+"
// marks one that may also loop over calls, "-" one of neither kind, "!" one that writes other names or members and
// "!!" one that may write any.
TEST(Parser, FindsTheFunctionsThatOnlyCallByName) {
  // A call is written as its name, then `#` and an index if the name is a parameter, then the
  // fewest arguments that any call of it passes. In the first row `f` is called with one argument
  // and with two, which gives `f:1`. Calls in arguments come first, so `g(h(n))` lists `h` before
  // `g`. A parameter that the body rebinds, even as a `catch` name, no longer counts as one that
  // can be called.
  const Case cases[] = {
      {"function f(n) { if (n < 2) return n; else { return f(n - 1) + f(n - 2, 1); } }", "f:1"},
      {"function f(n) { return g(n) && h() || 'x' == n; }", "g:1 h:0"},
      {"function f() {}", ""},
      {"var f = (n) => { return g(n * 2); };", "g:1"},
      {"function f(n) { return n ? 1 : g(); }", "-"},
      {"function f(n) { var x = n; return g(x); }", "g:1"},
      {"function f(n) { return m; }", ""},
      {"function f(g) { return g(1); }", "g#0:1"},
      {"function f(g, n) { g = n; return g(1); }", "-"},
      {"function f(g) { try { x.y; } catch (g) {} return g(1); }", "-"},
      {"function f(a) { return a.x + g(a.y); }", "g:1"},
      {"function f(o) { o.x = 1; return g(o.y); }", "g:1 !"},
      {"function f(o, k) { o[k] = 1; return g(); }", "g:0 !!"},
      {"function f(n) { return g(h(n)); }", "+ h:1 g:1"},
      {"function f(n) { n = 1; }", ""},
      {"function f(n) { m = n; }", "!"},
      {"function f(n) { var s = 0; for (var i = 0; i < n; i++) s += g(i, s); return s; }", "+ g:2"},
      {"function f(o) { o.x = g(); }", "-"},
      {"function f(n) { return this.g(n); }", "-"},
      {"function f(n) { return g(n); function g(x) { return x; } }", "-"},
      {"function f(n) { return -g(n); }", "-"},
      {"function f(n) { for (;;) g(n); }", "+ g:1"},
      {"function f(n) { for (var k in n) g(k); }", "-"},
  };
  for (const auto& [source, expected] : cases) {
    const CompiledScript script = Parse(source);
    // The outer function is declared first in every row, so it is entry 0 even where another is
    // nested in it.
    const FunctionInfo& f = *script.RootScope->Functions.at(0);
    std::string found = f.CallsOnlyByName ? "" : f.WritesOnlyOwnNames ? "+" : "-";
    for (const FunctionInfo::NamedCall& call : f.NamedCalls) {
      const std::string parameter = call.Parameter < 0 ? "" : "#" + std::to_string(call.Parameter);
      found += (found.empty() ? "" : " ") + call.Name.Utf8() + parameter + ":" + std::to_string(call.FewestArguments);
    }
    // `WrittenNames` is a set of bits, and all bits set stands for any name. An unsigned type
    // narrower than `int` would be widened by `~` and never compare equal to zero here.
    if (f.WrittenNames != 0) found += (found.empty() ? "" : " ") + std::string(~f.WrittenNames == 0 ? "!!" : "!");
    EXPECT_EQ(found, expected) << source;
  }
}

// Columns count from 0, and an error at the end of the text points one past the last character, as
// 9 for `var a = 1`. A statement that fits no rule is blamed on its first token, so `private var
// x;` reports char 0.
TEST(Parser, WordsItsErrors) {
  const Case cases[] = {
      {"function f() { ) }", "at char 15 on line 1, expect RCURLY"},
      {"var x = ;", "at char 8 on line 1, unexpected token ;"},
      {"a;\n a + b;", "at char 3 on line 2, unexpected token +"},
      {"{ return }", "at char 9 on line 1, missing SEMI"},
      {"var a = 1", "at char 9 on line 1, expect SEMI"},
      {"private var x;", "at char 0 on line 1, unexpected token private"},
      {"for (k of o) {}", "at char 0 on line 1, unexpected token for"},
      {"x = 1 +", "at char 7 on line 1, unexpected token <EOF>"},
      {"x = a.new;", "at char 6 on line 1, expect IDENTIFIER"},
      {"import a.;", "at char 9 on line 1"},
  };
  for (const auto& [source, expected] : cases) {
    // With this option the first error ends the parse: exactly one message is kept and there is no
    // tree.
    const CompiledScript script = Parse(source, {.stop_at_first_error = true});
    ASSERT_EQ(script.CompilingErrors.size(), 1) << source;
    EXPECT_EQ(script.CompilingErrors[0].Message, "syntax error " + expected);
    EXPECT_EQ(script.RootNode, nullptr);
  }
}

// Without the option to stop, each of the three errors is recorded and parsing resumes. The
// missing value becomes an `<invalid>` node, and `f` stays in both the tree and the scope although
// its body is broken.
TEST(Parser, GoesOnAfterErrors) {
  const CompiledScript script = Parse("a = ; break label; function f() { ) } b;");
  EXPECT_EQ(TreeOf(script), "(nil (ASSIGNMENT a <invalid>) BREAK FUNCTION_DEFINE b)");
  EXPECT_EQ(script.CompilingErrors.size(), 3);
  EXPECT_EQ(script.RootScope->Functions.size(), 1);
}

// Text after the object is passed over, a missing colon or closing brace is tolerated, and a
// source that is not an object gives an empty one. Strings added together in a key are joined
// while parsing, whereas the same sum in a value stays a `PLUS` node.
TEST(Parser, ReadsWhatItCanOfJson) {
  const Case cases[] = {
      {"{, a: 1, \"b\": x,,} anything", "(OBJECT_LITERAL a 1 \"b\" x)"},
      {"{a 1}", "(OBJECT_LITERAL a 1)"},
      {"{a: 1", "(OBJECT_LITERAL a 1)"},
      {"{a: }", "(OBJECT_LITERAL a <invalid>)"},
      {R"({'"' + "'": "a" + "b"})", R"((OBJECT_LITERAL "' (PLUS "a" "b")))"},
      {"{1: 2}", "OBJECT_LITERAL"},
      {"[1, 2]", "OBJECT_LITERAL"},
      {"\"text\"", "OBJECT_LITERAL"},
  };
  for (const auto& [source, tree] : cases) EXPECT_EQ(TreeOf(Parse(source, {EntryRule::Json})), tree) << source;
}

// A second semicolon ends the script, so `b` never reaches the tree. Such text yields a warning
// and no error, which is why a caller has to look at both lists.
TEST(Parser, WarnsOfTextThatItPassesOver) {
  const Case cases[] = {
      {"a;; b;", "text ignored from char 2 on line 1"},
      {"a;\n 'b;", "unreadable text dropped at char 1 on line 2"},
      {"a; /* b;", "unreadable text dropped at char 3 on line 1"},
  };
  for (const auto& [source, warning] : cases) {
    const CompiledScript script = Parse(source);
    EXPECT_EQ(TreeOf(script), "a");
    EXPECT_THAT(script.CompilingErrors, IsEmpty());
    EXPECT_THAT(script.Warnings, ElementsAre(warning));
  }
}

// A chain of one level's operators is as deep as it is long; it counts as one level of nesting, whatever its length.
TEST(Parser, BuildsLongChainsOfOperators) {
  const CompiledScript sum = Parse("x = 1" + Repeat(" + 1", 9'999) + ";");
  ASSERT_THAT(sum.CompilingErrors, IsEmpty());
  // Child 1 is the assigned value. The chain leans left, so its top node is the last `+` and each
  // step to child 0 reaches the operator before it.
  const Node* link = &sum.RootNode->Child(1);
  EXPECT_EQ(link->chain_length, 9'999);
  for (int length = 9'999; length > 0; --length, link = &link->Child(0)) {
    ASSERT_EQ(link->kind, NodeKind::PLUS);
    ASSERT_EQ(link->chain_length, length);
    // The first `+` stands at column 6 and each further one four columns on, which gives 4 *
    // length + 2.
    ASSERT_EQ(link->column, 4 * length + 2);
  }
  EXPECT_EQ(link->shape, Shape::Number);
  // Levels mix, and a chain inside a chain's operand is one level deeper.
  ExpectTrees(EntryRule::Expression, {{"a - b + c * d - e", "(MINUS (PLUS (MINUS a b) (MUL c d)) e)"}});
  // The outer chain has 4,000 additions, and every second operand is a chain of 40 products. Depth
  // must not add up from one operand to the next.
  const std::string text = "var t = \"a\"" + Repeat("\n  + \"b\" + (1" + Repeat(" * 2", 40) + ")", 2'000) + ";";
  EXPECT_THAT(Parse(text).CompilingErrors, IsEmpty());
  EXPECT_THAT(Parse("function f(n) { return g(n)" + Repeat(" + g(n)", 5'000) + "; }").CompilingErrors, IsEmpty());
  const CompiledScript calls = Parse("function f(n) { return n" + Repeat(" - g(n, 1)", 5'000) + " + h(); }");
  const FunctionInfo& f = *calls.RootScope->Functions.at(0);
  EXPECT_TRUE(f.CallsOnlyByName);
  // The 5,000 calls of `g` share one entry, and entries keep the order in which the names first
  // appear.
  ASSERT_EQ(f.NamedCalls.size(), 2);
  EXPECT_EQ(f.NamedCalls[0].Name.Utf8(), "g");
  EXPECT_EQ(f.NamedCalls[1].Name.Utf8(), "h");
  // Such a chain has a frame of its own, which only a body that reads nothing but its parameters goes without.
  const CompiledScript widened = Parse("function f(n) { var s = n; return s" + Repeat(" - g(n, 1)", 50) + "; }");
  EXPECT_FALSE(widened.RootScope->Functions.at(0)->WritesOnlyOwnNames);
}

// Brackets, prefix operators, blocks and member accesses all count towards depth, even when the
// source is well formed, as with 1,000 matched parentheses. The two size limits are separate: the
// row of spaces has no tokens to count and can fail only on its bytes.
TEST(Parser, RefusesAbsurdSources) {
  const Case cases[] = {
      {"x = " + Repeat("(", 50'000), "nested too deeply"},
      {"x = " + Repeat("!", 50'000) + "a;", "nested too deeply"},
      {Repeat("{", 50'000), "nested too deeply"},
      {"x = " + Repeat("(", 1'000) + "1" + Repeat(")", 1'000) + ";", "nested too deeply"},
      {"x = 1" + Repeat(" + (1", 1'000) + Repeat(")", 1'000) + ";", "nested too deeply"},
      {"x" + Repeat(".y", 5'000) + ";", "nested too deeply"},
      {Repeat("a;", kMaxTokens), "text too large"},
      {std::string(kMaxSourceBytes + 1, ' '), "text too large"},
  };
  for (const auto& [source, expected] : cases) {
    const CompiledScript script = Parse(source);
    EXPECT_EQ(script.RootNode, nullptr);
    ASSERT_EQ(script.CompilingErrors.size(), 1) << source.substr(0, 20);
    EXPECT_THAT(script.CompilingErrors[0].Message, HasSubstr(expected));
  }
  // A long `else if` ladder is accepted, although each `if` sits in the `else` of the one before.
  EXPECT_NE(Parse("if (a) b;" + Repeat(" else if (a) b;", 500)).RootNode, nullptr);
  // The value needs 33 bits. It is the size that counts, not the number of digits: 0x000000001 is
  // read as 1 in the expression table.
  EXPECT_TRUE(Parse("x = 0x100000000;").FatalError);
}

}  // namespace
}  // namespace quorvel::script
