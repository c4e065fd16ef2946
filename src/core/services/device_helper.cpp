/*
 * Fits the canvas to the window and works out sizes in canvas units. Waking subscribes to scene
 * loads and measures the window once. Each update then re-applies the scale, while a scene load or
 * a choice of orientation re-applies it and also raises the event.
 */
#include "core/services/device_helper.h"

#include <algorithm>
#include <cmath>

#include "core/services/service.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

// Portrait scales by the width; landscape by the height, a little less so on wide screens.
void MatchCanvas(Stage& stage) {
  const float aspect = stage.Screen().width / stage.Screen().height;
  const float wideness = (std::clamp(aspect, 1.5f, 2.f) - 1.5f) * 0.5f;
  // Landscape goes from 1 at an aspect of 1.5 to 0.9575 at 2 or wider; 16:9 gives a wideness of
  // 0.139 and a match of about 0.976.
  const float match = stage.Portrait() ? 0 : 1 - 0.17f * wideness;
  if (match != stage.Match()) stage.SetMatch(match);
}

}  // namespace

DeviceHelper& DeviceHelper::Instance() { return ServiceNode<DeviceHelper>("device"); }

DeviceHelper::ORIENTATION DeviceHelper::myOrientation() const {
  return Stage::Current().Portrait() ? ORIENTATION::PORTRAIT : ORIENTATION::LANDSCAPE;
}

void DeviceHelper::SetOrientation(ORIENTATION orientation) {
  Stage::Current().SetPortrait(orientation != ORIENTATION::LANDSCAPE);
  // Must follow SetPortrait, because MatchCanvas reads the stage's orientation.
  UpdateCanvas();
}

void DeviceHelper::MeasureSafeArea(Insets margins) {
  const Vec2 screen = Stage::Current().Screen().Size();
  const Vec2 reference = Stage::Current().ReferenceSize();
  UI2SCREEN = screen.x / reference.x;
  SCREEN2UI = reference.x / screen.x;
  UIScreenSize = {reference.x, std::trunc(SCREEN2UI * screen.y)};
  // The height was truncated, so each axis has its own factor; with no margins the safe area then
  // spans UIScreenSize.
  const Vec2 to_units{UIScreenSize.x / screen.x, UIScreenSize.y / screen.y};
  UISafeArea = Rect::At(Vec2{margins.left, margins.bottom} * to_units, (screen - margins.Total()) * to_units);
  LogInfo(Format("uisafearea={0},{1},{2},{3}", UISafeArea.x, UISafeArea.y, UISafeArea.width, UISafeArea.height));
  LogInfo(Format("uiscreensize={0},{1}", UIScreenSize.x, UIScreenSize.y));
}

void DeviceHelper::Awake() {
  scene_loaded_ = Stage::Current().scene_loaded.Subscribe([this] { UpdateCanvas(); });
  MeasureSafeArea();
}

// The window can be resized at any time.
void DeviceHelper::Update() { MatchCanvas(Stage::Current()); }

void DeviceHelper::UpdateCanvas() {
  MatchCanvas(Stage::Current());
  OnOrientationChange.Raise();
}

}  // namespace quorvel
