/*
 * Hands an address to the browser and, when that fails, builds a small modal window in the stored
 * language around it. The window's one button closes it; no result goes back to the caller.
 */
#include "shell/outside_link.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "localisation/texts.h"
#include "services/prefs.h"
#include "services/system.h"
#include "shell/modal_window.h"

namespace tales {

void OpenOutsideLink(Engine& engine, const std::string& url) {
  // OpenUrl is tried even for an empty address, but that case ends here either way, as a window
  // would have no address to show.
  if (OpenUrl(url) || url.empty()) return;
  const Language language = ReadStoredLanguage(engine.Service<PreferenceStore>()).language;
  GameObject& window = MakeModalWindow(engine, "AddressWindow", {11.4f, 5.6f});
  AddModalText(
      window, "Title", texts::kOpenAddressByHand.In(language),
      {.position = {0, 1.75f}, .size = {10.4f, 0.8f}, .fontSize = 36, .color = Rgb(0x3b2a1a)});
  AddModalText(window, "Address", url,
               {.position = {0, 0.45f},
                .size = {10.4f, 1.4f},
                .fontSize = 34,
                .color = Rgb(0x1f4a8f),
                .wrap = true});
  AddModalButton(window, "Ok", texts::kGotIt.In(language),
                 {.position = {0, -1.65f},
                  .size = {3.8f, 1.15f},
                  .fill = Rgb(0x2a5db0),
                  .fontSize = 40,
                  .captionColor = Rgb(0xffffff)},
                 [&window] { CloseModalWindow(window); });
}

}  // namespace tales
