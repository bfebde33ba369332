// tales-draw FILE ink|page SECONDS MEMORY-MIB WIDTHxHEIGHT...: one SVG drawing drawn in a process
// of its own, for the application and the packer (see render/drawing_process.h).

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/drawing_process.h"

int main(int argc, char** argv) {
  const int status = tales::render::RunDrawingProgram(
      std::vector<std::string>(argv + 1, argv + argc), STDOUT_FILENO);
  // Everything is written; the caches fontconfig and pango keep go with the process.
  std::_Exit(status);
}
