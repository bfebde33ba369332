#pragma once
// The desktop's share sheet: a window over the open scene with the shared picture, its subject,
// "Save to Pictures" (a copy in the user's pictures folder, under a name no other file has) and
// "Open" (the system's viewer, through xdg-open). Both leave the application, so an adult's task
// comes first when the parental gate is on. One window at a time: a request while another
// window is open is only logged.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "engine/share_sheet.h"

namespace tales {

class Engine;

// How the window reaches outside the application; tests give their own.
struct ShareOutside {
  std::function<Result<std::filesystem::path>()> picturesFolder;    // UserPicturesFolder
  std::function<bool(const std::vector<std::string>& argv)> start;  // SpawnDetached
};
ShareOutside SystemShareOutside();

// `status` is a line under the buttons: what the last action did.
void OpenShareWindow(Engine& engine, const ShareRequest& request, const ShareOutside& outside,
                     const std::string& status = {});

}  // namespace tales
