#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/SlotMap.h"

namespace crux {
namespace {

// The two handle shapes the engine uses: a slot index and a 32-bit generation side by side, and
// one packed word with a 12-bit generation.
struct PairId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(PairId, PairId) = default;
};
struct PackedId {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(PackedId, PackedId) = default;
};

template <class Id>
class SlotMapTest : public testing::Test {};
using IdShapes = testing::Types<PairId, PackedId>;
TYPED_TEST_SUITE(SlotMapTest, IdShapes);

TYPED_TEST(SlotMapTest, ErasedHandlesReadAsGoneAfterTheirSlotIsReused) {
  SlotMap<std::string, TypeParam> map;
  const TypeParam a = map.Insert("a");
  const TypeParam b = map.Insert("b");
  ASSERT_TRUE(a);
  EXPECT_NE(a, b);
  EXPECT_EQ(*map.Get(a), "a");
  EXPECT_EQ(*map.Get(b), "b");

  EXPECT_TRUE(map.Erase(a));
  EXPECT_EQ(map.Get(a), nullptr);
  EXPECT_FALSE(map.Erase(a)) << "a second erase of the same handle is a no-op";
  EXPECT_FALSE(map.Take(a));

  const TypeParam c = map.Insert("c");
  EXPECT_NE(c, a) << "the reused slot has a new generation";
  EXPECT_EQ(map.Get(a), nullptr);
  EXPECT_EQ(*map.Get(c), "c");
  EXPECT_EQ(*map.Get(b), "b");
  EXPECT_EQ(map.Size(), 2u);

  std::optional<std::string> taken = map.Take(c);
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, "c");
  EXPECT_EQ(map.Get(c), nullptr);
  EXPECT_EQ(map.Size(), 1u);
}

// Generation 1 with the slot field left at zero: not a handle this map ever gives out.
PairId ZeroSlot(PairId) { return {0, 1}; }
PackedId ZeroSlot(PackedId) { return {1u << SlotIdCodec<PackedId>::kSlotBits}; }

TYPED_TEST(SlotMapTest, NoneAndForeignHandlesNameNothing) {
  SlotMap<int, TypeParam> map;
  EXPECT_EQ(map.Get(TypeParam{}), nullptr) << "empty map";
  const TypeParam live = map.Insert(7);
  EXPECT_EQ(map.Get(TypeParam{}), nullptr);
  EXPECT_EQ(map.Get(ZeroSlot(TypeParam{})), nullptr);
  EXPECT_FALSE(map.Erase(TypeParam{}));

  SlotMap<int, TypeParam> other;
  other.Erase(other.Insert(0));
  const TypeParam secondLife = other.Insert(1);  // slot 0 again, a generation `map` never gave it
  const TypeParam pastEnd = other.Insert(2);
  EXPECT_EQ(map.Get(secondLife), nullptr);
  EXPECT_EQ(map.Get(pastEnd), nullptr);
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_EQ(*map.Get(live), 7);
}

// Physics walks its bodies in this order every step, so it must follow the calls alone: slot
// order, erased slots reused last-freed first, never the address of anything.
TYPED_TEST(SlotMapTest, SameCallsGiveTheSameHandlesAndTheSameOrder) {
  const auto run = [] {
    SlotMap<std::unique_ptr<int>, TypeParam> map;
    std::vector<TypeParam> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(map.Insert(std::make_unique<int>(i)));
    map.Erase(ids[1]);
    map.Erase(ids[4]);
    ids.push_back(map.Insert(std::make_unique<int>(6)));  // into slot 4
    ids.push_back(map.Insert(std::make_unique<int>(7)));  // into slot 1
    ids.push_back(map.Insert(std::make_unique<int>(8)));  // a new slot
    std::vector<std::pair<TypeParam, int>> visited;
    map.ForEach([&](TypeParam id, std::unique_ptr<int>& v) { visited.emplace_back(id, *v); });
    return std::pair{ids, visited};
  };
  const auto [ids, visited] = run();
  const std::vector<int> order = {0, 7, 2, 3, 6, 5, 8};
  ASSERT_EQ(visited.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(visited[i].second, order[i]) << "at " << i;
    EXPECT_EQ(visited[i].first, ids[static_cast<std::size_t>(order[i])]) << "ForEach hands out the live handle";
  }
  EXPECT_EQ(run(), run());

  const SlotMap<std::unique_ptr<int>, TypeParam> empty;
  int calls = 0;
  empty.ForEach([&](TypeParam, const std::unique_ptr<int>&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// A 12-bit generation runs out after 4095 lives of one slot; the slot then retires instead of
// wrapping, so a handle from its first life never answers again.
TEST(SlotMap, UsedUpSlotRetiresInsteadOfWrapping) {
  SlotMap<int, PackedId> map;
  const PackedId first = map.Insert(0);
  std::set<std::uint32_t> seen{first.value};
  PackedId id = first;
  for (int i = 1; i < 5000; ++i) {
    map.Erase(id);
    id = map.Insert(i);
    EXPECT_TRUE(seen.insert(id.value).second) << "handle repeated at life " << i;
    if (map.Get(first)) FAIL() << "the first handle came back at life " << i;
  }
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_EQ(*map.Get(id), 4999);
  EXPECT_EQ(id.value & SlotIdCodec<PackedId>::kSlotMask, 2u) << "the first slot retired once, after 4095 lives";
}

TEST(SlotMap, RunningOutOfSlotsIsAProgrammingError) {
  SlotMap<char, PackedId> map;
  for (std::uint32_t i = 0; i < SlotIdCodec<PackedId>::kMaxSlots; ++i) map.Insert('x');
  EXPECT_THROW(map.Insert('y'), std::logic_error);
  // The last slot still round-trips through the packed word without spilling into the generation.
  PackedId last{(1u << SlotIdCodec<PackedId>::kSlotBits) | SlotIdCodec<PackedId>::kMaxSlots};
  ASSERT_NE(map.Get(last), nullptr);
  EXPECT_TRUE(map.Erase(last));
  EXPECT_NE(map.Insert('z'), last);
}

}  // namespace
}  // namespace crux
