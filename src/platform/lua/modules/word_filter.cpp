/*
 * Finds words with a trie whose nodes sit in one vector and link by index, and offers it to Lua as
 * a userdata type. Adding words only grows the trie; the first check afterwards computes the
 * failure links. MatchEnds then walks the text once and records the longest word ending at each
 * byte, and both checking and masking work from that list. On the Lua side the userdata owns the
 * filter through a pointer, so every method first checks that it is still there.
 */
#include "platform/lua/modules/word_filter.h"

#include <algorithm>
#include <deque>

#include "platform/lua/guard.h"

namespace engine::lua {

namespace {

// Bytes of 0x80 and above pass unchanged, so multi-byte characters must match exactly.
std::uint8_t Fold(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte - 'A' + 'a') : byte;
}

bool IsContinuation(char c) { return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

// Node 0 is the root, present even with no words, and the last resort of every failure link.
WordFilter::WordFilter() : nodes_(1) {}

// -1 means no edge, since 0 is the root's own index.
std::int32_t WordFilter::Child(std::int32_t node, std::uint8_t byte) const {
  const auto& next = nodes_[static_cast<std::size_t>(node)].next;
  auto found = std::lower_bound(next.begin(), next.end(), byte, [](const auto& edge, std::uint8_t b) { return edge.first < b; });
  return found != next.end() && found->first == byte ? found->second : -1;
}

void WordFilter::Add(std::string_view word) {
  if (word.empty()) return;
  std::int32_t node = 0;
  for (char c : word) {
    const std::uint8_t byte = Fold(c);
    std::int32_t child = Child(node, byte);
    if (child < 0) {
      child = static_cast<std::int32_t>(nodes_.size());
      nodes_.emplace_back();
      // Taken after emplace_back, which may move the nodes and leave an earlier reference
      // dangling.
      auto& next = nodes_[static_cast<std::size_t>(node)].next;
      next.insert(std::lower_bound(next.begin(), next.end(), byte, [](const auto& edge, std::uint8_t b) { return edge.first < b; }),
                  {byte, child});
    }
    node = child;
  }
  auto& end = nodes_[static_cast<std::size_t>(node)];
  // A positive length marks the end of a word. Adding a word twice leaves the trie as it was but
  // counts it twice.
  end.longest = std::max(end.longest, static_cast<std::int32_t>(word.size()));
  ++words_;
  built_ = false;
}

// Failure links breadth-first; each node inherits the longest word of its failure node.
void WordFilter::Build() const {
  // This changes nodes_ from const methods, so after an Add two threads must not check the same
  // filter at once. Building over earlier results works because words are never removed: a length
  // inherited before stays true.
  if (built_) return;
  std::deque<std::int32_t> queue;
  for (const auto& [byte, child] : nodes_[0].next) {
    nodes_[static_cast<std::size_t>(child)].fail = 0;
    queue.push_back(child);
  }
  while (!queue.empty()) {
    const std::int32_t node = queue.front();
    queue.pop_front();
    for (const auto& [byte, child] : nodes_[static_cast<std::size_t>(node)].next) {
      // Looks for the longest proper suffix of the child's path that is also a path from the root.
      // Such suffixes are shorter, so breadth-first order has finished their nodes already.
      std::int32_t fail = nodes_[static_cast<std::size_t>(node)].fail;
      while (fail != 0 && Child(fail, byte) < 0) fail = nodes_[static_cast<std::size_t>(fail)].fail;
      const std::int32_t target = Child(fail, byte);
      Node& entry = nodes_[static_cast<std::size_t>(child)];
      entry.fail = target >= 0 && target != child ? target : 0;
      // With the words abcd and bc, the node for abc fails to the one for bc and takes over its
      // length 2, so bc is found inside abcx.
      entry.longest = std::max(entry.longest, nodes_[static_cast<std::size_t>(entry.fail)].longest);
      queue.push_back(child);
    }
  }
  built_ = true;
}

std::vector<std::int32_t> WordFilter::MatchEnds(std::string_view text) const {
  Build();
  std::vector<std::int32_t> ends(text.size(), 0);
  std::int32_t node = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t byte = Fold(text[i]);
    while (node != 0 && Child(node, byte) < 0) node = nodes_[static_cast<std::size_t>(node)].fail;
    const std::int32_t child = Child(node, byte);
    // Without an edge even from the root, matching starts afresh at the next byte.
    node = child >= 0 ? child : 0;
    ends[i] = nodes_[static_cast<std::size_t>(node)].longest;
  }
  return ends;
}

bool WordFilter::Contains(std::string_view text) const {
  const std::vector<std::int32_t> ends = MatchEnds(text);
  return std::any_of(ends.begin(), ends.end(), [](std::int32_t length) { return length > 0; });
}

std::string WordFilter::Mask(std::string_view text, std::string_view mask) const {
  const std::vector<std::int32_t> ends = MatchEnds(text);
  // Sweep right to left: a byte is masked while some match ending at or after it reaches it.
  std::vector<bool> masked(text.size(), false);
  std::int32_t reach = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    // For the word bad in xbad, ends is 0 0 0 3, so reach runs 3, 2, 1, 0 from the right and x
    // stays. The longest word at each end is enough, since it covers the shorter ones.
    reach = std::max(reach - 1, ends[i]);
    masked[i] = reach > 0;
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A stray continuation byte counts as the start of a character, so each round moves on by at
    // least one byte.
    std::size_t end = i + 1;
    while (end < text.size() && IsContinuation(text[end])) ++end;
    // A word may end or start inside a character (a listed fragment of UTF-8): the whole
    // character goes, so that masked text never still holds the word.
    if (std::any_of(masked.begin() + static_cast<std::ptrdiff_t>(i), masked.begin() + static_cast<std::ptrdiff_t>(end),
                    [](bool b) { return b; })) {
      // Added once per character, so a masked two-byte character becomes one mask.
      out += mask;
    } else {
      out.append(text.substr(i, end - i));
    }
    i = end;
  }
  return out;
}

