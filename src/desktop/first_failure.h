#pragma once

#include <exception>

namespace desktop {

// Work done in pieces where a piece that fails must not keep the others from running: a paint,
// where one window or control that fails still leaves the rest of the frame painted. Each piece
// runs through Run; Rethrow passes the first failure on once all have run.
class FirstFailure {
public:
    template<class Piece>
    void Run(Piece&& piece)
    {
        try {
            piece();
        } catch (...) {
            if (!m_failure)
                m_failure = std::current_exception();
        }
    }

    void Rethrow() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::exception_ptr m_failure;
};

}
