#pragma once
// Download percentages as the loading screens show them: the fraction done times 100, taken in
// single precision and widened to double, rounded with ties to even and followed by "%".

#include <string>

namespace tales {

// One decimal in the user's number culture: "0%", "37.5%" (or "37,5%"), "100%".
std::string OneDecimalPercent(float fraction);
// A whole number: 0.445 done reads "44%", 0.455 reads "46%".
std::string WholePercent(float fraction);

}  // namespace tales
