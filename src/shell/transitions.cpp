#include "shell/transitions.h"

#include "engine/engine.h"
#include "shell/scene_names.h"

namespace tales {
namespace {

template <class T>
void DescribeTransition(TypeBuilder<T>& type) {
  type.Field("sceneName", &T::sceneName).Method("BeginTransition", &T::BeginTransition);
}

}  // namespace

void loadintro::Describe(TypeBuilder<loadintro>& type) {
  DescribeTransition(type);
}

void loadintro::BeginTransition() {
  engine().LoadScene(kMainMenuScene);
}

void NS::Describe(TypeBuilder<NS>& type) {
  DescribeTransition(type);
}

void NS::OnCreate() {
  engine().sleepTimeout = kSleepTimeoutNever;
}

void NS::BeginTransition() {
  engine().LoadScene(sceneName);
}

void PuzzleIntro::Describe(TypeBuilder<PuzzleIntro>& type) {
  DescribeTransition(type);
}

void PuzzleIntro::BeginTransition() {
  engine().LoadScene(sceneName);
}

void LoadSceneAsync::Describe(TypeBuilder<LoadSceneAsync>& type) {
  DescribeTransition(type);
}

void LoadSceneAsync::BeginTransition() {
  engine().LoadScene(sceneName);
}

void Quit::Describe(TypeBuilder<Quit>& type) {
  type.Method("quit_btn", &Quit::quit_btn);
}

void Quit::quit_btn() {
  engine().Quit();
}

}  // namespace tales
