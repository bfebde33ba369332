#pragma once
// The components of the cookie board, by the names scenes use.

namespace tales {

void RegisterCookieMatchingTypes();

}  // namespace tales
