#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "server/accounts/accounts.h"
#include "server/web/database.h"

namespace quorvel::server {
namespace {

struct AccountsTest : testing::Test {
  Path File() const { return folder.path() / "accounts.db"; }
  std::string StoredHash(int uid) const {
    Database database(File());
    return database.Run("SELECT password FROM users WHERE id = ?", {std::int64_t{uid}}).front().front();
  }
  TemporaryFolder folder;
};

TEST(UserNames, NamesThatHideCharactersOrChangeHowOthersReadAreNoNewUsersNames) {
  for (const std::string& name : std::vector<std::string>{
           "a\u0085b",   // C1 controls
           "a\u009bb",   //
           "\u200b",     // only a zero-width space
           "\ufeffWen",  // a byte-order mark
           "Wen\u200b",  // a zero-width space behind a name
           "\u200eWen",  // bidirectional marks, overrides and isolates
           "\u202eneW",  //
           "Wen\u2066",  //
           "Wen\u034f",  // invisible joiners and variation selectors
           "Wen\ufe0f",  //
           "\u3164",     // a filler that shows nothing
           "\ue000",     // private use
           "a\u0378b",   // unassigned
           "a\u2028b",   // a line separator
           " Wen",
           "Wen ",          // white space at an end
           "Wen  Li",       // or two in a row
           "Wen\u3000",     // in a wide form too
           "\uff01\u3000",  //
           std::string(49, 'x'),
           "a\nb",
           "",
           "\u3000",
       }) {
    EXPECT_FALSE(NewUserName(name)) << name;
  }
  for (const std::string name : {"Wen", "劉備", "Wen Li", "café", "ｗｅｎ", "이순신", "Ольга"}) {
    EXPECT_TRUE(NewUserName(name)) << name;
  }
}

TEST_F(AccountsTest, NamesThatDifferOnlyInCaseWidthOrUnicodeFormNameOneUser) {
  Accounts accounts(File(), PasswordCost::Least());
  for (const auto& names : std::vector<std::vector<std::string>>{
           {"cafe\u0301", "café", "CAFÉ", "Cafe\u0301"},
           {"admin", "ＡＤＭＩＮ", "ａｄｍｉｎ", "Admin"},
           {"Straße", "STRASSE", "strasse"},
           {"劉備"},
       }) {
    const auto first = accounts.LoginWithPassword(names[0], "pw");
    ASSERT_TRUE(first) << names[0];
    // Stored composed, as written.
    EXPECT_EQ(first->nickname, NewUserName(names[0])->shown);
    for (const std::string& name : names) {
      const auto again = accounts.LoginWithPassword(name, "pw");
      ASSERT_TRUE(again) << name;
      EXPECT_EQ(again->uid, first->uid) << name;
      EXPECT_EQ(again->nickname, first->nickname) << name;
      EXPECT_TRUE(accounts.LoginWithCode(name, again->code)) << name;
      // Another password is a wrong one, not a user of his own.
      EXPECT_FALSE(accounts.LoginWithPassword(name, "other")) << name;
    }
  }
  EXPECT_EQ(accounts.LoginWithPassword("café", "pw")->nickname, "caf\u00e9");
  EXPECT_FALSE(accounts.LoginWithPassword("\u202eneW", "pw"));
  EXPECT_NE(accounts.LoginWithPassword("刘备", "pw")->uid, accounts.LoginWithPassword("劉備", "pw")->uid);
}

TEST_F(AccountsTest, UsersOfAnOlderFileKeepTheirNamesAndLogInAsBefore) {
  // An older file compared names byte for byte, so it may hold names that look alike, and names no new user may take.
  std::string hash;
  {
    Accounts maker(folder.path() / "maker.db", PasswordCost::Least());
    const int uid = maker.LoginWithPassword("maker", "pw")->uid;
    hash = Database(folder.path() / "maker.db")
               .Run("SELECT password FROM users WHERE id = ?", {std::int64_t{uid}})
               .front()
               .front();
  }
  const std::vector<std::string> old_names = {"Wen", "wen", "Wen\u200b", "cafe\u0301", "caf\u00e9", "\u202eneW"};
  {
    Database old(File());
    old.Run(
        "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, password TEXT NOT "
        "NULL)");
    old.Run("INSERT INTO sqlite_sequence (name, seq) VALUES ('users', 1)");
    for (const std::string& name : old_names) {
      old.Run("INSERT INTO users (name, password) VALUES (?, ?)", {std::string_view(name), std::string_view(hash)});
    }
  }
  Accounts accounts(File(), PasswordCost::Least());
  for (std::size_t i = 0; i < old_names.size(); ++i) {
    const auto user = accounts.LoginWithPassword(old_names[i], "pw");
    ASSERT_TRUE(user) << old_names[i];
    EXPECT_EQ(user->uid, static_cast<int>(i) + 2) << old_names[i];
    EXPECT_EQ(user->nickname, old_names[i]);
    EXPECT_TRUE(accounts.LoginWithCode(old_names[i], user->code)) << old_names[i];
  }
  // Another form of a name finds the first user who had its key.
  EXPECT_EQ(accounts.LoginWithPassword("WEN", "pw")->uid, 2);
  EXPECT_EQ(accounts.LoginWithPassword("ＣＡＦＥ\u0301", "pw")->uid, 5);
  // Opened again, nothing moves.
  Accounts reopened(File(), PasswordCost::Least());
  EXPECT_EQ(reopened.LoginWithPassword("wen", "pw")->uid, 3);
  EXPECT_EQ(reopened.LoginWithPassword("Wen\u200b", "pw")->uid, 4);
}

TEST_F(AccountsTest, APasswordHashedAtAnotherCostIsHashedAgainAtItsNextLogin) {
  const int uid = Accounts(File(), PasswordCost::Least()).LoginWithPassword("liu", "peach")->uid;
  const std::string cheap = StoredHash(uid);

  Accounts accounts(File(), PasswordCost::Interactive());
  EXPECT_FALSE(accounts.LoginWithPassword("liu", "plum"));
  EXPECT_EQ(StoredHash(uid), cheap);
  ASSERT_TRUE(accounts.LoginWithPassword("liu", "peach"));
  const std::string rehashed = StoredHash(uid);
  EXPECT_TRUE(rehashed.starts_with("$argon2id$v=19$m=9216,t=4,p=1$")) << rehashed;
  ASSERT_TRUE(accounts.LoginWithPassword("liu", "peach"));
  EXPECT_EQ(StoredHash(uid), rehashed);
  // And the older cost still reads the newer hash.
  EXPECT_TRUE(Accounts(File(), PasswordCost::Least()).LoginWithPassword("liu", "peach"));
}

}  // namespace
}  // namespace quorvel::server
