#pragma once
// What the components of one engine share apart from every other engine: its random generator,
// the games' random layouts and the pause of its sound. The application and the test worlds add
// it to each engine's services, beside the engine's wall clock, which they choose themselves.

namespace tales {

class Services;

void AddEngineState(Services& services);

}  // namespace tales
