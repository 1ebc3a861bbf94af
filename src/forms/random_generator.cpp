#include "forms/random_generator.h"

#include <chrono>

namespace forms {

void RandomGenerator::Randomize()
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    m_engine.seed(static_cast<std::uint32_t>(ms));
}

int RandomGenerator::Next(int n)
{
    if (m_script)
        return m_script(n);
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

}
