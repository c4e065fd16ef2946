#include "script/frontend/lexer.h"

#include "engine/base/format.h"
#include "script/frontend/meter.h"

namespace quorvel::script {
namespace {

constexpr std::size_t kMaxWarnings = 10;
constexpr int kStepsPerToken = 4;

bool IsHidden(NodeKind kind) {
  return kind == NodeKind::COMMENT || kind == NodeKind::LINE_COMMENT || kind == NodeKind::NEWLINE ||
         kind == NodeKind::WS;
}

// The lexer reads bytes, because its UTF-8 mode loses characters above U+FFFF, so positions are counted here.
struct Position {
  void Pass(std::string_view text) {
    for (const unsigned char byte : text) {
      if (byte == '\n') {
        ++line;
        column = 0;
      } else if ((byte & 0xC0) != 0x80) {
        column += byte >= 0xF0 ? 2 : 1;
      }
    }
  }

  int line = 1;
  int column = 0;
};

}  // namespace
}  // namespace quorvel::script

// The generated header defines every token's name as a macro, so it comes after the last use of those names.
#undef NAN
#include "QelScriptLexer.h"

namespace quorvel::script {
namespace {

// The generated lexer, one match at a time, with the runtime's error handling switched off.
class Matcher {
 public:
  explicit Matcher(std::string_view source) : source_(source) {
    auto* bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(source.empty() ? "" : source.data()));
    ANTLR3_UINT8 name[] = "script";
    input_ = antlr3StringStreamNew(bytes, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(source.size()), name);
    lexer_ = QelScriptLexerNew(input_);
    lexer_->pLexer->recover = [](pANTLR3_LEXER) {};
    lexer_->pLexer->rec->exConstruct = [](pANTLR3_BASE_RECOGNIZER recognizer) { recognizer->state->error = true; };
    state_ = lexer_->pLexer->rec->state;
    state_->exception = &failure_;
  }
  Matcher(const Matcher&) = delete;
  ~Matcher() {
    state_->exception = nullptr;
    lexer_->free(lexer_);
    input_->close(input_);
  }

  bool AtEnd() const { return Offset() >= source_.size(); }

  // The next token's kind and text, or INVALID and the text that is dropped.
  std::pair<NodeKind, std::string_view> Next() {
    const std::size_t start = Offset();
    state_->error = state_->failed = false;
    lexer_->mTokens(lexer_);
    if (state_->error) input_->istream->consume(input_->istream);
    return {state_->error ? NodeKind::INVALID : static_cast<NodeKind>(state_->type),
            source_.substr(start, Offset() - start)};
  }

 private:
  std::size_t Offset() const { return static_cast<char*>(input_->nextChar) - static_cast<char*>(input_->data); }

  std::string_view source_;
  pANTLR3_INPUT_STREAM input_;
  pQelScriptLexer lexer_;
  pANTLR3_RECOGNIZER_SHARED_STATE state_;
  ANTLR3_EXCEPTION failure_{};
};

}  // namespace

TokenList Tokenize(std::string_view source) {
  TokenList list;
  Position position;
  list.too_large = source.size() > kMaxSourceBytes;
  Meter::Charge(source.size());
  bool dropping = false;
  for (Matcher matcher(list.too_large ? "" : source); !matcher.AtEnd() && !list.too_large;) {
    const auto [kind, text] = matcher.Next();
    if (kind != NodeKind::INVALID) {
      if (!IsHidden(kind)) list.tokens.push_back({kind, text, position.line, position.column});
    } else if (!dropping && list.warnings.size() < kMaxWarnings) {
      list.warnings.push_back(
          Format("unreadable text dropped at char {0} on line {1}", position.column, position.line));
    }
    dropping = kind == NodeKind::INVALID;
    list.too_large = list.tokens.size() > kMaxTokens;
    position.Pass(text);
  }
  Meter::Charge(list.tokens.size() * kStepsPerToken);
  list.tokens.push_back({NodeKind::END_OF_INPUT, "<EOF>", position.line, position.column});
  return list;
}

}  // namespace quorvel::script
