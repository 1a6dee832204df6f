// A word filter over UTF-8 text: finds every listed word (ASCII letters compared without case)
// with one automaton pass, so checking and masking cost time linear in the text length
// whatever the size of the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/lua_api.h"

namespace engine::lua {

class WordFilter {
 public:
  WordFilter();
  // Empty words are ignored. Adding after a check rebuilds the automaton on the next check.
  void Add(std::string_view word);
  std::size_t Count() const { return words_; }

  bool Contains(std::string_view text) const;
  // Each character of a match is replaced by `mask` (characters, not bytes, for UTF-8).
  std::string Mask(std::string_view text, std::string_view mask = "*") const;

 private:
  struct Node {
    std::vector<std::pair<std::uint8_t, std::int32_t>> next;  // sorted by byte
    std::int32_t fail = 0;
    std::int32_t longest = 0;  // the longest word ending here, counting shorter suffix words
  };
  std::int32_t Child(std::int32_t node, std::uint8_t byte) const;
  void Build() const;
  // For each byte of the text, how long the longest word ending there is (0: none).
  std::vector<std::int32_t> MatchEnds(std::string_view text) const;

  mutable std::vector<Node> nodes_;
  mutable bool built_ = true;
  std::size_t words_ = 0;
};

// The "zorv.wf.c" Lua module: new([words]) returns a filter with add(word), load(words),
// check(text) (true when a word occurs), mask(text [, mask]) and count().
int OpenWordFilter(lua_State* L);

}  // namespace engine::lua
