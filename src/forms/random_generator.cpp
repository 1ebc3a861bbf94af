/*
 * Seeds the engine from the wall clock; a script given to SetScript still overrides Next
 * afterwards.
 */
#include "forms/random_generator.h"

#include <chrono>

namespace forms {

void RandomGenerator::Randomize()
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    m_engine.seed(static_cast<std::uint32_t>(ms));
}

}
