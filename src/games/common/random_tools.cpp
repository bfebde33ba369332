/*
 * Defines the two random generators behind the picks and shuffles.
 */
#include "games/common/random_tools.h"

namespace tales {

std::optional<RandomGenerator> RandomTools::Rand;
RandomGenerator RandomTools::_random;

}  // namespace tales
