/*
 * Compiles a private copy of the content sources and checks what is refused and what is written.
 * The fixture copies the sources into one temporary folder and compiles into another. The mistake
 * tests spoil one file at a time, expect a SourceError and put the file back, so each case starts
 * from sound sources. Road drawing is checked on tiny maps without the fixture, and the last test
 * reads a compiled story back.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "core/records/story.h"
#include "core/storage/encoding.h"
#include "engine/base/format.h"
#include "sources/source_file.h"
#include "world/terrain_grid.h"
#include "world/world.h"

namespace quorvel::world {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::ThrowsMessage;

// A copy of the real sources, to be spoilt.
class Compiler : public testing::Test {
 protected:
  // Each test gets a fresh fixture and so a fresh copy, and edits cannot reach the real sources or
  // another test.
  Compiler() {
    for (const char* part : {"descriptions", "maps", "stories", "tables", "texts", "biographies.txt", "cities.csv",
                             "houses.csv", "officers.csv", "treasures.csv"}) {
      std::filesystem::copy(Path(QUORVEL_CONTENT) / part, content.path() / part,
                            std::filesystem::copy_options::recursive);
    }
  }

  void Compile() { CompileWorld(content.path(), resources.path()); }

  TemporaryFolder content;
  TemporaryFolder resources;
};

TEST_F(Compiler, NamesFileAndLineOfAMistake) {
  const struct {
    const char* file;
    const char* sound;
    const char* spoilt;
    const char* message;
  } cases[] = {
      {"officers.csv", "\n3,", "\n2,", "\"2\" is not a number from 3"},
      {"officers.csv", "184:shu", "184:shoo", "unknown house shoo"},
      {"officers.csv", "wushuang", "xingyun", "xingyun is no officer's skill"},
      {"officers.csv", "184:shu,,", "184:shu,Guan Ping,", "descends from himself"},
      {"officers.csv", ",m,", ",m,,", "20 cells for 19 columns"},
      {"houses.csv", "shu,2,", "shu,1,", "is that of wei"},
      {"cities.csv", ",Beiping\n", ",Beiping Wu\n", "Wu does not link back"},
      {"cities.csv", "Xiangping,72,", "Xiangping,73,", "the map shows no city"},
      {"treasures.csv", "add_wu:6", "add_war:6", "the descriptions lack add_war"},
      {"treasures.csv", "add_wu:6", "add_wu", "add_wu needs a value"},
      {"tables/formations.csv", "0,pingdi,none,9,", "0,pingdi,none,8,", "could never leave"},
      {"tables/offices.csv", ",8000,170", ",9500,170", "\"9500\" is not a number from 0 to 9000"},
      {"tables/ai_weights.csv", "\nattack,", "\natack,", "unknown weight atack"},
      {"stories/01.txt", "Chenliu: Cao Cao", "Chenliu: Cao Cao, He Jin", "He Jin is already placed"},
      {"stories/01.txt", "Chenliu: Cao Cao", "Chenliu: Cao Cao, Jiang Wei", "dead or not of age"},
      {"stories/01.txt", "Chenliu: Cao Cao", "Chenliu: Cao Cao, Zhang Bao", "write the Chinese name"},
      {"stories/01.txt", "Pingyuan: Liu Bei", "Chenliu: Liu Bei", "Chenliu is already held"},
      {"stories/01.txt", "Pingyuan: Liu Bei", "Pingyuan: Liu Bei\nholds Wu Qiao Kuaiji Luling", "no officer is left"},
      {"stories/01.txt", "xiliang: dongzhuo", "xiliang: qiang", "qiang is no faction"},
  };
  for (const auto& mistake : cases) {
    const Path path = content.path() / mistake.file;
    const std::string sound = *ReadFile(path);
    std::string spoilt = sound;
    // The first occurrence is the one that gets spoilt. If the sources change and the text is
    // gone, the test stops here instead of compiling an unspoilt file.
    const auto at = spoilt.find(mistake.sound);
    ASSERT_NE(at, std::string::npos) << mistake.sound;
    // replace edits spoilt in place, so the line count below works on the changed text, where the
    // index still marks the start of the replacement.
    WriteProduct(path, spoilt.replace(at, std::string_view(mistake.sound).size(), mistake.spoilt));
    // Finds the line of the replacement's last character, which is itself left out of the count.
    // For "\n2," the leading break counts, giving the line that holds the 2. For ",Beiping Wu\n"
    // the closing break does not count, so the line stays that of the city.
    const auto line = 1 + std::count(spoilt.begin(), spoilt.begin() + at + std::strlen(mistake.spoilt) - 1, '\n');
    EXPECT_THAT([&] { Compile(); }, ThrowsMessage<SourceError>(AllOf(HasSubstr(Format("{0}:{1}: ", mistake.file, line)),
                                                                     HasSubstr(mistake.message))));
    // EXPECT_THAT does not leave the test on failure, so the file is restored in that case too.
    WriteProduct(path, sound);
  }
}

TEST_F(Compiler, RefusesMapsThatDoNotFitTheCities) {
  // Every `from` sign in the file becomes `to`.
  const struct {
    const char* file;
    char from;
    char to;
    const char* message;
  } cases[] = {
      {"china.txt", 'G', 'X', "the map has no road to|joins no other"},
      {"battles/xiangping.txt", 'a', '.', "fewer than 20 entry cells for Beiping"},
      {"battles/xiangping.txt", '6', 'b', "an entry for a link that the city lacks"},
      {"battles/xiangping.txt", '6', 'a', "not at the edge towards Beiping"},
      {"battles/xiangping.txt", '9', '*', "only castles and gates"},
      {"battles/xiangping.txt", 'C', '=', "2 to 4 castle cells"},
      {"battles/xiangping.txt", 'T', 'Q', "unknown terrain Q"},
      {"battles/luoyang.txt", 'G', 'X', "cannot be reached"},
  };
  for (const auto& mistake : cases) {
    const Path path = content.path() / "maps" / mistake.file;
    const std::string sound = *ReadFile(path);
    std::string spoilt = sound;
    // Changing each occurrence removes a kind of cell altogether, where a single change might
    // leave enough of them for the map to pass.
    std::ranges::replace(spoilt, mistake.from, mistake.to);
    WriteProduct(path, spoilt);
    EXPECT_THAT([&] { Compile(); }, ThrowsMessage<SourceError>(ContainsRegex(mistake.message)));
    WriteProduct(path, sound);
  }
}

TEST(TerrainGrid, RefusesRoadsThatTheTilesCannotDraw) {
  const TemporaryFolder folder;
  const Path path = folder.path() / "map.txt";
  // Lines count from 1 and x from 0. In the first map the road at x = 1 forms a two by two square
  // with C, G and the road at the lower right. In the second, the lone road touches its neighbour
  // just at a corner, which does not join them.
  for (const auto& [map, message] : {std::pair{"...\n.=C\n.G=", "map.txt:2: at x = 1: a road block"},
                                     std::pair{"==.\n..=", "map.txt:2: at x = 2: a road that joins no other"}}) {
    WriteProduct(path, map);
    // The braces matter: with parentheses this statement would declare a variable named path
    // instead of reading the map.
    EXPECT_THAT([&] { TerrainGrid{path}; }, ThrowsMessage<SourceError>(HasSubstr(message)));
  }
}

TEST_F(Compiler, AStoryCarriesTheScriptsThatItNames) {
  const Path source = content.path() / "stories/03.txt";
  // The script's path is relative to the stories folder, but the compiled story knows it by its
  // bare file name, main.qel.
  WriteProduct(source, *ReadFile(source) + "script 03/main.qel\n");
  WriteProduct(content.path() / "stories/03/main.qel", "var 董卓 = 1;");
  Compile();
  DataStory story;
  // The compiled story is encoded JSON, so it is decoded before parsing. The script inside is
  // encoded once more as a data URI, and its Chinese variable name must come through both layers
  // unchanged.
  ReadJson(decode(*ReadFile(resources.path() / "database/story_3.dat")), story);
  ASSERT_NE(story.getScript("main.qel"), nullptr);
  EXPECT_EQ(DecodeDataUri(story.getScript("main.qel")->data, script_head), "var 董卓 = 1;");
}

}  // namespace
}  // namespace quorvel::world
