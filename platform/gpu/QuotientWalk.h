#pragma once

// floor(n / d) for a numerator n that changes by the same step again and again, with one
// division to start and none per step: the quotient and the remainder (0 <= r < d) are carried
// along, the remainder's overflow carrying one into the quotient. The rasterizer walks each
// sloped edge down a triangle's rows with it, where a division per row would cost more than
// the row's pixels.

#include <cstdint>

namespace platform::gpu {

class QuotientWalk {
public:
    // Holds nothing until a walk is assigned to it (left unset: made per triangle and band).
    QuotientWalk() = default;
    // d > 0; n, step and d small enough that n + step and 2 * d stay inside 64 bits.
    QuotientWalk(int64_t n, int64_t step, int64_t d) : d_(d)
    {
        split(n, q_, r_);
        split(step, dq_, dr_);
    }

    // Another numerator's walk with the same step and divisor as `like` (one division fewer).
    QuotientWalk(int64_t n, const QuotientWalk& like) : dq_(like.dq_), dr_(like.dr_), d_(like.d_) { split(n, q_, r_); }

    // A walk that stays at q.
    static QuotientWalk fixed(int64_t q)
    {
        QuotientWalk w;
        w.q_ = q;
        w.r_ = w.dq_ = w.dr_ = 0;
        w.d_ = 1;
        return w;
    }

    int64_t quotient() const { return q_; }

    // Everything a walk carries, for walks kept in a table of their own (SpanWalk).
    void state(int64_t& q, int64_t& r, int64_t& dq, int64_t& dr, int64_t& d) const
    {
        q = q_;
        r = r_;
        dq = dq_;
        dr = dr_;
        d = d_;
    }

    void advance()
    {
        q_ += dq_;
        r_ += dr_;
        const bool carry = r_ >= d_;
        r_ -= carry ? d_ : 0;
        q_ += int64_t(carry);
    }

private:
    void split(int64_t n, int64_t& q, int64_t& r) const
    {
        q = n / d_;
        r = n - q * d_;
        if (r < 0) {
            --q;
            r += d_;
        }
    }

    int64_t q_, r_;
    int64_t dq_, dr_;
    int64_t d_;
};

} // namespace platform::gpu
