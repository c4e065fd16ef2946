/*
 * Steps a stage frame by frame and acts on it through posted input, as a player would. Each wait
 * for a condition goes through TryUntil, which checks, steps a frame and checks again until its
 * patience runs out. Paths are resolved by Matches and FindAll; Reach then scrolls the candidates
 * into view and asks TapPoint for a spot where a hit test ends at the node. Posting only queues
 * input, so the methods that post also step at least one frame. Whatever cannot be done ends in a
 * DriverError made by Failure.
 */
#include "drivers/stage/stage_driver.h"

#include <chrono>
#include <thread>

#include "engine/base/numbers.h"
#include "engine/base/utf8.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/renderer.h"
#include "engine/canvas/scroll_view.h"
#include "engine/platform/http.h"

namespace quorvel {
namespace {

using Kind = InputEvent::Kind;

constexpr std::chrono::milliseconds kNetworkPause(2);

// The names may skip levels: "confirm/ok" fits an ok at any depth below a confirm. Each ancestor
// is tried with the rest of the path, so a near one that fails higher up does not end the search.
bool Matches(const Node& node, std::string_view path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is compared as
  // the name.
  const std::size_t slash = path.rfind('/');
  if (node.name != path.substr(slash + 1)) return false;
  if (slash == path.npos) return true;
  for (const Node* above = node.Parent(); above; above = above->Parent()) {
    if (Matches(*above, path.substr(0, slash))) return true;
  }
  return false;
}

// Han ideographs; kana, Hangul and the CJK punctuation are not.
bool IsHan(char32_t c) {
  return (c >= 0x3400 && c < 0x4DC0) || (c >= 0x4E00 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00) || c >= 0x20000;
}

bool IsLatin(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// Looks only at the ancestors; a node's own clip flag does not count.
bool IsClipped(const Node& node) { return node.Parent() && (node.Parent()->clip || IsClipped(*node.Parent())); }

void ScrollIntoView(Node& node) {
  for (Node* above = node.Parent(); above; above = above->Parent()) {
    if (auto* view = dynamic_cast<ScrollView*>(above)) view->Reveal(node);
  }
}

}  // namespace

// Leaves out the root and the node right below it: root/canvas/confirm/ok gives confirm/ok.
// Matches accepts the result as a path.
std::string PathOf(const Node& node) {
  const Node* parent = node.Parent();
  return parent && parent->Parent() && parent->Parent()->Parent() ? PathOf(*parent) + "/" + node.name : node.name;
}

StageDriver& StageDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    stage_.Step(kFrameSeconds);
    if (after_frame) after_frame();
  }
  return *this;
}

StageDriver& StageDriver::Seconds(float seconds) { return Frames(RoundToInt(seconds / kFrameSeconds)); }

// The condition is checked before the first frame, so one that already holds costs no time. A
// plain pass takes 1/30 second off the patience, so 30 seconds last about 900 frames. While the
// network is awaited, a pass sleeps 2 ms and takes only those 2 ms off, which leaves a server
// about 15000 passes to answer.
bool StageDriver::TryUntil(const std::function<bool()>& condition, float seconds) {
  for (float left = seconds; !condition(); Frames()) {
    if (left <= 0) return false;
    const bool on_network = PendingHttpRequests() > 0 || (awaits_network && awaits_network());
    if (on_network) std::this_thread::sleep_for(kNetworkPause);
    left -= on_network ? std::chrono::duration<float>(kNetworkPause).count() : kFrameSeconds;
  }
  return true;
}

StageDriver& StageDriver::Until(const std::function<bool()>& condition, float seconds) {
  if (!TryUntil(condition, seconds)) throw Failure("the awaited condition never held");
  return *this;
}

StageDriver& StageDriver::UntilShown(const std::string& path, float seconds) {
  if (!TryUntil([&] { return !stage_.Covering() && Shown(path); }, seconds)) throw Failure("never shown: " + path);
  return *this;
}

StageDriver& StageDriver::UntilScene(const std::string& name, float seconds) {
  if (!TryUntil([&] { return !stage_.Covering() && Scene() == name; }, seconds)) throw Failure("never loaded: " + name);
  return *this;
}

