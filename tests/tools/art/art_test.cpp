/*
 * Exercises the drawing language from single expressions up to pixels, then examines the packaged
 * portraits. Small documents go through Draw, and the pictures that come back are rasterized or
 * checked, while expressions go straight to Interpolate. The portrait test reads finished images
 * instead, brings them to one small size and compares them in pairs.
 */
#include <gmock/gmock.h>

#include "art/proofs.h"
#include "art/studio.h"
#include "core/records/file_records.h"
#include "core/records/resource.h"
#include "core/storage/encoding.h"
#include "engine/base/resources.h"
#include "engine/canvas/sprite.h"
#include "sources/required_paths.h"

namespace quorvel::art {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

Pictures Draw(const std::string& elements) {
  Studio studio;
  studio.Add("test.svg", "<svg>\n" + elements + "</svg>");
  return studio.DrawAll();
}

TEST(Art, ExpressionsComputeNumbersWordsAndColours) {
  const Scope scope{nullptr, {{"k", "3"}, {"hat", "cap"}}};
  // With k = 3, -1%k gives 2, so the remainder takes the divisor's sign, unlike in C++. The stops
  // of key are evenly spaced, so .75 lies halfway between 10 and 30. pick wraps round: 4 mod 3 = 1
  // selects 'b'. mix rounds 127.5 up to hex 80, and sin takes degrees.
  const std::pair<const char*, const char*> cases[] = {
      {"M{1+k*2} {-(k-5)/4}", "M7 0.5"},
      {"{-1%k}", "2"},
      {"{hat=='cap' and k>=4?'a':!0?'b':'c'}", "b"},
      {"{key(.75,0,10,30)}", "20"},
      {"{pick(4,'a','b','c')}", "b"},
      {"{mix(#000,#ff8040,.5)}", "#804020"},
      {"{sin(30)}", "0.5"},
  };
  Gradients gradients;
  for (const auto& [text, value] : cases) EXPECT_EQ(Interpolate(text, scope, gradients), value) << text;
}

TEST(Art, PartsLoopsAndFramesReachThePixels) {
  // x and paint advance together, 0 with blue and 1 with green, and the frame number f lets one of
  // the two dots through. The last dot passes no c, so it keeps the part's red in both frames.
  const Pictures pictures = Draw(R"(
    <part id="dot" c="#f00"><rect box="0 0 1 1" fill="{c}"/></part>
    <picture path="row" size="3 1" frames="2">
      <for x="0..1" paint="#00f #0f0"><dot if="f==x" at="{x} 0" c="{paint}"/></for><dot at="2 0"/>
    </picture>)");
  EXPECT_EQ(Rasterize(pictures.at("row_0"), 1).At(0, 0)[2], 255);
  const Raster second = Rasterize(pictures.at("row_1"), 1);
  EXPECT_EQ(second.At(0, 0)[3], 0);
  EXPECT_EQ(second.At(1, 0)[1], 255);
  EXPECT_EQ(second.At(2, 0)[0], 255);
}

TEST(Art, AMistakeIsReportedWithItsPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {"<picture path='a' size='1 1'>\n<hat/></picture>", "test.svg:3: unknown part 'hat'"},
      {"<picture path='a' size='{wide} 1'/>", "test.svg:2: unknown variable 'wide'"},
      {"<for k='1 2'><picture path='a' size='1 1'/></for>", "'a' is drawn twice"},
      {"<part id='a'><a/></part><a/>", "includes itself"},
      {"<for a='1 2' b='1'/>", "differ in length"},
      {"<g>\n", "test.svg:3:"},
      {"<picture path='a' size='4 4'/>", "'a' is blank"},
  };
  for (const auto& mistake : cases) {
    // Drawing and checking share one lambda, so a mistake may surface in either step.
    EXPECT_THAT([&] { CheckPictures(Draw(mistake.first)); }, ThrowsMessage<ArtError>(HasSubstr(mistake.second)));
  }
}

TEST(Art, AMissingPictureIsRefused) {
  // The pattern stands for a_0, a_1, b_0, b_1 and c. The 4 is the line that the error must name.
  const std::vector<SourceLine> list = {{"required.txt", 4, "[a,b]_[0..1] c"}};
  EXPECT_NO_THROW(RequirePaths(list, {"a_0", "a_1", "b_0", "b_1", "c"}));
  EXPECT_THAT(
      [&] {
        RequirePaths(list, {"a_0", "a_1", "b_0", "c"});
      },
      ThrowsMessage<SourceError>(HasSubstr("required.txt:4: 'b_1' is missing")));
}

TEST(Art, NoTwoPortraitsAreAlikeAndThePackKeepsToItsOwnNumbers) {
  constexpr int kWidth = 16, kHeight = 20;
  // Two faces must differ in at least 16 of the 320 pixels.
  constexpr int kLeastDifferentPixels = kWidth * kHeight / 20, kPlainDifference = 40;
  std::vector<std::pair<std::string, SharedBitmap>> faces;
  for (const std::string& name : ListResources("face/"))
    faces.emplace_back(name, Sprite::Load(name).Raster({kWidth, kHeight}));
  ASSERT_EQ(faces.size(), 709u);  // 0 to 499, the speakers 501 to 507, the default, and the officers from 508 on
  for (const auto& [id, picture] : DecodeRecord<DataResPack>(ReadResource("database/res_pack_1").value()).faces) {
    EXPECT_GE(id, 1000);
    const Sprite face = Sprite::FromPng(DecodeDataUri(picture, pngbase_head).value());
    ASSERT_TRUE(face) << id;
    faces.emplace_back(std::to_string(id), face.Raster({kWidth, kHeight}));
  }
  ASSERT_GT(faces.size(), 508u);

  for (size_t a = 0; a < faces.size(); ++a) {
    for (size_t b = 0; b < a; ++b) {
      int different = 0;
      for (int i = 0; i < kWidth * kHeight && different < kLeastDifferentPixels; ++i) {
        const Color p = faces[a].second->pixels()[i], q = faces[b].second->pixels()[i];
        // The comparison adds 1 for a pixel whose channel differences total more than 40. The loop
        // stops at the sixteenth such pixel, so the count never exceeds the limit.
        different += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > kPlainDifference;
      }
      EXPECT_GE(different, kLeastDifferentPixels) << faces[a].first << " and " << faces[b].first;
    }
  }
}

}  // namespace
}  // namespace quorvel::art
