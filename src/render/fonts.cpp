#include "render/fonts.h"

#include <SDL_ttf.h>

#include <string>

#include "base/log.h"

namespace tales::render {
namespace {

constexpr const char* kTypeface = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
constexpr const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A text is tried at several sizes while it is fitted, and sizes follow the transforms' scale;
// a bound keeps an animated scale from piling them up.
constexpr std::size_t kMaxOpenSizes = 48;

}  // namespace

Fonts::Fonts() {
  ready_ = TTF_Init() == 0;
  if (!ready_) Log(std::string("Texts are not drawn: ") + TTF_GetError());
}

Fonts::~Fonts() {
  CloseAll();
  if (ready_) TTF_Quit();
}

void Fonts::CloseAll() {
  for (auto& [size, faces] : faces_) {
    TTF_CloseFont(faces.main);
    if (faces.fallback != nullptr) TTF_CloseFont(faces.fallback);
  }
  faces_.clear();
}

const Faces* Fonts::AtSize(int pixels) {
  if (!ready_ || failed_) return nullptr;
  if (auto it = faces_.find(pixels); it != faces_.end()) return &it->second;
  if (faces_.size() >= kMaxOpenSizes) CloseAll();
  Faces faces;
  faces.main = TTF_OpenFont(kTypeface, pixels);
  if (faces.main == nullptr) {
    failed_ = true;
    Log(std::string("Texts are not drawn: cannot open ") + kTypeface + ": " + TTF_GetError());
    return nullptr;
  }
  if (!fallbackFailed_) {
    faces.fallback = TTF_OpenFont(kFallback, pixels);
    if (faces.fallback == nullptr) {
      fallbackFailed_ = true;
      Log(std::string("Characters Andika lacks are not drawn: cannot open ") + kFallback + ": " +
          TTF_GetError());
    }
  }
  // Light hinting keeps the advances as the design has them, so a line measured at one scale
  // keeps its width at another.
  TTF_SetFontHinting(faces.main, TTF_HINTING_LIGHT_SUBPIXEL);
  if (faces.fallback != nullptr) TTF_SetFontHinting(faces.fallback, TTF_HINTING_LIGHT_SUBPIXEL);
  return &faces_.emplace(pixels, faces).first->second;
}

}  // namespace tales::render
