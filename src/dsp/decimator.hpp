#pragma once

#include <array>
#include <cstdint>

namespace orv {

// The decimator from Fee to Fes: the mean of each run of fee / fes inputs, in single
// precision, rounded to nearest. Its outputs wait here until a block of them is taken.
class Decimator {
public:
    static constexpr std::size_t kCapacity = 2101;

    // Nothing waiting, no run begun (the count of inputs seen goes on).
    void clear() {
        fill_ = 0;
        sumI_ = 0;
        sumQ_ = 0;
    }
    // Decimates `count` inputs (Q only `withQ`, else its outputs are 0), or passes them on
    // when fes ≥ fee; the number of outputs added.
    int run(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ, int fee, int fes);
    int waiting() const { return fill_; }
    // The first n outputs into blockI and blockQ (Q only `withQ`, else 0), the rest moved up.
    void take(int n, bool withQ, std::int32_t* blockI, std::int32_t* blockQ);

private:
    int passOn(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ);
    // Any ratio: a run ends where count × fes / fee steps on.
    int runFractional(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ, int fee, int fes,
                      int roomLeft);
    // At a whole ratio, its state in step (the usual case): runs side by side.
    int runWhole(const std::int32_t* inI, const std::int32_t* inQ, int count, bool withQ, int whole);

    std::int64_t count_ = 0;
    std::int64_t last_ = 0;
    float sumI_ = 0;
    float sumQ_ = 0;
    alignas(64) std::array<std::int32_t, kCapacity> outI_{};
    alignas(64) std::array<std::int32_t, kCapacity> outQ_{};
    int fill_ = 0;
};

}  // namespace orv
