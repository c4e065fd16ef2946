/*
 * Builds whole HTML pages as strings: a shared head and escaped title, then either the comment
 * form with its comments or a single paragraph. Text is escaped here as it enters the markup, so
 * callers pass it plain; text escaped beforehand would show its entities to the reader.
 */
#include "server/web/pages.h"

#include "engine/base/format.h"

namespace quorvel::server {
namespace {

// Joined with + and kept out of Format, whose placeholders are written with the same braces as
// these style rules.
constexpr const char* kHead = R"(<!DOCTYPE html>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width">
<style>
body { max-width: 36em; margin: 2em auto; padding: 0 1em; font-family: sans-serif; background: #f4ecd8; color: #2b2118 }
blockquote { white-space: pre-wrap; overflow-wrap: anywhere }
input, textarea { display: block; width: 100%; margin-bottom: 1em }
</style>
)";

// A pattern for Format: CommentPage puts kLongestName and kLongestComment in the two places, so
// the browser's limits follow those constants.
constexpr const char* kCommentForm = R"(<form method="post">
<label>Name / 名字<input name="name" maxlength="{0}" required></label>
<label>Comment / 評論<textarea name="text" rows="4" maxlength="{1}" required></textarea></label>
<button>Send / 送出</button>
</form>
)";

std::string Escaped(std::string_view text) {
  // With both quotes included, the result also fits inside an attribute. Bytes of multi-byte UTF-8
  // characters match none of these and pass unchanged.
  constexpr std::string_view kMarkup = "&<>\"'";
  std::string escaped;
  for (const char character : text) {
    if (kMarkup.find(character) == kMarkup.npos) {
      escaped += character;
    } else {
      // The cast makes Format write the character's number: "<" becomes "&#60;".
      escaped += Format("&#{0};", static_cast<int>(character));
    }
  }
  return escaped;
}

std::string Heading(const std::string& title) {
  return kHead + Format("<title>{0} - Quorvel</title>\n<h1>{0}</h1>\n", Escaped(title));
}

}  // namespace

std::string CommentPage(const std::string& title, const std::vector<Comment>& comments) {
  std::string page = Heading(title) + Format(kCommentForm, kLongestName, kLongestComment);
  for (const Comment& comment : comments) {
    // Players' text goes in as arguments and not as part of the pattern, so braces in a comment
    // are not taken for placeholders.
    page += Format("<h3>{0}</h3>\n<blockquote>{1}</blockquote>\n", Escaped(comment.name), Escaped(comment.text));
  }
  return page;
}

std::string NoticePage(const std::string& title, const std::string& text) {
  return Heading(title) + "<p>" + Escaped(text) + "</p>\n";
}

}  // namespace quorvel::server