std::vector<Node*> StageDriver::FindAll(const std::string& path) {
  std::vector<Node*> found;
  stage_.Root().ForEachActive([&](Node& node) {
    // Inserting at the front reverses the walk, so the node visited last, which counts as the
    // topmost, comes first.
    if (Matches(node, path)) found.insert(found.begin(), &node);
  });
  return found;
}

Node* StageDriver::Find(const std::string& path) {
  const std::vector<Node*> found = FindAll(path);
  return found.empty() ? nullptr : found.front();
}

std::optional<Vec2> StageDriver::TapPoint(Node& node) {
  if (stage_.Covering() || !node.Usable()) return std::nullopt;
  Node& root = stage_.Root();
  const Rect area = node.CanvasRect().Intersection(root.CanvasRect());
  if (area.Empty()) return std::nullopt;
  // The centre is tried first, then points near the edges, as something else may cover the middle.
  // On a visible area of 200 by 100 these are (100, 50), (20, 50), (180, 50) and then the same at
  // y = 10 and y = 90. A hit on a child counts if its click target is this node.
  for (const float y : {0.5f, 0.1f, 0.9f}) {
    for (const float x : {0.5f, 0.1f, 0.9f}) {
      const Vec2 point = Vec2{area.x, area.y} + area.Size() * Vec2{x, y};
      Node* hit = root.HitTest(point, root.Locate());
      if (hit == &node || ClickTarget(hit) == &node) return point;
    }
  }
  return std::nullopt;
}

// Gives the point of the topmost match that can be tapped, passing over those that cannot. The
// scrolling is real, so CanTap moves the view too.
std::optional<Vec2> StageDriver::Reach(const std::string& path) {
  for (Node* node : FindAll(path)) {
    ScrollIntoView(*node);
    if (const auto point = TapPoint(*node)) return point;
  }
  return std::nullopt;
}

bool StageDriver::CanTap(const std::string& path) { return Reach(path).has_value(); }

std::vector<Node*> StageDriver::Tappable() {
  std::vector<Node*> nodes;
  stage_.Root().ForEachActive([&](Node& node) {
    if (node.on_click && TapPoint(node)) nodes.push_back(&node);
  });
  return nodes;
}

StageDriver& StageDriver::Tap(const std::string& path) {
  std::optional<Vec2> point;
  // No frame runs between the check that found the point and the tap, so the point still holds.
  if (!TryUntil([&] { return (point = Reach(path)).has_value(); })) throw Failure("cannot tap " + path);
  return TapAt(*point);
}

StageDriver& StageDriver::TapAt(Vec2 canvas_point) {
  stage_.input().Post({Kind::Press, canvas_point});
  stage_.input().Post({Kind::Release, canvas_point});
  return Frames().Until([&] { return !stage_.Covering(); });
}

StageDriver& StageDriver::Drag(Vec2 from, Vec2 to) {
  stage_.input().Post({Kind::Press, from});
  stage_.input().Post({Kind::Move, to});
  stage_.input().Post({Kind::Release, to});
  return Frames();
}

StageDriver& StageDriver::Wheel(Vec2 at, float steps) {
  stage_.input().Post({Kind::Wheel, at, {0, steps}});
  return Frames();
}

StageDriver& StageDriver::Type(const std::string& path, const std::string& text) {
  Tap(path).Press(Key::End);
  // The old value is counted in code points, not bytes, with one Backspace for each: a value of
  // two Han characters takes two presses, not six. End comes first so that the caret stands behind
  // all of them.
  for (std::size_t i = CountCodePoints(Get<InputField>(path).Value()); i > 0; --i) Press(Key::Backspace);
  stage_.input().Post({.kind = Kind::Text, .text = text});
  return Press(Key::Back);
}

StageDriver& StageDriver::Press(Key key) {
  stage_.input().Post({.kind = Kind::Key, .key = key});
  return Frames();
}

std::string StageDriver::TextOf(const std::string& path) {
  std::string all;
  (path.empty() ? stage_.Root() : Get(path)).ForEachActive([&](Node& node) {
    const auto* text = dynamic_cast<Text*>(&node);
    if (!text || text->text.empty()) return;
    if (!all.empty()) all += '\n';
    for (const StyledCharacter& character : ParseRichText(text->text)) AppendUtf8(all, character.code);
  });
  return all;
}

