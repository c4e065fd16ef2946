// A story's main script is its resource "blockly.js". The game calls the functions named On... and waits for them, so
// they may talk to the player. Only what is in Story.storage is kept in a saved game.

var GUAN_YU = 1, LU_BU = 2, LIU_BEI = 4, CHEN_GONG = 264;
var XIAPI = 17;
var GRAIN = 5000;

// Officers' names follow the player's language, and so tell which it is.
function inLanguage(english, chinese) {
  return Story.GetHero(GUAN_YU).name == "關羽" ? chinese : english;
}

// The faction that this officer rules, or null once he has fallen.
function realmOf(lord) {
  var group = Story.GetGroup(Story.GetHero(lord).groupid);
  return group != null && group.masterid == lord ? group : null;
}

function OnStoryStart() {
  Story.storage.months = 0;
  UI.CamMoveToCityL1(XIAPI);
  UI.Talk(LU_BU, inLanguage("Cao Cao has my cities and my men have not eaten. Will you spare us grain?",
                            "城池盡歸曹操，將士已斷炊多日。使君可肯借糧？"));
  var host = realmOf(LIU_BEI);
  var guest = realmOf(LU_BU);
  Story.storage.fed = true;
  if (host.isplayer) {
    Story.storage.fed = UI.Confirm(inLanguage("Give Lü Bu " + GRAIN + " food?", "要給呂布兵糧" + GRAIN + "嗎？"));
  }
  if (Story.storage.fed) {
    host.food = host.food - GRAIN;
    guest.food = guest.food + GRAIN;
    UI.Talk(LIU_BEI, inLanguage("No guest goes hungry at my gate.", "既是來客，豈有挨餓之理。"));
  } else {
    UI.Talk(LU_BU, inLanguage("I shall remember this welcome.", "今日之事，我記下了。"));
  }
}

// In the third month the guest repays what he was given.
function OnL1Month() {
  Story.storage.months = Story.storage.months + 1;
  var host = realmOf(LIU_BEI);
  var guest = realmOf(LU_BU);
  if (Story.storage.months != 3 || host == null || guest == null) return;

  var relation = Story.GetRelation(host.id, guest.id);
  if (Story.storage.fed) {
    relation.month = relation.month + 12;
    UI.Talk(LU_BU, inLanguage("You fed my men. For another year, my halberd is on your side.",
                              "使君有贈糧之恩，再為你執戟一年。"));
  } else {
    relation.month = 0;
    relation.hate = 80;
    UI.Talk(CHEN_GONG, inLanguage("The granaries of Xiapi are full, my lord. Why beg for what you can take?",
                                  "下邳倉廩充實。將軍既能取之，何必求之？"));
    UI.MsgBox(inLanguage("Lü Bu has broken his alliance with Liu Bei.", "呂布背棄了與劉備的同盟。"));
  }
}
