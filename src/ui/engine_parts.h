#pragma once
// The parts an engine that plays scenes is set up with: its 2D physics, its pointer dispatch, its
// on-screen log and the values its component classes keep once. The application and the test
// worlds add them to the engine's services.

namespace tales {

class Services;

void AddEngineParts(Services& services);

}  // namespace tales
