#pragma once

#include <functional>
#include <string>

#include "ui/toolkit/message_boxes.h"

namespace quorvel {

// Installs the packaged databases on the first run, or when forced. Throws when a file cannot be written.
void PrepareForFirstRunning(bool force);

// The boot scene: converts, installs and loads the game's data, asks the server for news, and waits for a touch.
class PreStart : public Node {
 public:
  static constexpr const char* kScene = "prestart";

  struct Settings {
    std::string system_language;
    bool ForceInitDb = false;  // install the packaged databases on every start
    // Hears why the game quits without having started.
    std::function<void(const std::string& reason)> on_failure;
  };

  explicit PreStart(Settings settings);

 private:
  void Awake() override;
  void Start() override;
  void Update() override;

  Task<> AsyncStart();
  // These two give false when the game is to quit.
  Task<bool> ConvertOldFiles();
  Task<bool> LoadData();
  Task<> TouchToStart();
  void OnTouchScreen();

  Settings settings_;
  Node* status_line_;
  Text* m_text_touchtostart;
  Node* m_touch2start;
  ui_confirm* m_uiconfirm;
  ui_progress* m_progress;
  bool m_changeScene = false;
};

}  // namespace quorvel
