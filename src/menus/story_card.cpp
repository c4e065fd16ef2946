/*
 * Fills one panel either with a story or with a bare hint. The constructor lays out the banner,
 * the title strip, the scrolling text and the row for portraits once. After that the two show
 * methods change only contents and visibility, so each has to set whatever the other one hides.
 * The helpers above them derive the ranking of the lords and the text from the story's own
 * records.
 */
#include "menus/story_card.h"

namespace quorvel {
namespace {

constexpr float kLordsHeight = 53;
constexpr std::size_t kLordsShown = 5;

// The lords of the living factions, those with the most followers first.
std::vector<const DataHero*> MasterList(const DataStory& story) {
  std::vector<const DataHero*> lords;
  for (const DataGroup* group : story.groups) {
    // The lord is looked up by id and may be missing; such a group is left out, like a dead one.
    const DataHero* lord = story.GetHero(group->masterid);
    if (lord && !group->isdead) lords.push_back(lord);
  }
  // Ranks by the number of heroes in the lord's group. Equal counts keep the order of the groups:
  // counts of 3, 7 and 7 give the second, the third, then the first.
  std::ranges::stable_sort(lords, std::greater(),
                           [&](const DataHero* lord) { return story.GetHerosByGroup(lord->groupid).size(); });
  return lords;
}

std::string Description(const DataStory& story) {
  std::string content = LANG::phrase(story.info.content);
  if (!story.info.custory) return content;
  return Format("{0}:{1}\n{2}:{3}\n{4}", LANG::str("CUSTORY_ID"), story.sid, LANG::str("CUSTORY_VERSION"),
                story.info.version, content);
}

}  // namespace

StoryCard::StoryCard()
    : Panel("theme/panel", 6),
      banner_(AddCoverPicture(*this, "banner")),
      title_(AddText(banner_.Add<Image>("strip", "theme/strip").DockBottom(theme::kTitleHeight), "title", "",
                     theme::kTitle, kCentre)),
      m_txt_storycontent(Add<ScrollText>("description")),
      lords_(AddRow(*this, "lords", kLordsHeight)) {
  constexpr float kBannerShare = 0.8f;
  banner_.Flex(kBannerShare);
  title_.Fill({theme::kPadding, 0});
  title_.ellipsis = true;
  lords_.spacing = 2;
}

void StoryCard::Show(const DataStory& story) {
  banner_.sprite = Sprite::Load(Format("season/banner_{0}", SeasonOfMonth(story.info.month)));
  title_.text = LANG::phrase(story.info.title);
  title_.Parent()->SetActive(true);
  m_txt_storycontent.SetText(Description(story));
  // The old portraits must go first, or the new ones would be appended to them.
  lords_.DestroyChildren();
  const std::vector<const DataHero*> lords = MasterList(story);
  for (std::size_t i = 0; i < std::min(lords.size(), kLordsShown); ++i) AddNamedPortrait(lords_, *lords[i]);
  lords_.SetActive(true);
}

void StoryCard::ShowNone(std::string hint) {
  banner_.sprite = Sprite::Load("title/landscape");
  title_.Parent()->SetActive(false);
  m_txt_storycontent.SetText(std::move(hint));
  lords_.SetActive(false);
}

}  // namespace quorvel