namespace {

constexpr const char* kFilterMeta = "zorv.wf.filter";

// The userdata holds a pointer, cleared by __gc, so that a second __gc call (scripts can reach
// it) finds nothing to free.
WordFilter*& FilterSlot(lua_State* L) { return *static_cast<WordFilter**>(luaL_checkudata(L, 1, kFilterMeta)); }

WordFilter& CheckFilter(lua_State* L) {
  WordFilter* filter = FilterSlot(L);
  // luaL_error doesn't return, so the dereference below is reached only with a live filter.
  if (filter == nullptr) luaL_error(L, "the word filter was released");
  return *filter;
}

// The view points into a string owned by Lua and holds while that value stays on the stack.
std::string_view Text(lua_State* L, int index) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  return std::string_view(text, length);
}

// Adds every string of the table at `index`.
void AddAll(lua_State* L, WordFilter& filter, int index) {
  luaL_checktype(L, index, LUA_TTABLE);
  const auto count = static_cast<lua_Integer>(lua_rawlen(L, index));
  for (lua_Integer i = 1; i <= count; ++i) {
    // Elements that aren't strings, numbers included, are skipped without an error. Add keeps its
    // own copy of the bytes, so the string can be popped.
    if (lua_rawgeti(L, index, i) == LUA_TSTRING) filter.Add(Text(L, -1));
    lua_pop(L, 1);
  }
}

int New(lua_State* L) {
  auto** slot = static_cast<WordFilter**>(lua_newuserdatauv(L, sizeof(WordFilter*), 0));
  *slot = nullptr;
  luaL_setmetatable(L, kFilterMeta);
  *slot = new WordFilter();
  // The userdata owns the filter by now, so if the argument is not a table and raises an error,
  // __gc still frees it.
  if (!lua_isnoneornil(L, 1)) AddAll(L, **slot, 1);
  return 1;
}

int Gc(lua_State* L) {
  WordFilter*& filter = FilterSlot(L);
  delete filter;
  filter = nullptr;
  return 0;
}

int AddWord(lua_State* L) {
  CheckFilter(L).Add(Text(L, 2));
  return 0;
}

int Load(lua_State* L) {
  AddAll(L, CheckFilter(L), 2);
  return 0;
}

int Check(lua_State* L) {
  lua_pushboolean(L, CheckFilter(L).Contains(Text(L, 2)) ? 1 : 0);
  return 1;
}

int MaskText(lua_State* L) {
  WordFilter& filter = CheckFilter(L);
  const std::string_view text = Text(L, 2);
  const std::string_view mask = lua_isnoneornil(L, 3) ? std::string_view("*") : Text(L, 3);
  // The arguments are read before this point, so a bad one raises its Lua error while no
  // std::string is alive here.
  return Guarded(L, nullptr, [&] {
    const std::string out = filter.Mask(text, mask);
    lua_pushlstring(L, out.data(), out.size());
    return 1;
  });
}

int Count(lua_State* L) {
  lua_pushinteger(L, static_cast<lua_Integer>(CheckFilter(L).Count()));
  return 1;
}

}  // namespace

int OpenWordFilter(lua_State* L) {
  const luaL_Reg methods[] = {{"add", AddWord}, {"load", Load},   {"check", Check},
                              {"mask", MaskText}, {"count", Count}, {nullptr, nullptr}};
  luaL_newmetatable(L, kFilterMeta);
  luaL_newlib(L, methods);
  lua_setfield(L, -2, "__index");
  // Set before any filter can exist: Lua marks a userdata for finalization only if __gc is in the
  // metatable when that is attached.
  lua_pushcfunction(L, Gc);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
  const luaL_Reg functions[] = {{"new", New}, {nullptr, nullptr}};
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace engine::lua
