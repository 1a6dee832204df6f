/*
 * Checks the two containers as shared handles: copying a list or dictionary gives a second handle
 * to the same contents, and Clone gives separate contents. The other tests fix the order of
 * enumeration and how bad indexes, missing keys and duplicates are reported, by exception or by
 * return value. BigInteger serves as a key type too, which brings its hashing and equality into
 * play.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/big_integer.h"
#include "core/dictionary.h"
#include "core/list.h"

namespace {

TEST(ListTest, CopiedHandlesShareTheList) {
  core::List<int> a{1, 2, 3};
  core::List<int> b = a;
  b.Add(4);
  a[0] = 10;
  EXPECT_EQ(a.Items(), (std::vector<int>{10, 2, 3, 4}));
  EXPECT_EQ(b[0], 10);
  EXPECT_TRUE(a.SameAs(b));

  core::List<int> clone = a.Clone();
  clone.Clear();
  EXPECT_EQ(a.Count(), 4u);
  EXPECT_FALSE(clone.SameAs(a));
}

TEST(ListTest, RemovalAndSearch) {
  core::List<std::string> list{"x", "y", "x", "z"};
  // Only the first match goes; the second "x" stays.
  EXPECT_TRUE(list.Remove("x"));
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"y", "x", "z"}));
  EXPECT_FALSE(list.Remove("w"));
  EXPECT_EQ(list.IndexOf("z"), 2);
  EXPECT_EQ(list.IndexOf("w"), -1);
  list.RemoveAt(0);
  // Inserting at the index equal to the count, here 2, appends. One further throws, as the next
  // test shows.
  list.Insert(2, "end");
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"x", "z", "end"}));
  EXPECT_EQ(list.RemoveAll([](const std::string& s) { return s.size() == 1; }), 2u);
  EXPECT_EQ(list.Items(), std::vector<std::string>{"end"});
}

TEST(ListTest, BadIndexThrowsInsteadOfCorrupting) {
  core::List<int> list{1};
  EXPECT_THROW(list[1], std::out_of_range);
  EXPECT_THROW(list.RemoveAt(5), std::out_of_range);
  EXPECT_THROW(list.Insert(2, 0), std::out_of_range);
  EXPECT_EQ(list.Items(), std::vector<int>{1});
}

TEST(DictionaryTest, EnumeratesInInsertionOrder) {
  core::Dictionary<std::string, int> dict;
  // The value is the count before the insertion, so zeta gets 0, alpha 1, mid 2 and beta 3.
  for (const char* key : {"zeta", "alpha", "mid", "beta"}) dict.Set(key, static_cast<int>(dict.Count()));
  dict.Set("alpha", 100);  // overwrite keeps the place
  dict.Remove("mid");
  dict.Set("mid", 7);  // re-added goes last
  std::vector<std::string> keys;
  std::vector<int> values;
  for (const auto& [key, value] : dict) {
    keys.push_back(key);
    values.push_back(value);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "beta", "mid"}));
  EXPECT_EQ(values, (std::vector<int>{0, 100, 3, 7}));
  EXPECT_EQ(dict.Keys(), keys);
}

TEST(DictionaryTest, HandlesShareAndLookupsReportMissingKeys) {
  core::Dictionary<core::BigInteger, std::string> a;
  auto b = a;
  b.Set(core::BigInteger::Parse("100000000000000000000"), "big");
  std::string value;
  EXPECT_TRUE(a.TryGetValue(core::BigInteger::Parse("100000000000000000000"), value));
  EXPECT_EQ(value, "big");
  EXPECT_FALSE(a.TryGetValue(core::BigInteger(1), value));
  // A failed lookup leaves the output variable as it was.
  EXPECT_EQ(value, "big");
  EXPECT_THROW(a.At(1), std::out_of_range);
  EXPECT_EQ(a.Find(1), nullptr);
  // Add refuses a key that is present, where Set would overwrite its value.
  EXPECT_THROW(a.Add(core::BigInteger::Parse("100000000000000000000"), "again"), std::invalid_argument);
  EXPECT_FALSE(a.Remove(1));
  EXPECT_TRUE(b.ContainsKey(core::BigInteger::Parse("100000000000000000000")));

  // Cloned before the Clear, which empties both handles but not the clone.
  auto clone = a.Clone();
  a.Clear();
  EXPECT_EQ(b.Count(), 0u);
  EXPECT_EQ(clone.Count(), 1u);
}

}  // namespace
