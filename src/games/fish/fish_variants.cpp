/*
 * Builds the variant table and the child names that lead from a row to its picture.
 */
#include "games/fish/fish_variants.h"

namespace tales {

// Row 13 has figure 13 / 6 = 2, 'o', and colour 13 % 6 = 1, 'g', so its fish picture is
// "fish-o-g".
FishVariantTable BuildFishVariants() {
  FishVariantTable table{};
  for (int n = 0; n < kFishVariantCount; ++n)
    table[static_cast<std::size_t>(n)] = {kFishFigures[static_cast<std::size_t>(n / 6)],
                                          kFishColors[static_cast<std::size_t>(n % 6)]};
  return table;
}

std::string VariantChildName(const char* prefix, const std::string& figure,
                             const std::string& color) {
  return std::string(prefix) + "-" + figure + "-" + color;
}

}  // namespace tales
