#pragma once

#include <cstdint>
#include <random>
#include <vector>

// The game's fifty flakes as plain numbers, in the window's logical pixels: where each 10x10 disc
// is, and how the snowfall tick moves it (down 0..9, sideways 0..9 right and 0..9 left, back to the
// top at a random place left of 800 once its bottom passes the window's), drawn from a generator
// of fixed seed.
class FallingDiscs {
public:
    static constexpr int Count = 50;
    static constexpr int Size = 10;

    struct Disc {
        int left, top;
    };
    // One disc's move in the last tick; `wrapped` when it went back to the top.
    struct Move {
        Disc from, to;
        bool wrapped;
    };

    // Scatters the discs over a width x height window.
    FallingDiscs(int width, int height, std::uint32_t seed);

    void Tick();

    const std::vector<Disc>& Discs() const { return m_discs; }
    const std::vector<Move>& Moves() const { return m_moves; }

private:
    int Random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }

    int m_height;
    std::mt19937 m_engine;
    std::vector<Disc> m_discs;
    std::vector<Move> m_moves;
};
