#pragma once
// The typefaces of the interface, opened once per pixel size: Andika, made for children learning
// to read, and DejaVu Sans for the characters Andika lacks.

#include <map>

typedef struct _TTF_Font TTF_Font;

namespace tales::render {

struct Faces {
  TTF_Font* main = nullptr;      // Andika
  TTF_Font* fallback = nullptr;  // DejaVu Sans; nullptr when it cannot be opened
};

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // nullptr when the main typeface cannot be opened; that is logged once.
  const Faces* AtSize(int pixels);

 private:
  void CloseAll();

  bool ready_ = false;
  bool failed_ = false;
  bool fallbackFailed_ = false;
  std::map<int, Faces> faces_;
};

}  // namespace tales::render