std::vector<std::string> StageDriver::LayoutFaults() {
  constexpr float kTolerance = 0.5f;
  std::vector<std::string> faults;
  const Rect screen = stage_.Root().CanvasRect();
  stage_.Root().ForEachActive([&](Node& node) {
    auto* text = dynamic_cast<Text*>(&node);
    if (text && text->Overflows()) faults.push_back("text overflows " + PathOf(node) + ": " + text->text);
    if (text && text->BreaksAWord()) faults.push_back("text breaks a word " + PathOf(node) + ": " + text->text);
    // Only clickable nodes and texts with content must lie on the screen. Those under a clipping
    // ancestor are left out, since a scrolled list rightly has rows beyond its edge.
    if (!(node.on_click || (text && !text->text.empty())) || IsClipped(node)) return;
    const Rect area = node.CanvasRect(), seen = area.Intersection(screen);
    if (seen.width < area.width - kTolerance || seen.height < area.height - kTolerance) {
      faults.push_back("off the screen: " + PathOf(node));
    }
  });
  return faults;
}

std::vector<std::string> StageDriver::HanOutside(const std::set<std::string>& names) {
  return ScriptOutside(names, IsHan, "Han characters");
}

std::vector<std::string> StageDriver::LatinOutside(const std::set<std::string>& names) {
  return ScriptOutside(names, IsLatin, "Latin letters");
}

// Blanks out the known names in each text and reports what is left of the script. Names without a
// character of the script are dropped at the start. With "Ann" and "Anna" known, taking "Ann"
// first would leave a stray "a" of "Anna".
std::vector<std::string> StageDriver::ScriptOutside(const std::set<std::string>& names, bool (*of_script)(char32_t),
                                                    const std::string& script) {
  std::vector<std::u32string> known;
  for (const std::string& name : names) {
    std::u32string wide = DecodeUtf8(name);
    if (std::ranges::any_of(wide, of_script)) known.push_back(std::move(wide));
  }
  // The longest first, so that a name that holds another is taken whole.
  std::ranges::sort(known, std::ranges::greater{}, &std::u32string::size);
  std::vector<std::string> faults;
  stage_.Root().ForEachActive([&](Node& node) {
    const auto* text = dynamic_cast<Text*>(&node);
    if (!text) return;
    std::u32string shown;
    for (const StyledCharacter& character : text->rich ? ParseRichText(text->text) : PlainText(text->text)) {
      shown += character.code;
    }
    const auto first = shown.find_first_not_of(U' '), last = shown.find_last_not_of(U' ');
    const std::u32string whole = first == shown.npos ? U"" : shown.substr(first, last - first + 1);
    // This is the reverse test, with the trimmed text inside a name, for texts that show just a
    // piece of one.
    if (std::ranges::any_of(known, [&](const std::u32string& name) { return name.find(whole) != name.npos; })) return;
    for (const std::u32string& name : known) {
      // A space takes the name's place so that its neighbours cannot join into a new match: with
      // "AB" known, "AABB" becomes "A B" and is reported.
      for (auto at = shown.find(name); at != shown.npos; at = shown.find(name, at))
        shown.replace(at, name.size(), U" ");
    }
    if (std::ranges::any_of(shown, of_script)) faults.push_back(script + " in " + PathOf(node) + ": " + text->text);
  });
  return faults;
}

void StageDriver::SaveFrame(const Path& file) {
  if (!CaptureWindow().SavePng(file)) throw Failure("cannot save " + file.string());
}

DriverError StageDriver::Failure(const std::string& what) {
  std::string message = what + "\nscene: " + Scene() + "\ntappable:";
  for (const Node* node : Tappable()) message += " " + PathOf(*node);
  // TextOf without a path starts at the root and does not go through Get, which would call Failure
  // again.
  std::string texts = TextOf();
  std::ranges::replace(texts, '\n', '|');
  return DriverError(message + "\ntexts: " + texts.substr(0, 1500));
}

}  // namespace quorvel
