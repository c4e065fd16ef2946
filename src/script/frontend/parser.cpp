#include "script/frontend/parser.h"

#include <bitset>
#include <deque>

#include "engine/base/format.h"
#include "engine/base/utf8.h"
#include "script/frontend/lexer.h"
#include "script/frontend/tree_builder.h"

namespace quorvel::script {
namespace {

// Rules in progress: about 150 nested parentheses or literals.
constexpr unsigned kMaxRuleDepth = 2600;
constexpr std::size_t kMaxErrors = 100;
// The parser's runtime sets up large pools for even the shortest text.
constexpr int kStepsPerParse = 25'000;
constexpr int kStepsPerToken = 250;
constexpr int kLastTokenKind = static_cast<int>(NodeKind::TILDE);

// The samples with which the generator's numbering is checked below.
constexpr int kKindNumbers[] = {static_cast<int>(NodeKind::AND), static_cast<int>(NodeKind::IDENTIFIER),
                                static_cast<int>(NodeKind::SEMI), static_cast<int>(NodeKind::XOR), kLastTokenKind};

// Turns each key of the form `"a" + 'b'` into one identifier token, whose text `joined_keys` then holds.
std::vector<Token> JoinKeys(const std::vector<Token>& tokens, std::deque<std::string>& joined_keys) {
  using enum NodeKind;
  std::vector<Token> result;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    result.push_back(tokens[i]);
    const bool may_be_key = i > 0 && (tokens[i - 1].kind == LCURLY || tokens[i - 1].kind == COMMA);
    if (!may_be_key || tokens[i].kind != STRING_LITERATE) continue;
    std::size_t last = i;
    while (tokens[last + 1].kind == PLUS && tokens[last + 2].kind == STRING_LITERATE) last += 2;
    if (last == i || tokens[last + 1].kind != COLON) continue;
    std::string& key = joined_keys.emplace_back();
    for (; i <= last; i += 2) key += tokens[i].text.substr(1, tokens[i].text.size() - 2);
    i = last;
    result.back().kind = IDENTIFIER;
    result.back().text = key;
  }
  return result;
}

}  // namespace
}  // namespace quorvel::script

// The generated header defines every token's name as a macro, so it comes after the last use of those names.
#undef NAN
#include "QelScriptParser.h"

extern pANTLR3_UINT8 QelScriptParserTokenNames[];

namespace quorvel::script {
namespace {

static_assert(kKindNumbers[0] == AND && kKindNumbers[1] == IDENTIFIER && kKindNumbers[2] == SEMI &&
                  kKindNumbers[3] == XOR && kKindNumbers[4] == T__146,
              "NodeKind must list the tokens of QelScript.g");

using TokenSet = std::bitset<kLastTokenKind + 1>;

TokenSet ToTokenSet(const ANTLR3_BITSET_LIST& list) {
  TokenSet set;
  for (unsigned word = list.length; word-- > 0;) set = set << ANTLR3_BITSET_BITS | TokenSet(list.bits[word]);
  return set;
}

// One run of the generated parser over a token list. It replaces the runtime's matching, reporting and recovery,
// which print to the console and keep every error alive. Nothing is ever thrown through the generated code: to end
// early, the input is moved to its end and every rule returns by itself.
class ParserRun {
 public:
  ParserRun(const std::vector<Token>& tokens, const ParseOptions& options, std::vector<SyntaxError>& errors)
      : tokens_(tokens), options_(options), errors_(errors) {
    OpenTokenStream();
    parser_ = QelScriptParserNew(stream_);
    const pANTLR3_BASE_RECOGNIZER recognizer = parser_->pParser->rec;
    state_ = recognizer->state;
    state_->userp = this;
    state_->exception = &failure_;
    recognizer->exConstruct = [](pANTLR3_BASE_RECOGNIZER self) { Of(self).Fail(); };
    recognizer->reportError = [](pANTLR3_BASE_RECOGNIZER self) { Of(self).ReportError(); };
    recognizer->recover = [](pANTLR3_BASE_RECOGNIZER self) { Of(self).Resynchronise(); };
    recognizer->recoverFromMismatchedSet = [](pANTLR3_BASE_RECOGNIZER, pANTLR3_BITSET_LIST) -> void* {
      return nullptr;
    };
    recognizer->match = [](pANTLR3_BASE_RECOGNIZER self, ANTLR3_UINT32 kind, pANTLR3_BITSET_LIST follow) -> void* {
      return Of(self).Match(static_cast<int>(kind), *follow);
    };
    // Every level of nesting consumes a token, so this is where its depth is watched.
    runtime_consume_ = input_->consume;
    input_->consume = [](pANTLR3_INT_STREAM input) {
      static_cast<ParserRun*>(static_cast<pANTLR3_TOKEN_STREAM>(input->super)->tokenSource->super)->Consume();
    };
  }
  ParserRun(const ParserRun&) = delete;
  ~ParserRun() {
    state_->exception = nullptr;
    parser_->free(parser_);
    stream_->free(stream_);
    token_factory_->close(token_factory_);
    source_.strFactory->close(source_.strFactory);
  }

