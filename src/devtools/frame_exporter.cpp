/*
 * Photographs a posed or running figure into numbered PNG files. A scene builder creates a
 * `Studio`, adds an exporter to it and hands that over through `Use`; when the studio starts, it
 * runs the exporter as a routine. The exporters wait from frame to frame and write through
 * `ScreenShot`, whose exception travels back through the awaits to `Studio::Export`, where it ends
 * up on the status line and in the log.
 */
#include "devtools/frame_exporter.h"

#include "core/storage/game_db.h"
#include "devtools/staging.h"
#include "engine/base/engine_log.h"
#include "engine/canvas/renderer.h"
#include "ui/toolkit/parts.h"

namespace quorvel {
namespace {

constexpr int kPictureSide = 128;

// A swordsman in a square view, and a line that says how the export went.
class Studio : public Image {
 public:
  Studio() : Image("theme/backdrop"), view(Add("view")), figure(view.Add<PKHeroView>("figure")) {
    Fill();
    fit = Fit::Cover;
    DataHero& model = NeedOfficer(TestInit(2, 2), 1);
    model.pkview.defaultweapontype = PK_WEAPON_TYPE::JIAN;
    figure.InitWithHero(model);
    figure.Place(kCentre, {}, figure.size);
    // The view is a square with the figure's width as its side, matching the square picture, so
    // the capture is not stretched.
    view.Place(kCentre, {}, {figure.size.x, figure.size.x});
    status_.DockBottom(64, theme::kPadding);
  }

  // Must be called before the studio starts, because `Start` does nothing without an exporter. It
  // also moves the relative output folder into the data folder.
  void Use(FrameExporter& exporter) {
    exporter_ = &exporter;
    exporter.OutputPath = GameDB::GetPersistenPath(exporter.OutputPath);
  }

  // Members are initialised in the order of declaration, so `view` has to stay ahead of `figure`,
  // which is added to it.
  Node& view;
  PKHeroView& figure;

 private:
  void Start() override {
    if (exporter_) StartRoutine([this] { return Export(); });
  }

  Task<> Export() {
    try {
      co_await exporter_->ExportFrames();
      status_.text = "exported to " + exporter_->OutputPath.string();
      LogInfo(status_.text);
    } catch (const std::exception& error) {
      status_.text = error.what();
      LogError(status_.text);
    }
  }

  Text& status_ = Add<Text>("status", "exporting", theme::kOutlined);
  FrameExporter* exporter_ = nullptr;
};

}  // namespace

void FrameExporter::ScreenShot(const std::string& filename) {
  std::error_code no_folder;
  // A folder that already exists is not an error here; `no_folder` is set on a real failure, and
  // then the capture is skipped.
  std::filesystem::create_directories(OutputPath, no_folder);
  const Path file = OutputPath / filename;
  if (no_folder || !CaptureNode(cam, kPictureSide, kPictureSide).SavePng(file)) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

Task<> Animation2Frame::ExportFrames() {
  float elapsed = 0, since_picture = 0;
  // With the defaults and steps of 0.25 s, pictures fall on frames 4, 8, 12, 16 and 20. The loop
  // ends at 6 s before a sixth is taken.
  for (int frame = 0; elapsed < time_len; ++frame) {
    if (since_picture >= interval) {
      ScreenShot(Format("frame_{0}.png", frame));
      since_picture = 0;
    }
    elapsed += Scheduler::Current().DeltaTime();
    since_picture += Scheduler::Current().DeltaTime();
    co_await NextFrame();
  }
}

Task<> Animation2FramePK::ExportFrames() {
  for (const std::string& clip : clips) co_await ExportClip(clip);
}

// The name is taken by value, so the coroutine keeps its own copy across the waits.
Task<> Animation2FramePK::ExportClip(std::string clip) {
  m_pkhero.Play(clip);
  // Posed from here: left to itself, the figure would go on to another clip before the last picture.
  m_pkhero.timers.CancelAll();
  const int poses = m_pkhero.FrameCount();
  // Starting with a full interval makes the first picture due right after the first wait, instead
  // of one interval into the clip.
  float time = 0, since_picture = interval;
  for (int pictures = 0; time < poses * PKHeroView::kPoseSeconds;) {
    co_await NextFrame();
    time += Scheduler::Current().DeltaTime();
    since_picture += Scheduler::Current().DeltaTime();
    if (since_picture < interval) continue;
    // The last step can carry `time` past the end of the clip; with 8 poses the index is then held
    // at 7.
    m_pkhero.ShowFrame(std::min(static_cast<int>(time / PKHeroView::kPoseSeconds), poses - 1));
    ScreenShot(Format("{0}_{1}.png", clip, ++pictures));
    since_picture = 0;
  }
}

void BuildCameraExportScene(Node& canvas) {
  Studio& studio = canvas.Add<Studio>("studio");
  studio.figure.Play("run");
  studio.Use(studio.Add<Animation2Frame>("exporter", studio.view));
}

void BuildDuelExportScene(Node& canvas) {
  Studio& studio = canvas.Add<Studio>("studio");
  auto& exporter = studio.Add<Animation2FramePK>("exporter", studio.view, studio.figure);
  exporter.clips = {"basepose", "idle",     "walk_forward", "run",    "talk_1",      "talk_2",
                    "attack_1", "attack_2", "attack_3",     "defend", "underattack", "dead"};
  studio.Use(exporter);
}

}  // namespace quorvel
