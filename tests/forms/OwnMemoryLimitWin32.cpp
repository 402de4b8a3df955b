/*
 * Offers no limits here, so running under one returns false.
 */
#include "OwnMemoryLimit.h"

std::vector<TOwnMemoryLimit> OwnMemoryLimits() {
    return {};
}

bool HoldsUnderOwnLimit(const TOwnMemoryLimit&, std::size_t, bool (*)(std::size_t)) {
    return false;
}
