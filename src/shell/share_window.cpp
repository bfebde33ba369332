/*
 * Shows a picture in a modal window with buttons to save or open it, each behind the parental
 * gate. Since the gate does not open over another window, Guarded closes this one, lets the gate
 * take its place and then builds the share window anew with the outcome as its status line. The
 * request and the outside functions are copied into the callbacks, which run after the opening
 * call has returned. Folder lookup and program start go through ShareOutside, so a caller can
 * supply other functions.
 */
#include "shell/share_window.h"

#include <memory>
#include <system_error>

#include "base/log.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "localisation/texts.h"
#include "services/folders.h"
#include "services/prefs.h"
#include "services/system.h"
#include "services/whole_file.h"
#include "shell/modal_window.h"
#include "shell/parental_gate.h"

namespace tales {
namespace {

constexpr Color kInk = Rgb(0x3b2a1a);
constexpr Color kSave = Rgb(0x2f6b2f);
constexpr Color kOpen = Rgb(0x2a5db0);
constexpr Color kClose = Rgb(0xa8403d);
constexpr Color kWhite = Rgb(0xffffff);
// 256 shifted left by 20 bits is 268,435,456 bytes, the size limit handed to the file reader.
constexpr std::size_t kMostPictureBytes = 256u << 20;

// The picture copied into the pictures folder; the line the window shows after it.
std::string SaveToPictures(const std::filesystem::path& picture, const ShareOutside& outside,
                           Language language) {
  // The reason goes to the log only; the window shows one general line in the user's language.
  const auto fail = [&](const std::string& why) {
    Log("Share: the picture was not saved: " + why);
    return std::string(texts::kNotSaved.In(language));
  };
  Result<std::optional<std::string>> bytes = ReadWholeFile(picture, kMostPictureBytes);
  // Two layers to unwrap: a failed Result is a read error, while an empty optional inside a good
  // one means the file is not there.
  if (!bytes) return fail(bytes.error());
  if (!*bytes) return fail(picture.string() + " is gone");
  const Result<std::filesystem::path> folder = outside.picturesFolder();
  if (!folder) return fail(folder.error());
  std::error_code made;
  // A folder that already exists is no error, and the error_code form reports a failure without
  // throwing.
  std::filesystem::create_directories(*folder, made);
  if (made) return fail("cannot create " + folder->string() + ": " + made.message());
  Result<std::filesystem::path> saved =
      CreateFileUnderFreeName(*folder, picture.filename(), **bytes);
  if (!saved) return fail(saved.error());
  Log("Share: the picture was saved as " + saved->string());
  // The file may have been given another name to avoid one already taken, so the name shown comes
  // from the result and not from the picture.
  return texts::kSavedAs.In(language) + saved->filename().string();
}

// Success returns an empty text, which leaves the status line blank when the window comes back.
std::string OpenInViewer(const std::filesystem::path& picture, const ShareOutside& outside,
                         Language language) {
  // An absolute path, so the viewer never reads it as an option.
  if (outside.start({"xdg-open", std::filesystem::absolute(picture).string()})) return {};
  return texts::kNotOpened.In(language);
}

// Closes the window, asks for the adult's task, does `action` and opens the window again with
// what it said.
void Guarded(Engine& engine, GameObject& window, const ShareRequest& request,
             const ShareOutside& outside,
             std::string (*action)(const std::filesystem::path&, const ShareOutside&, Language),
             Language language) {
  // Has to come before Guard, which does nothing while a window is open. The window reference is
  // not passed on to the callback, as the object is gone by the end of the frame.
  CloseModalWindow(window);
  ParentalGate::Guard(engine, [&engine, request, outside, action, language] {
    // The action runs first, as its result is an argument of the call. Giving up the gate skips
    // all of this, so the share window does not return. Taking the first file relies on
    // OpenShareWindow having refused a request without files.
    OpenShareWindow(engine, request, outside, action(request.files.front(), outside, language));
  });
}

}  // namespace

ShareOutside SystemShareOutside() {
  return {UserPicturesFolder, SpawnDetached};
}

void OpenShareWindow(Engine& engine, const ShareRequest& request, const ShareOutside& outside,
                     const std::string& status) {
  if (OpenModalWindow(engine) != nullptr) {
    Log("Share: another window is open, so the share window is not shown");
    return;
  }
  // Everything below, including the two actions, uses the first file, so at least one is required.
  if (request.files.empty()) {
    Log("Share: a request without a file is not shown");
    return;
  }
  const Language language = ReadStoredLanguage(engine.Service<PreferenceStore>()).language;
  GameObject& window = MakeModalWindow(engine, "ShareWindow", {12.4f, 9.2f});
  AddModalText(window, "Title", texts::kShareTitle.In(language),
               {.position = {0, 3.95f}, .size = {9.6f, 0.8f}, .fontSize = 40, .color = kInk});
  AddModalButton(window, "Close", "×",
                 {.position = {5.45f, 3.9f},
                  .size = {1.1f, 1.1f},
                  .fill = kClose,
                  .shape = SpriteShape::Circle,
                  .fontSize = 60,
                  .captionColor = kWhite},
                 [&window] { CloseModalWindow(window); });
  // The picture with the screen's shape, on a thin frame.
  AddModalShape(window, "Frame", SpriteShape::Rectangle, {0, 1.05f}, {7.7f, 4.35f}, kInk);
  // Smaller than the frame by 0.2 in width and 0.13 in height, which leaves an edge of 0.1 at the
  // sides and 0.065 above and below.
  Image& picture =
      AddModalShape(window, "Picture", SpriteShape::Rectangle, {0, 1.05f}, {7.5f, 4.22f}, kWhite);
  // Built by hand around the file's path; further files in the request are not shown.
  auto sprite = std::make_shared<Sprite>();
  sprite->name = request.files.front().filename().string();
  sprite->shape = SpriteShape::Image;
  sprite->file = request.files.front();
  sprite->size = {7.5f, 4.22f};
  picture.sprite = sprite;
  AddModalText(window, "Subject", request.subject,
               {.position = {0, -1.6f}, .size = {11, 0.7f}, .fontSize = 32, .color = kInk});
  // The window is captured by reference, as its own button cannot outlast it, but request and
  // outside by value, as the caller's objects may be gone by the time of the tap.
  AddModalButton(window, "Save", texts::kSaveToPictures.In(language),
                 {.position = {-2.9f, -2.75f},
                  .size = {5.4f, 1.1f},
                  .fill = kSave,
                  .fontSize = 34,
                  .captionColor = kWhite},
                 [&engine, &window, request, outside, language] {
                   Guarded(engine, window, request, outside, SaveToPictures, language);
                 });
  AddModalButton(window, "Open", texts::kOpenPicture.In(language),
                 {.position = {3.1f, -2.75f},
                  .size = {4.6f, 1.1f},
                  .fill = kOpen,
                  .fontSize = 34,
                  .captionColor = kWhite},
                 [&engine, &window, request, outside, language] {
                   Guarded(engine, window, request, outside, OpenInViewer, language);
                 });
  AddModalText(window, "Status", status,
               {.position = {0, -3.85f}, .size = {11, 0.6f}, .fontSize = 28, .color = kInk});
}

}  // namespace tales
