#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace forms {

// The program's one pseudo-random generator. Tests may replace its numbers with a script.
class RandomGenerator {
public:
    // Seeds the generator from the time of day.
    void Randomize();
    void Seed(std::uint32_t seed) { m_engine.seed(seed); }
    // An integer from 0 to n - 1, all equally likely; 0 when n is not positive. Inline: a tick
    // asks for three numbers a flake.
    int Next(int n)
    {
        if (m_script)
            return m_script(n);
        if (n <= 0)
            return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
    }

    // Every later Next(n) returns script(n) instead.
    void SetScript(std::function<int(int)> script) { m_script = std::move(script); }

private:
    std::mt19937 m_engine { 1 };
    std::function<int(int)> m_script;
};

}
