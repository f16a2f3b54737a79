// The link's range coder: what it writes reads back, and what the weigher counts for a choice
// is what the coder then spends on it.
#include "maker/link/CodingSides.hpp"
#include "maker/link/RangeCoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace shardsight::maker {
namespace {

// Skewed flags, small numbers and signed steps as a walk makes them, from a seeded random.
struct Decisions {
  std::vector<bool> flags;
  std::vector<std::uint32_t> numbers;
  std::vector<int> steps;
};

Decisions decisions(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::bernoulli_distribution mostly(0.9);
  std::geometric_distribution<int> small(0.2);
  Decisions d;
  for (int i = 0; i < count; ++i) {
    d.flags.push_back(mostly(random));
    d.numbers.push_back(static_cast<std::uint32_t>(small(random)));
    d.steps.push_back(i % 2 ? small(random) : -small(random));
  }
  return d;
}

struct Models {
  Probability flag;
  NumberModel number;
  SignedModel step;
};

// Codes every decision through `channel`, weighing each first with the models as they stand;
// returns what was coded.
template <class Channel>
Decisions code(Channel& channel, const Decisions& given, int& weighed) {
  Models m;
  Decisions out;
  for (std::size_t i = 0; i < given.flags.size(); ++i) {
    Weigher weigher;
    weigher.flag(m.flag, given.flags[i]);
    weigher.number(m.number, given.numbers[i]);
    weigher.step(m.step, given.steps[i]);
    weigher.bits(5, 3);
    weighed += weigher.cost;
    out.flags.push_back(channel.flag(m.flag, given.flags[i]));
    out.numbers.push_back(channel.number(m.number, given.numbers[i]));
    out.steps.push_back(channel.step(m.step, given.steps[i]));
    EXPECT_EQ(channel.bits(5, 3), 5u);
  }
  return out;
}

TEST(RangeCoder, WhatItWritesReadsBackAndCostsWhatTheWeigherCounted) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const Decisions given = decisions(seed, 2000);
    RangeEncoder out;
    Writer writer(out);
    int weighed = 0;
    code(writer, given, weighed);
    const std::vector<std::uint8_t> bytes = out.finish();

    const double counted = weighed / static_cast<double>(kCostUnits) / 8;
    EXPECT_NEAR(static_cast<double>(bytes.size()), counted, 0.005 * counted + 4);

    RangeDecoder in(bytes);
    Reader reader(in);
    int unused = 0;
    const Decisions back = code(reader, given, unused);
    EXPECT_EQ(back.flags, given.flags);
    EXPECT_EQ(back.numbers, given.numbers);
    EXPECT_EQ(back.steps, given.steps);
    EXPECT_TRUE(in.finished());
  }
}

}  // namespace
}  // namespace shardsight::maker
