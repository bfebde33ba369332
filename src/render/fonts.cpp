#include "render/fonts.h"

#include <SDL_ttf.h>

#include <string>

#include "base/log.h"

namespace tales::render {
namespace {

constexpr const char* kTypeface = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::size_t kMaxOpenSizes = 32;

}  // namespace

Fonts::Fonts() {
  ready_ = TTF_Init() == 0;
  if (!ready_) Log(std::string("Texts are not drawn: ") + TTF_GetError());
}

Fonts::~Fonts() {
  for (auto& [size, font] : fonts_)
    TTF_CloseFont(font);
  if (ready_) TTF_Quit();
}

TTF_Font* Fonts::AtSize(int pixels) {
  if (!ready_ || failed_) return nullptr;
  if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
  // Sizes follow the transforms' scale; a bound keeps an animated scale from piling them up.
  if (fonts_.size() >= kMaxOpenSizes) {
    for (auto& [size, font] : fonts_)
      TTF_CloseFont(font);
    fonts_.clear();
  }
  TTF_Font* font = TTF_OpenFont(kTypeface, pixels);
  if (font == nullptr) {
    failed_ = true;
    Log(std::string("Texts are not drawn: cannot open ") + kTypeface + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_.emplace(pixels, font);
  return font;
}

}  // namespace tales::render
