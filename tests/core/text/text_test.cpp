/*
 * Checks how the game picks its language and what it shows when a text is missing. The single
 * Translate instance holds the language, so a setting carries over into the next test, and each
 * test that depends on it sets it first.
 */
#include <gmock/gmock.h>

#include "core/records/display_names.h"
#include "core/text/names.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

using Language = Translate::LANGUAGE;

TEST(Language, FollowsTheSystemLocale) {
  // The kok_IN row starts with "ko" but is not Korean, so the whole language part must be
  // compared, not its first two letters.
  for (const auto& [locale, language] : {std::pair{"zh_TW.UTF-8", Language::CN_T},
                                         {"zh", Language::CN_T},
                                         {"ja_JP", Language::JAP},
                                         {"ko-KR", Language::KOR},
                                         {"kok_IN", Language::ENG},
                                         {"", Language::ENG}}) {
    EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
  }
}

TEST(Language, TextsChangeWithItAndAMissingKeyWarns) {
  LogCapture log;
  Translate::Instance().SetLang(Language::CN_T);
  const std::string chinese = LANG::str("TOUCH_TO_START");
  // In Chinese the caller's own text is returned even though the key is in the table.
  EXPECT_EQ(UITextTranslate("TOUCH_TO_START", "原文"), "原文");
  Translate::Instance().SetLang(Language::ENG);
  EXPECT_NE(LANG::str("TOUCH_TO_START"), chinese);
  EXPECT_THAT(LANG::format("UPDATE_DB_EACH", "1_save.dat"), testing::HasSubstr("1_save.dat"));
  EXPECT_EQ(LANG::phrase("not in the table"), "not in the table");
  EXPECT_THAT(log.warnings, testing::IsEmpty());

  // The lookups fail differently: format gives an empty text, phrase gives back its argument and
  // UITextTranslate the caller's text.
  EXPECT_EQ(LANG::format("NO_SUCH_KEY", 1), "");
  EXPECT_TRUE(log.Contains("could not find the language id key :NO_SUCH_KEY"));
  EXPECT_EQ(UITextTranslate("NO_SUCH_KEY", "原文"), "原文");
}

TEST(Names, FallBackToChineseAndThenToAnyLanguage) {
  Translate::Instance().SetLang(Language::JAP);
  EXPECT_EQ(Names({{"zh", "z"}, {"jp", "j"}}).Text(), "j");
  // Chinese comes before English as a fallback, although English is listed first.
  EXPECT_EQ(Names({{"en", "e"}, {"zh", "z"}}).Text(), "z");
  EXPECT_EQ(Names({{"kr", "k"}}).Text(), "k");
  EXPECT_EQ(Names().Text(), "");
}

TEST(DisplayNames, UnknownValuesHaveTheirOwnTexts) {
  Translate::Instance().SetLang(Language::CN_T);
  EXPECT_EQ(GetStateString(HEROSTATE::YINSHI), LANG::str("ST_YINSHI"));
  EXPECT_EQ(GetStateString(HEROSTATE{5}), "err");
  EXPECT_EQ(GetTerrianName(TERRAIN{9}), "");
  EXPECT_EQ(GetDandangString(HERO_DANDANG::DEV_FANGZAI), "防災");
  EXPECT_EQ(GetDandangString(HERO_DANDANG::NEIZHENG), "-");
  EXPECT_EQ(GetNPCName(NPC{7}), LANG::str("NPC_PEOPLE"));
}

}  // namespace
}  // namespace quorvel
