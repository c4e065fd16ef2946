/*
 * Carries out draw lists through an SDL renderer, either one handed in or a software one that
 * draws on a surface in memory. Render clears the target and runs the commands in order; each
 * fills a plain colour or copies a texture, which TextureOf uploads on first use and then finds by
 * the bitmap's address. The capture functions paint a list, render it offscreen and read back a
 * copy.
 */
#include "engine/canvas/renderer.h"

#include <SDL.h>

#include "engine/base/numbers.h"
#include "engine/scene/stage.h"

namespace quorvel {
namespace {

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
  // Creation can be passed straight in, since a null result ends here with SDL's own message. The
  // object owns the renderer from then on.
  if (!renderer) throw std::runtime_error(std::string("cannot draw: ") + SDL_GetError());
}

Renderer::~Renderer() {
  // Textures go first, because SDL_DestroyRenderer frees those that remain and they would then be
  // destroyed twice.
  ForgetTextures();
  SDL_DestroyRenderer(renderer_);
}

void Renderer::Render(const DrawList& list, Color ground) {
  // First, since a new bitmap may have the address of one that is gone.
  std::erase_if(textures_, [](const auto& entry) { return entry.second.source.expired(); });
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, ground.r, ground.g, ground.b, ground.a);
  SDL_RenderClear(renderer_);
  for (const DrawCommand& command : list) Execute(command);
  // SDL may queue its drawing; the flush makes sure the surface holds the picture before Read
  // copies it.
  SDL_RenderFlush(renderer_);
}

const Renderer::Texture& Renderer::TextureOf(const SharedBitmap& bitmap) {
  const auto [place, is_new] = textures_.try_emplace(bitmap.get());
  Texture& entry = place->second;
  // The pixels are not compared again, so a bitmap must not change once it has been drawn.
  if (!is_new) return entry;

  // Held weakly, so the cache does not keep a bitmap alive and Render can tell when it is gone.
  entry.source = bitmap;
  entry.opaque = bitmap->Opaque();
  // These two formats have the software renderer's fast paths, and streaming keeps it from run-length coding them.
  const Uint32 format = entry.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, bitmap->width(), bitmap->height());
  void* pixels = nullptr;
  int pitch = 0;
  if (!texture) return entry;
  entry.texture = {texture, SDL_DestroyTexture};
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    // Source rows are packed at four bytes a pixel, but the texture's rows may be longer, hence
    // SDL's pitch.
    SDL_ConvertPixels(bitmap->width(), bitmap->height(), SDL_PIXELFORMAT_RGBA32, bitmap->pixels().data(),
                      bitmap->width() * 4, format, pixels, pitch);
    SDL_UnlockTexture(texture);
  }
  return entry;
}

void Renderer::Execute(const DrawCommand& command) {
  const SDL_Rect clip = ToSdl(command.clip), target = ToSdl(command.target);
  const Color colour = command.colour;
  SDL_RenderSetClipRect(renderer_, &clip);
  if (!command.bitmap) {
    SDL_SetRenderDrawBlendMode(renderer_, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer_, &target);
    return;
  }

  const Texture& entry = TextureOf(command.bitmap);
  SDL_Texture* texture = entry.texture.get();
  // Blending can be skipped only if every pixel replaces what lies beneath: no transparency, no
  // fading and no turn.
  const bool covers = entry.opaque && colour.a == 255 && command.clockwise_degrees == 0;
  SDL_SetTextureBlendMode(texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Commands share textures and SDL keeps these settings on the texture, so they are set again for
  // each copy.
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  SDL_SetTextureScaleMode(texture, command.clockwise_degrees == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const int flip = (command.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (command.flip_y ? SDL_FLIP_VERTICAL : 0);
  // With no centre given, SDL turns about the middle of the target, which is how Painter::ToPixels
  // places a turned rectangle.
  SDL_RenderCopyEx(renderer_, texture, nullptr, &target, command.clockwise_degrees, nullptr,
                   static_cast<SDL_RendererFlip>(flip));
}

// The renderer draws into the surface, so the surface must exist before it and outlive it.
OffscreenRenderer::OffscreenRenderer(int width, int height, bool transparent)
    : ground_(transparent ? kClear : kBlack),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                              transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888),
               SDL_FreeSurface),
      renderer_(SDL_CreateSoftwareRenderer(surface_.get())) {}

void OffscreenRenderer::Render(const DrawList& list) { renderer_.Render(list, ground_); }

// A copy, so later renders leave the returned bitmap alone.
Bitmap OffscreenRenderer::Read() const { return Bitmap::Adopt(SDL_DuplicateSurface(surface_.get())).value(); }

Bitmap CaptureWindow() {
  Stage& stage = Stage::Current();
  OffscreenRenderer target(ToInt(stage.WindowSize().x), ToInt(stage.WindowSize().y));
  // No deadline is passed, so nodes do not put work off to a later frame.
  target.Render(Painter::Paint(stage));
  return target.Read();
}

Bitmap CaptureNode(Node& node, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // On a transparent ground, whatever the node leaves unpainted stays clear.
  OffscreenRenderer target(width, height, true);
  target.Render(Painter::Paint(node, width, height));
  return target.Read();
}

}  // namespace quorvel
