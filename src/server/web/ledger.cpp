/*
 * Stores what players leave in SQLite tables, with one statement for each call through
 * `database_`. The constructor creates the tables that the other methods rely on. Values are bound
 * to placeholders and not joined into the SQL, and numbers come back as text that has to be
 * parsed.
 */
#include "server/web/ledger.h"

#include "engine/base/numbers.h"

namespace quorvel::server {
namespace {

// IF NOT EXISTS leaves a present table as it is, so a column added here does not reach a database
// that was created earlier.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS counts (sid INTEGER PRIMARY KEY, downloads INTEGER DEFAULT 0, likes INTEGER DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS comments (id INTEGER PRIMARY KEY, time TEXT DEFAULT CURRENT_TIMESTAMP, sid INTEGER, "
    "name TEXT, text TEXT)",
    "CREATE INDEX IF NOT EXISTS comments_by_story ON comments (sid)",
    "CREATE TABLE IF NOT EXISTS feedback (id INTEGER PRIMARY KEY, time TEXT DEFAULT CURRENT_TIMESTAMP, email TEXT, "
    "appver TEXT, description TEXT, save TEXT)"};

}  // namespace

Ledger::Ledger(const Path& file) : database_(file) {
  for (const char* statement : kSchema) database_.Run(statement);
  // Feedback holds players' addresses.
  using std::filesystem::perms;
  // This replaces the file's whole mode, which takes access from the group and others. It follows
  // the schema because SQLite may put off creating the file until something is written.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
}

void Ledger::CountDownload(int sid) {
  // The first call inserts a row with 1; later ones meet the primary key and add 1 instead. As
  // this is one statement, no count is lost between a read and a write.
  database_.Run("INSERT INTO counts (sid, downloads) VALUES (?, 1) ON CONFLICT DO UPDATE SET downloads = downloads + 1",
                {sid});
}

void Ledger::CountLike(int sid) {
  database_.Run("INSERT INTO counts (sid, likes) VALUES (?, 1) ON CONFLICT DO UPDATE SET likes = likes + 1", {sid});
}

void Ledger::AddComment(int sid, const Comment& comment) {
  // The table fills in `id` and `time` itself.
  database_.Run("INSERT INTO comments (sid, name, text) VALUES (?, ?, ?)", {sid, comment.name, comment.text});
}

void Ledger::AddFeedback(const Feedback& feedback) {
  database_.Run("INSERT INTO feedback (email, appver, description, save) VALUES (?, ?, ?, ?)",
                {feedback.email, feedback.appver, feedback.description, feedback.save});
}

std::int64_t Ledger::FeedbackBytes() {
  // The casts make length() count bytes and not characters: "名" counts as 3. The sum over an empty
  // table is NULL, which coalesce turns into 0, and an aggregate yields one row even then.
  const auto rows = database_.Run(
      "SELECT coalesce(sum(length(CAST(email AS BLOB)) + length(CAST(appver AS BLOB)) + length(CAST(description AS "
      "BLOB)) + "
      "length(CAST(save AS BLOB))), 0) FROM feedback");
  return ParseNumber<std::int64_t>(rows.front().front()).value_or(0);
}

// Must cover the same four fields as the sum in FeedbackBytes, or sizes counted one by one would
// drift from a recount.
std::int64_t Bytes(const Feedback& feedback) {
  return static_cast<std::int64_t>(feedback.email.size() + feedback.appver.size() + feedback.description.size() +
                                   feedback.save.size());
}

void Ledger::FillCounts(MetaDataStory& entry) {
  // ?1 uses the one bound value three times. The outer SELECT gives one row even for an unknown
  // story; its missing counts are NULL, arrive as empty text and end as 0.
  const auto rows = database_.Run(
      "SELECT (SELECT downloads FROM counts WHERE sid = ?1), (SELECT likes FROM counts WHERE sid = ?1), "
      "(SELECT count(*) FROM comments WHERE sid = ?1)",
      {entry.sid});
  const Database::Row& counts = rows.front();
  entry.downloads = ParseNumber(counts[0]).value_or(0);
  entry.star_counts = ParseNumber(counts[1]).value_or(0);
  entry.comments = ParseNumber(counts[2]).value_or(0);
}

std::vector<Comment> Ledger::Comments(int sid) {
  // Sorted by id, since the times are only exact to the second.
  const auto rows =
      database_.Run("SELECT name, text FROM comments WHERE sid = ? ORDER BY id DESC LIMIT ?", {sid, kCommentsShown});
  std::vector<Comment> comments;
  comments.reserve(rows.size());
  for (const Database::Row& row : rows) comments.push_back({row[0], row[1]});
  return comments;
}

}  // namespace quorvel::server
