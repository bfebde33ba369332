#pragma once
// A panel offering one content package of the patcher: a play button once it is installed, an
// install button while it is not, and a status area with a fill bar and the patcher's status
// line while it installs. ErrorWindow is a modal error window whose one button quits.

#include <memory>
#include <string>

#include "delivery/patcher.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class InstallPackageButton : public Component {
 public:
  std::string packageName;
  ObjectRef playButton;
  ObjectRef installButton;  // its tap calls StartInstall
  ObjectRef statusObject;
  ComponentRef<Image> progressBar;
  ComponentRef<Text> statusText;
  std::shared_ptr<InstallProcess> installProcess;  // the install being watched, or none

  void StartInstall();

  void OnStart() override;
  void OnUpdate() override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<InstallPackageButton>& type);

 private:
  void Watch(const std::shared_ptr<InstallProcess>& process);
  void InstallCompleted(InstallProcess& process);
  void Show(bool play, bool status, bool install);
};

class ErrorWindow : public Component {
 public:
  ComponentRef<Text> errorText;
  ComponentRef<Button> closeButton;

  void Show(std::string message);

  void OnCreate() override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<ErrorWindow>& type);
};

}  // namespace tales
