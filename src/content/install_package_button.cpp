/*
 * Keeps the panel in one of three views, play, status or install, each set through Show. OnStart
 * picks the view from the patcher's answer; a new install and one found running both go through
 * Watch, which hooks the completion and shows the status. OnUpdate then copies the progress each
 * frame until InstallCompleted offers play. ErrorWindow works apart from this: it shows a message,
 * and its button quits.
 */
#include "content/install_package_button.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/while_alive.h"

namespace tales {
void InstallPackageButton::Describe(TypeBuilder<InstallPackageButton>& type) {
  type.Help("A panel that installs a content package and then offers to play it.")
      .Field("packageName", &InstallPackageButton::packageName)
      .Field("playButton", &InstallPackageButton::playButton)
      .Field("installButton", &InstallPackageButton::installButton)
      .Field("statusObject", &InstallPackageButton::statusObject)
      .Field("progressBar", &InstallPackageButton::progressBar)
      .Field("statusText", &InstallPackageButton::statusText)
      .Method("StartInstall", &InstallPackageButton::StartInstall);
}

void InstallPackageButton::OnStart() {
  Patcher& patcher = engine().Service<Patcher>();
  if (patcher.IsInstalled(packageName)) {
    Show(true, false, false);
    return;
  }
  // An install may already be under way when the panel starts; it is joined here instead of being
  // started a second time.
  auto running = patcher.GetInstallProcess(packageName);
  if (running && !running->isDone()) {
    Watch(running);
    return;
  }
  // This may be null or an already finished process; OnUpdate ignores both.
  installProcess = running;
  Show(false, false, true);
}

void InstallPackageButton::StartInstall() {
  Watch(engine().Service<Patcher>().Install(packageName));
}

void InstallPackageButton::Watch(const std::shared_ptr<InstallProcess>& process) {
  installProcess = process;
  // This assigns the handler rather than adding one, so it replaces a handler set earlier on the
  // same process. WhileAlive keeps the callback from reaching a destroyed panel.
  process->onCompleted = WhileAlive(*this, [](InstallPackageButton& self, InstallProcess& ended) {
    self.InstallCompleted(ended);
  });
  Show(false, true, false);
}

void InstallPackageButton::OnUpdate() {
  // Progress can be absent while the install is running, so it is tested before the fields are
  // read.
  if (!installProcess || installProcess->isDone() || !installProcess->progress()) return;
  if (Image* bar = progressBar.get()) bar->fillAmount = installProcess->progress()->fraction;
  if (Text* line = statusText.get()) line->text = installProcess->progress()->statusText;
}

void InstallPackageButton::InstallCompleted(InstallProcess& process) {
  if (!process.isDone() || process.error()) return;
  Show(true, false, false);
  installProcess = nullptr;
}

void InstallPackageButton::Show(bool play, bool status, bool install) {
  SetActive(playButton, play);
  SetActive(statusObject, status);
  SetActive(installButton, install);
}

void InstallPackageButton::Validate(std::vector<std::string>& problems) const {
  if (packageName.empty()) problems.push_back("packageName is not set");
  if (playButton.empty()) problems.push_back("playButton is not set");
  if (installButton.empty()) problems.push_back("installButton is not set");
  if (statusObject.empty()) problems.push_back("statusObject is not set");
  if (progressBar.object().empty()) problems.push_back("progressBar is not set");
  if (statusText.object().empty()) problems.push_back("statusText is not set");
}

void ErrorWindow::Describe(TypeBuilder<ErrorWindow>& type) {
  type.Help("A window that shows an error and quits when its button is tapped.")
      .Field("errorText", &ErrorWindow::errorText)
      .Field("closeButton", &ErrorWindow::closeButton)
      .Method("Show", &ErrorWindow::Show);
}

void ErrorWindow::OnCreate() {
  // The listener captures the engine, not the window, so quitting needs nothing from this
  // component.
  if (Button* close = closeButton.get())
    close->AddListener([&engine = engine()] { engine.Quit(); });
}

void ErrorWindow::Show(std::string message) {
  // The text is set before the window is activated, so it does not appear with an earlier message.
  if (Text* text = errorText.get()) text->text = std::move(message);
  gameObject().SetActive(true);
}

void ErrorWindow::Validate(std::vector<std::string>& problems) const {
  if (errorText.object().empty()) problems.push_back("errorText is not set");
  if (closeButton.object().empty()) problems.push_back("closeButton is not set");
}

}  // namespace tales
