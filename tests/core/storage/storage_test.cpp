/*
 * Tests how game data is packed into text, written to the data folder, read back and upgraded from
 * older layouts. The first tests work on strings alone; those with the fixture use a scratch
 * folder and a log capture. Many compare raw file contents, because the byte order mark, the
 * encoding and untouched files are part of what is promised.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "core/storage/encoding.h"
#include "core/storage/install.h"
#include "core/storage/upgrades.h"
#include "core/support/scratch_data_folder.h"
#include "core/support/small_story.h"
#include "engine/base/engine_log.h"
#include "engine/base/resources.h"

namespace quorvel {
namespace {

using testing::MatchesRegex;
using testing::StartsWith;

const std::string kMark = "\xEF\xBB\xBF";

// Decoding has to accept a leading byte order mark and line breaks inside the base64. H4sI is how
// the first three bytes of a gzip stream with deflate, 1F 8B 08, look in base64.
TEST(Encoding, IsBase64OfGzip) {
  // Made with another gzip writer.
  EXPECT_EQ(decode(kMark + "H4sIAAAAAAACA6uu\r\nBQBDv6ajAgAAAA=="), "{}");
  const std::string large = "三國" + std::string(100000, 'x');
  EXPECT_THAT(encode(large), StartsWith("H4sI"));
  EXPECT_EQ(decode(encode(large)), large);
}

TEST(Encoding, RefusesDamagedTruncatedAndOversizedData) {
  std::string text;
  // The largest square, 19999 * 19999 = 399960001, still fits an int.
  for (int number = 0; number < 20000; ++number) text += std::to_string(number * number);
  const std::string gzip = CompressUtil::Compress(text);
  EXPECT_THROW(decode("not base64!"), EncodingError);
  EXPECT_THROW(decode(Base64encode("not gzip")), EncodingError);
  EXPECT_THROW(CompressUtil::Decompress(gzip.substr(0, gzip.size() - 1)), EncodingError);
  EXPECT_THROW(CompressUtil::Decompress(gzip, text.size() - 1), EncodingError);

  // Unlike the gzip calls above, this pair is lenient: trailing bytes are ignored and a cut stream
  // gives the part that could be unpacked. Data of the wrong format still throws.
  const std::string zlib = CompressUtil::CompressBytes(text);
  EXPECT_EQ(CompressUtil::DecompressBytes(zlib + "trailing"), text);
  const std::string part = CompressUtil::DecompressBytes(zlib.substr(0, zlib.size() / 2));
  EXPECT_TRUE(!part.empty() && part.size() < text.size() && text.starts_with(part));
  EXPECT_THROW(CompressUtil::DecompressBytes(gzip), EncodingError);
}

class Files : public testing::Test {
 protected:
  LogCapture log;
  ScratchDataFolder folder;
};

TEST_F(Files, SavesOfficersAndInfoStartWithTheMarkAndAreEncodedAtMostOnce) {
  const auto story = SmallStory();
  ASSERT_TRUE(GameDB::WriteSave(*story, 3));
  ASSERT_TRUE(GameDB::WriteDB(GameDB::GetCustomHeroPath(), "{}"));
  ASSERT_TRUE(GameDB::WriteDB(GameDB::GetInfoPath(), "{}"));
  // EncodeRecord has already encoded the save, so writing may add just the mark. The info file
  // stays plain JSON.
  EXPECT_EQ(folder.Read("save_3.dat"), kMark + EncodeRecord(*story));
  EXPECT_EQ(folder.Read("custhero.dat"), kMark + encode("{}"));
  EXPECT_EQ(folder.Read("info"), kMark + "{}");
  EXPECT_EQ(ToJson(*GameDB::ReadSave(3)), ToJson(*story));
}

TEST_F(Files, ADecodedTextLosesItsOuterQuotesOnly) {
  // Escapes inside the quotes stay as they are, and a lone quote is kept because it has no
  // partner.
  for (const auto& [stored, read] : {std::pair{R"("a\"b")", R"(a\"b)"}, {"\"", "\""}, {"{}", "{}"}}) {
    folder.Write("file", encode(stored));
    EXPECT_EQ(GameDB::ReadDB(folder.path() / "file", true), read);
  }
  EXPECT_EQ(GameDB::ReadDB(folder.path() / "missing", true), "");
}

TEST_F(Files, AScriptPathStaysInTheDataFolder) {
  EXPECT_EQ(GameDB::GetScriptPath("story_1/main.js"), folder.path() / "story_1/main.js");
  EXPECT_FALSE(GameDB::GetScriptPath("/etc/passwd"));
  EXPECT_FALSE(GameDB::GetScriptPath("story_1/../../secret"));
}

TEST_F(Files, ADamagedPortraitPackIsDeletedAndARepeatedOneSkipped) {
  folder.Write("res_pack_1.dat", "junk");
  folder.Write("res_pack_2.dat", encode(R"({"rid":7,"title":"first"})"));
  folder.Write("res_pack_3.dat", encode(R"({"rid":7,"title":"second"})"));
  const std::vector<DataResPack> packs = GameDB::getExistResPackList();
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].title, "first");
  EXPECT_TRUE(log.Contains("res_pack_1.dat deserialize err,deleting it..."));
  EXPECT_TRUE(folder.Has("res_pack_3.dat"));

  // The damaged pack must not come back when the defaults are installed while packs 2 and 3 are
  // present.
  ASSERT_TRUE(InitDefaultResPack());
  EXPECT_FALSE(folder.Has("res_pack_1.dat"));
}

TEST(Upgrades, OldItemsGetNameAndDescriptionTables) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name":"A","att":"無","addon":"B"})", R"({"names":{"zh":"A"},"contents":{"zh":"B"}})"},
      {R"({"att":"X","addon":"無"})", R"({"contents":{"zh":"X\n"}})"},
      {R"({"name":"A","names":{},"att":"X"})", R"({"name":"A","names":{},"att":"X"})"},
      {"7", "7"}};
  // The sign 無 stands for no text, so it is dropped from the contents. An item that already has
  // names, or is no object, stays as it was, and the return value tells whether anything changed.
  for (const auto& [before, after] : cases) {
    Json story = ParseJson(std::string(R"({"info":{},"items":{"1":)") + before + "}}");
    EXPECT_EQ(UpdateDBVersion_names(story), std::string(before) != after);
    EXPECT_EQ(WriteJson(story["items"]["1"]), after);
  }
}

TEST_F(Files, UpgradesRewriteAFileOnceAndLeaveTheOthersAlone) {
  const std::string sound = kMark + EncodeRecord(*SmallStory());
  // The color 4294967551 is 2^32 + 255 and must be cut to 255, while -1 is left alone.
  folder.Write("save_1.dat", kMark + encode(R"({"groups":{"4":{"id":4,"color":4294967551},"5":{"color":-1}}})"));
  folder.Write("save_2.dat", sound);
  folder.Write("story_1.dat", "junk");
  folder.Write("story_2.dat", encode("[1]"));
  folder.Write("story_3.dat", encode(R"({"info":{},"items":{"1":{"name":"A"}}})"));
  UpdateStorySaveBeforeLoad("r1");

  const std::string upgraded = folder.Read("save_1.dat");
  EXPECT_THAT(upgraded, StartsWith("H4sI"));
  EXPECT_THAT(decode(upgraded), MatchesRegex(R"(.*"color":255.*"color":-1.*"updatelog":\["v:r1,time:[-0-9]{10},)"
                                             R"(info:fix group:4,color from:4294967551 to 255"\].)"));
  EXPECT_TRUE(log.Contains("update type1:False, type2:True"));
  EXPECT_EQ(GameDB::ReadStory(GameDB::GetStoryPath(3))->GetItem(1)->Name(), "A");
  EXPECT_EQ(folder.Read("save_2.dat"), sound);
  EXPECT_EQ(folder.Read("story_1.dat"), "junk");
  // A second run must find nothing to do; otherwise the file would change.
  UpdateStorySaveBeforeLoad("r2");
  EXPECT_EQ(folder.Read("save_1.dat"), upgraded);
}

TEST_F(Files, TheRunLogKeepsItsLastLinesAndIsWrittenWhenFlushed) {
  folder.Write("run.log", "one\ntwo\nthree\n");
  Log::RunLogLen = 2;
  Log::Init();
  Log::Run("four");
  EXPECT_EQ(folder.Read("run.log"), "one\ntwo\nthree\n");
  Log::Flush();
  EXPECT_THAT(folder.Read("run.log"), MatchesRegex("three\n[-0-9]{10} [:0-9]{8}:four\n"));
  EXPECT_FALSE(folder.Has("err.log"));

  Log::RunlogEnable = false;
  Log::Run("unwritten");
  Log::Flush();
  EXPECT_THAT(folder.Read("run.log"), testing::EndsWith("four\n"));
  Log::RunlogEnable = true;
  // Logging is on again here, so the empty file comes from the negative length.
  Log::RunLogLen = -1;
  Log::Run("five");
  Log::Flush();
  EXPECT_EQ(folder.Read("run.log"), "");
}

}  // namespace
}  // namespace quorvel
