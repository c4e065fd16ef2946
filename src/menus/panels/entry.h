#pragma once

namespace quorvel {

// What the scene "loadgame" is opened for. Whoever leads there sets both first; they outlive scene loads.
struct SaveLoadEntry {
  static inline bool m_isSave = false;
  static inline bool m_fromStart = true;
};

}  // namespace quorvel
