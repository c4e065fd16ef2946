#pragma once

#include "ui/views/battle/duel_screen.h"

namespace quorvel {

// Photographs a node into PNG files of 128 x 128 pixels. Its routines throw at the first file that cannot be written.
class FrameExporter : public Node {
 public:
  explicit FrameExporter(Node& view) : cam(view) {}

  virtual Task<> ExportFrames() = 0;
  // Creates the folder if need be.
  void ScreenShot(const std::string& filename);

  Path OutputPath = "Animation2Frame/";

 private:
  Node& cam;
};

// Takes a picture at a fixed interval for a fixed time, each named after the frames that came before it.
class Animation2Frame : public FrameExporter {
 public:
  using FrameExporter::FrameExporter;
  Task<> ExportFrames() override;

  float time_len = 6;
  float interval = 1;
};

// Plays clips on a duel figure, one after another, and numbers each clip's pictures from 1.
class Animation2FramePK : public FrameExporter {
 public:
  Animation2FramePK(Node& view, PKHeroView& figure) : FrameExporter(view), m_pkhero(figure) {}
  Task<> ExportFrames() override;

  std::vector<std::string> clips;
  float interval = 0.2f;

 private:
  Task<> ExportClip(std::string clip);

  PKHeroView& m_pkhero;
};

// Scenes that export a swordsman into "Animation2Frame" in the data folder: galloping, and in every clip.
void BuildCameraExportScene(Node& canvas);
void BuildDuelExportScene(Node& canvas);

}  // namespace quorvel
