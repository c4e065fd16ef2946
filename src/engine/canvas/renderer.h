#pragma once

#include <unordered_map>

#include "engine/canvas/painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace quorvel {

// Carries out draw lists on an SDL renderer, which it owns, keeping a texture for each bitmap still in use.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(const DrawList& list, Color ground);
  // Needed when the graphics device has been reset.
  void ForgetTextures() { textures_.clear(); }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  struct Texture {
    std::weak_ptr<const Bitmap> source;
    std::shared_ptr<SDL_Texture> texture;
    bool opaque = false;
  };

  const Texture& TextureOf(const SharedBitmap& bitmap);
  void Execute(const DrawCommand& command);

  SDL_Renderer* renderer_;
  std::unordered_map<const Bitmap*, Texture> textures_;
};

// SDL's software renderer on a surface in memory, for captures and for measuring without a window.
class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height, bool transparent = false);

  void Render(const DrawList& list);
  Bitmap Read() const;

 private:
  Color ground_;
  std::shared_ptr<SDL_Surface> surface_;
  Renderer renderer_;
};

// The window as it looks now.
Bitmap CaptureWindow();
// One node with its children, on a transparent ground.
Bitmap CaptureNode(Node& node, int width, int height);

}  // namespace quorvel
