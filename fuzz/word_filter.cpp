// The word filter ("zorv.wf.c"): words are the input's lines up to the first empty line, the
// text is the rest; every match must be masked away.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "platform/lua/modules/word_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = fuzz::Text(data, size);
  const std::size_t split = input.find("\n\n");
  std::string_view words = input.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? std::string_view() : input.substr(split + 2);
  engine::lua::WordFilter filter;
  while (!words.empty()) {
    const std::size_t end = words.find('\n');
    filter.Add(words.substr(0, end));
    words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
  }
  filter.Contains(text);
  const std::string masked = filter.Mask(text, "#");
  filter.Mask(text, "");
  // A text that holds a listed word comes out with at least one mask character.
  if (filter.Count() > 0 && masked.find_first_of('#') == std::string::npos && filter.Contains(text)) std::abort();
  return 0;
}