  // The tree lives as long as this object; there is none after an early end.
  pANTLR3_BASE_TREE Run() {
    pANTLR3_BASE_TREE tree = options_.rule == EntryRule::Script       ? parser_->script(parser_).tree
                             : options_.rule == EntryRule::Expression ? parser_->expression(parser_).tree
                                                                      : parser_->jsonParse(parser_).tree;
    return halted_ ? nullptr : tree;
  }

  const Token& NextToken() const { return tokens_[std::min<std::size_t>(input_->index(input_), tokens_.size() - 1)]; }

 private:
  static ParserRun& Of(pANTLR3_BASE_RECOGNIZER recognizer) {
    return *static_cast<ParserRun*>(recognizer->state->userp);
  }

  void OpenTokenStream() {
    token_factory_ = antlr3TokenFactoryNew(nullptr);
    source_.super = this;
    source_.strFactory = antlr3StringFactoryNew(ANTLR3_ENC_8BIT);
    antlr3SetTokenAPI(&source_.eofToken);
    source_.eofToken.type = ANTLR3_TOKEN_EOF;
    source_.eofToken.strFactory = source_.strFactory;
    source_.nextToken = [](pANTLR3_TOKEN_SOURCE source) {
      ParserRun& run = *static_cast<ParserRun*>(source->super);
      return run.handed_out_ + 1 < run.tokens_.size() ? run.Wrap(run.tokens_[run.handed_out_++]) : &source->eofToken;
    };
    stream_ = antlr3CommonTokenStreamSourceNew(static_cast<ANTLR3_UINT32>(tokens_.size()), &source_);
    input_ = stream_->tstream->istream;
    Ahead(1);  // fills the stream
  }

  pANTLR3_COMMON_TOKEN Wrap(const Token& token) {
    const pANTLR3_COMMON_TOKEN wrapper = token_factory_->newToken(token_factory_);
    wrapper->type = static_cast<ANTLR3_UINT32>(token.kind);
    wrapper->channel = ANTLR3_TOKEN_DEFAULT_CHANNEL;
    wrapper->strFactory = source_.strFactory;
    wrapper->custom = const_cast<Token*>(&token);
    return wrapper;
  }

  int Ahead(int distance) const { return static_cast<int>(input_->_LA(input_, distance)); }
  bool NextIsIn(const TokenSet& set) const { return Ahead(1) >= 0 && set[Ahead(1)]; }
  bool AtEnd() const { return NextToken().kind == NodeKind::END_OF_INPUT; }

  unsigned RuleDepth() const { return state_->following->size(state_->following); }
  // What may follow the call of a rule in progress, counted from the outermost.
  TokenSet FollowOfCall(unsigned depth) const {
    return ToTokenSet(*static_cast<pANTLR3_BITSET_LIST>(state_->following->get(state_->following, depth)));
  }

  void Consume() {
    runtime_consume_(input_);
    if (RuleDepth() <= kMaxRuleDepth) return;
    Report(", nested too deeply");
    Halt();
  }

  pANTLR3_COMMON_TOKEN Take() {
    const pANTLR3_COMMON_TOKEN token = stream_->tstream->_LT(stream_->tstream, 1);
    Consume();
    return token;
  }

  // Repairs a mismatch where skipping or assuming a single token will do.
  pANTLR3_COMMON_TOKEN Match(int kind, const ANTLR3_BITSET_LIST& follow) {
    if (Ahead(1) == kind) return Take();
    const std::string name(TokenName(static_cast<NodeKind>(kind)));
    if (Ahead(2) == kind) {
      Report(", expect " + name);
      runtime_consume_(input_);
      return Take();
    }
    if (!halted_ && MayFollow(ToTokenSet(follow))) {
      const Token& at = AtEnd() && tokens_.size() > 1 ? tokens_[tokens_.size() - 2] : NextToken();
      const std::string& text = assumed_texts_.emplace_back("<missing " + name + ">");
      assumed_tokens_.push_back({static_cast<NodeKind>(kind), text, at.line, at.column});
      Report(", missing " + name);
      return Wrap(assumed_tokens_.back());
    }
    Fail();
    failure_.type = ANTLR3_MISMATCHED_TOKEN_EXCEPTION;
    failure_.expecting = kind;
    return nullptr;
  }

