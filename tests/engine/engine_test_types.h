#pragma once
// Small components that record what the engine does to them.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/type_registry.h"
#include "support/journal.h"

namespace tales::testing {

// Every hook and named call appends "name:hook" to its engine's journal.
class Recorder : public Component {
 public:
  ObjectRef partner;  // a reference that template copies must remap
  std::string label;

  static void Describe(TypeBuilder<Recorder>& type) {
    type.Field("partner", &Recorder::partner)
        .Field("label", &Recorder::label)
        .Method("Ping", &Recorder::Ping)
        .Method("Say", &Recorder::Say)
        .Method("Count", &Recorder::Count);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnDestroy() override { Note("destroy"); }
  void Ping() { Note("ping"); }
  void Say(std::string words) { Note("say " + words); }
  void Count(int n) { Note("count " + std::to_string(n)); }

 private:
  void Note(const std::string& what) {
    engine().Service<Journal>().lines.push_back(gameObject().name + ":" + what);
  }
};

inline void RegisterTestTypes() {
  TypeRegistry::Global().Register<Recorder>("Recorder");
}

}  // namespace tales::testing
