/*
 * Loads a scene, or quits, when a bound method is called. The four transition classes share
 * DescribeTransition, which exposes sceneName and BeginTransition and tells the registry which
 * scene the method opens; BeginTransition then asks the engine for the load directly.
 */
#include "shell/transitions.h"

#include "engine/engine.h"
#include "shell/scene_names.h"

namespace tales {
namespace {

// Each opens its sceneName unless told otherwise.
template <class T>
TypeBuilder<T>& DescribeTransition(TypeBuilder<T>& type) {
  // The lambda reads sceneName from the instance, so the scene it names follows each object's own
  // setting.
  return type.Field("sceneName", &T::sceneName)
      .Method("BeginTransition", &T::BeginTransition)
      .Opens([](const T& transition, const std::string&) { return transition.sceneName; });
}

}  // namespace

void loadintro::Describe(TypeBuilder<loadintro>& type) {
  // The second Opens names the main menu in place of sceneName, to agree with BeginTransition,
  // which ignores that field.
  DescribeTransition(type)
      .Help("Goes to the main menu when BeginTransition is called.")
      .Opens([](const loadintro&, const std::string&) { return std::string(kMainMenuScene); });
}

void loadintro::BeginTransition() {
  engine().LoadScene(kMainMenuScene);
}

void NS::Describe(TypeBuilder<NS>& type) {
  DescribeTransition(type).Help("Goes to its scene on BeginTransition; keeps the screen awake.");
}

void NS::OnCreate() {
  // Set on the engine at creation, so it holds even if BeginTransition is never called.
  engine().sleepTimeout = kSleepTimeoutNever;
}

void NS::BeginTransition() {
  engine().LoadScene(sceneName);
}

void PuzzleIntro::Describe(TypeBuilder<PuzzleIntro>& type) {
  DescribeTransition(type).Help("Goes to its scene when BeginTransition is called.");
}

void PuzzleIntro::BeginTransition() {
  engine().LoadScene(sceneName);
}

void LoadSceneAsync::Describe(TypeBuilder<LoadSceneAsync>& type) {
  DescribeTransition(type).Help("Goes to its scene when BeginTransition is called.");
}

void LoadSceneAsync::BeginTransition() {
  engine().LoadScene(sceneName);
}

void Quit::Describe(TypeBuilder<Quit>& type) {
  type.Help("Closes the application when quit_btn is called.").Method("quit_btn", &Quit::quit_btn);
}

void Quit::quit_btn() {
  engine().Quit();
}

}  // namespace tales
