#pragma once

#include <string>

#include "engine/canvas/controls.h"

namespace quorvel {

// The boot's question and its progress panel; both start hidden.
class BootDialogs : public Node {
 public:
  BootDialogs();

  // True for OK.
  Task<bool> Confirm(std::string question);
  void ShowProgress(const std::string& text, float fraction);
  void CloseProgress();

 private:
  Node& confirm_;
  Text& question_;
  Node& progress_;
  Text& progress_text_;
  Image& bar_;
  std::optional<bool> answer_;
};

}  // namespace quorvel
