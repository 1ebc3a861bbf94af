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
    // An integer from 0 to n - 1, all equally likely; 0 when n is not positive.
    int Next(int n);

    // Every later Next(n) returns script(n) instead.
    void SetScript(std::function<int(int)> script) { m_script = std::move(script); }

private:
    std::mt19937 m_engine { 1 };
    std::function<int(int)> m_script;
};

}