  // Whether the next token can come after a place, looking through the ends of the rules in progress.
  bool MayFollow(TokenSet follow) const {
    if (RuleDepth() == 0 && follow[ANTLR3_EOR_TOKEN_TYPE]) return true;
    for (unsigned depth = RuleDepth(); !NextIsIn(follow); follow = FollowOfCall(--depth)) {
      if (depth == 0 || !follow[ANTLR3_EOR_TOKEN_TYPE]) return false;
    }
    return true;
  }

  void Fail() {
    state_->error = true;
    failure_.type = ANTLR3_RECOGNITION_EXCEPTION;
  }

  void ReportError() {
    if (failure_.type == ANTLR3_MISMATCHED_TOKEN_EXCEPTION) {
      Report(Format(", expect {0}", TokenName(static_cast<NodeKind>(failure_.expecting))));
    } else if (failure_.type == ANTLR3_NO_VIABLE_ALT_EXCEPTION) {
      Report(Format(", unexpected token {0}", NextToken().text));
    } else {
      Report("");
    }
  }

  void Report(std::string_view detail) {
    if (halted_) return;
    errors_.push_back(SyntaxErrorAt(NextToken().line, NextToken().column, detail));
    Meter::Charge(RuleDepth() + detail.size());
    if (options_.stop_at_first_error || errors_.size() >= kMaxErrors) Halt();
  }

  void Halt() {
    halted_ = true;
    while (!AtEnd()) runtime_consume_(input_);
  }

  // Skips to a token that some rule in progress can go on with, and at least one if the last error was here too.
  void Resynchronise() {
    state_->error = state_->failed = false;
    if (halted_) return;
    if (last_error_at_ == &NextToken()) runtime_consume_(input_);
    last_error_at_ = &NextToken();
    TokenSet resume;
    for (unsigned depth = 0; depth < RuleDepth(); ++depth) resume |= FollowOfCall(depth);
    while (!AtEnd() && !NextIsIn(resume)) runtime_consume_(input_);
  }

  const std::vector<Token>& tokens_;
  const ParseOptions& options_;
  std::vector<SyntaxError>& errors_;
  std::size_t handed_out_ = 0;
  std::deque<Token> assumed_tokens_;
  std::deque<std::string> assumed_texts_;
  const Token* last_error_at_ = nullptr;
  bool halted_ = false;

  ANTLR3_TOKEN_SOURCE source_{};
  ANTLR3_EXCEPTION failure_{};
  pANTLR3_TOKEN_FACTORY token_factory_;
  pANTLR3_COMMON_TOKEN_STREAM stream_;
  pANTLR3_INT_STREAM input_;
  void (*runtime_consume_)(pANTLR3_INT_STREAM);
  pQelScriptParser parser_;
  pANTLR3_RECOGNIZER_SHARED_STATE state_;
};

}  // namespace

std::string_view TokenName(NodeKind kind) {
  const int number = static_cast<int>(kind);
  if (number < 0) return "EOF";
  return number > kLastTokenKind ? "" : reinterpret_cast<const char*>(QelScriptParserTokenNames[number]);
}

CompiledScript Parse(std::string_view source, const ParseOptions& options) {
  CompiledScript script;
  script.RootScope = std::make_shared<StaticFunctionScope>();
  TokenList list = Tokenize(WithoutByteOrderMark(source));
  script.Warnings = std::move(list.warnings);
  if (list.too_large) {
    script.CompilingErrors.push_back(
        SyntaxErrorAt(list.tokens.back().line, list.tokens.back().column, ", text too large"));
    return script;
  }
  std::deque<std::string> joined_keys;
  if (options.rule == EntryRule::Json) list.tokens = JoinKeys(list.tokens, joined_keys);
  Meter::Charge(kStepsPerParse + list.tokens.size() * kStepsPerToken);

  ParserRun run(list.tokens, options, script.CompilingErrors);
  BuildTree(run.Run(), options, script);
  if (const Token& next = run.NextToken(); next.kind != NodeKind::END_OF_INPUT) {
    script.Warnings.push_back(Format("text ignored from char {0} on line {1}", next.column, next.line));
  }
  return script;
}

}  // namespace quorvel::script
