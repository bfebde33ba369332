#pragma once
// The 36 fish variants: six figures in six colours. A variant's row n holds the figure at n / 6
// and the colour at n % 6; the letters name the pictures of the fish and of the aim.

#include <array>
#include <string>

namespace tales {

inline constexpr int kFishVariantCount = 36;
inline constexpr std::array<char, 6> kFishFigures{'c', 'd', 'o', 'r', 's', 't'};
inline constexpr std::array<char, 6> kFishColors{'b', 'g', 'o', 'p', 'v', 'y'};

struct FishVariant {
  char figure;
  char color;
};

using FishVariantTable = std::array<FishVariant, kFishVariantCount>;

FishVariantTable BuildFishVariants();

// "fish-c-b", "figure-t-y": the child that shows a variant.
std::string VariantChildName(const char* prefix, const std::string& figure,
                             const std::string& color);

}  // namespace tales
