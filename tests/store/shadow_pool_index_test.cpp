#include "store/shadow_pool_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::store {
namespace {

ShadowRow _poolRow(std::string code, std::string name) {
  ShadowRow row;
  row.code = std::move(code);
  row.name = std::move(name);
  return row;
}

// A code finds its last pool row and that row's 1-based position; a code not in the pool (or
// only differing in case or blanks) finds nothing.
TEST(ShadowPoolIndex, ACodeFindsItsLastRowAndRank) {
  const std::vector<ShadowRow> pool = {_poolRow("600519", "first"), _poolRow("000001", "one"),
                                       _poolRow("600519", "second"), _poolRow("", "blank"),
                                       _poolRow("300750", "three")};
  const ShadowPoolIndex index(pool);
  const struct {
    const char* code;
    const char* name;  // the row found, null for none
    int rank;
  } cases[] = {
      {"600519", "second", 3}, {"000001", "one", 2}, {"300750", "three", 5}, {"", "blank", 4},
      {"600520", nullptr, 0},  {"600519 ", nullptr, 0}, {"SH600519", nullptr, 0},
  };
  for (const auto& c : cases) {
    const ShadowPoolIndex::Match match = index.find(c.code);
    EXPECT_EQ(match.rank, c.rank) << c.code;
    EXPECT_EQ(index.rowFor(c.code), match.row) << c.code;
    if (c.name == nullptr) {
      EXPECT_EQ(match.row, nullptr) << c.code;
    } else {
      ASSERT_NE(match.row, nullptr) << c.code;
      EXPECT_EQ(match.row->name, c.name) << c.code;
      EXPECT_EQ(match.row, &pool[static_cast<std::size_t>(c.rank - 1)]) << c.code;
    }
  }
  EXPECT_EQ(ShadowPoolIndex({}).find("600519").row, nullptr);
}

}  // namespace
}  // namespace zorvane::store
