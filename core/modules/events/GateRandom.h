#pragma once

#include <cmath>
#include <random>

namespace core::modules::events
{

// The generator and distribution shared by the blend draws and both probability gates.
using GateGenerator = std::minstd_rand;
using GateDistribution = std::uniform_real_distribution<float>;

// One draw, kept strictly below the distribution's upper end. Converting the largest
// generator value to single precision can round the draw up to that end; a 100 % gate
// compared against such a draw would then fail.
inline float drawBelowUpperEnd(GateGenerator& generator, GateDistribution& distribution)
{
    const float u = distribution(generator);
    if (u >= distribution.b())
        return std::nextafter(distribution.b(), distribution.a());
    return u;
}

} // namespace core::modules::events
