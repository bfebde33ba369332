/*
 * Reads the screen, encodes it as PNG and writes the file, then gives the file's path to the share
 * sheet. Each step runs only if the one before it succeeded; otherwise the first failure is
 * carried along to the single log line.
 */
#include "games/tree_sharing/screen_share.h"

#include <string>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/screen_capture.h"
#include "engine/share_sheet.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/whole_file.h"

namespace tales {

bool ShareScreenPicture(Engine& engine, std::string_view fileName) {
  const std::filesystem::path file = engine.Service<Folders>().cache / fileName;
  const ScreenCapture& capture = engine.Service<ScreenCapture>();
  Result<RgbPicture> picture = capture.ReadScreen(engine);
  Result<std::string> png =
      picture ? capture.EncodePng(*picture) : Result<std::string>(picture.failure());
  const Result<void> written = png ? ReplaceFile(file, *png) : Result<void>(png.failure());
  if (!written) {
    Log("The picture " + file.string() + " was not shared: " + written.error());
    return false;
  }
  engine.Service<ShareSheet>().Open(
      {.files = {file}, .subject = kGreeting, .text = engine.Service<Settings>().StoreUrl()});
  // True means that the sheet was asked to open, not that anything was sent.
  return true;
}

}  // namespace tales
