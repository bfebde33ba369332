#pragma once
// The one typeface of the interface, DejaVu Sans (it has Cyrillic), opened once per pixel size.

#include <map>

typedef struct _TTF_Font TTF_Font;

namespace tales::render {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // nullptr when the typeface cannot be opened; that is logged once.
  TTF_Font* AtSize(int pixels);

 private:
  bool ready_ = false;
  bool failed_ = false;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace tales::render
