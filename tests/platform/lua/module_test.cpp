// The built-in native modules of every VM.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "core/errors.h"
#include "core/hex.h"
#include "platform/lua/modules/sproto_compiler.h"
#include "platform/lua/modules/sproto_pack.h"
#include "platform/lua/modules/sproto_schema.h"
#include "platform/lua/modules/word_filter.h"
#include "platform/lua/modules/xxtea.h"
#include "test_types.h"

namespace bindtest {
namespace {

using ModuleTest = BindingTest;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Checks the native Lua modules from two sides: the C++ functions behind them called directly, and
// the same modules reached from scripts through require. Cases on ModuleTest run Lua in the
// fixture's VM, taking a script's result with Run and its failure text with ErrorOf, and pass
// schemas in as globals. Plain TEST cases need no fixture and build what they use. The sproto
// cases go from schema text to a compiled schema, then to encoded and packed bytes and back, while
// the xxtea and word filter cases pair exact results with refused or unmatched input.
TEST_F(ModuleTest, BuiltinsArePreloadedAndUsable) {
  EXPECT_EQ(Run("local names = {} for _, n in ipairs({'lpeg', 'sproto.core', 'json', 'xxtea', 'zorv.util.c', 'zorv.wf.c'}) do "
                "  names[#names + 1] = type(require(n)) end return table.concat(names, ',')")
                .ToText(),
            "table,table,table,table,table,table");
  // The pattern takes one or more lower-case letters, so the capture stops before the digit:
  // 'abc1' gives abc.
  EXPECT_EQ(Run("local lpeg = require 'lpeg' return lpeg.match(lpeg.C(lpeg.R('az')^1), 'abc1')").ToText(), "abc");
  EXPECT_EQ(Run("local json = require 'json' return json.encode(json.decode('{\"a\":[1,2]}'))").ToText(), "{\"a\":[1,2]}");
  // The C libraries raise Lua errors through the C++ build of the core.
  EXPECT_NE(Run("local ok, e = pcall(require('json').decode, '{bad') return e").ToText().find("Expected"), std::string::npos);
  // lpeg.P reads a table argument as a grammar, so an empty table has to fail with a message about
  // the grammar.
  EXPECT_NE(ErrorOf("require('lpeg').P({})").find("grammar"), std::string::npos);
}

TEST_F(ModuleTest, NothingLoadsFromDiskAroundTheLoaders) {
  // The four parts are joined without separators: two searchers, a nil loadlib, then path and
  // cpath, which must both be empty for the text to end at "2nil".
  EXPECT_EQ(Run("return #package.searchers .. tostring(package.loadlib) .. package.path .. package.cpath").ToText(), "2nil");
  const std::string error = ErrorOf("require('some.module')");
  EXPECT_NE(error.find("no script loader is installed"), std::string::npos) << error;
}

TEST(Sproto, DocumentedBytesAreExact) {
  const std::string schema = engine::lua::CompileSprotoSchema(".Person { name 0 : string  age 1 : integer  marital 2 : boolean }");
  engine::lua::Vm vm;
  vm.Globals().Set("schema", schema);
  // Small integers sit in their slot as (n + 1) * 2, low byte first, which keeps 0 free to mean
  // "look in the data part". So 13 gives 28 (1c00), and false counts as 0 and gives 2 (0200).
  const auto message = vm.DoString("local core = require 'sproto.core' local st = core.querytype(core.newproto(schema), 'Person') "
                                   "return core.encode(st, { name = 'Alice', age = 13, marital = false })")
                           .at(0)
                           .As<std::string>();
  // fn = 3; slots: name in the data part, age 13 -> 0x1C, false -> 0x02; then size 5 and "Alice".
  EXPECT_EQ(core::ToHex(message), "0300" "0000" "1c00" "0200" "05000000" "416c696365");
  // Each group of 8 bytes becomes a tag byte, whose bit i is set when byte i is not zero, followed
  // by just those bytes. The first group has values at positions 0, 4 and 6, so its tag is 0x51
  // and 08 03 02 follow; the second has them at 0, 4 and 5, giving 0x31 and 19 aa 01.
  EXPECT_EQ(core::ToHex(engine::lua::SprotoPack(core::ToString(core::FromHex("0800000003000200190000" "00aa010000")))), "510803023119aa01");
  EXPECT_EQ(core::ToHex(engine::lua::SprotoUnpack(core::ToString(core::FromHex("510803023119aa01")))),
            "0800000003000200190000" "00aa010000");
}

TEST(Sproto, PackingRoundTripsAndRuns) {
  // Runs of groups without zeros go as raw runs; anything unpacks to the padded input.
  for (const std::string& input : {std::string(3000, 'x'), std::string(17, '\0'), std::string("ab\0\0cdefghijklmnopq\0", 21),
                                   std::string()}) {
    // The 21-byte input counts the literal's own terminator, so it ends in two zero bytes.
    const std::string packed = engine::lua::SprotoPack(input);
    std::string padded = input;
    // Packing works on whole groups of 8, so the original length is lost and the result is rounded
    // up: 17 and 21 bytes both come back as 24, while 0 and 3000 stay as they are.
    padded.resize((input.size() + 7) / 8 * 8, '\0');
    EXPECT_EQ(engine::lua::SprotoUnpack(packed), padded);
  }
  // 3000 bytes are 375 groups, so one tag byte per group would already make 3375. Staying under
  // 3020 is possible only when many groups share one run header.
  EXPECT_LT(engine::lua::SprotoPack(std::string(3000, 'x')).size(), 3020u);
  // Three ways to be cut short: a raw-run tag without its count byte, a count of 1 (meaning two
  // groups, 16 bytes) with only 8 bytes present, and a tag with two bits set followed by one byte.
  EXPECT_THROW(engine::lua::SprotoUnpack("\xff"), core::FormatError);
  EXPECT_THROW(engine::lua::SprotoUnpack("\xff\x01" "12345678"), core::FormatError);
  EXPECT_THROW(engine::lua::SprotoUnpack("\x03" "a"), core::FormatError);
}

TEST_F(ModuleTest, SprotoEncodesAndDecodesEveryKind) {
  // Person has no tag 2, so the encoder must cope with a gap in the numbering. Phone is declared
  // inside Person and is looked up later as Person.Phone, and *Person(id) asks for a list that
  // decodes into a table keyed by each id.
  vm_->Globals().Set("schema", engine::lua::CompileSprotoSchema(R"(
    # people and books
    .Person {
      name 0 : string
      id 1 : integer
      .Phone { number 0 : string  kind 1 : integer }
      phones 3 : *Phone
      flags 4 : *boolean
      scores 5 : *integer
      photo 6 : binary
      alive 7 : boolean
    }
    .Book { people 0 : *Person(id)  names 1 : *string  owner 2 : Person }
    login 7 { request Person  response { ok 0 : boolean } }
    ping 9 { request Book }
  )"));
  // The values are picked to need different storage: -7000000000 takes 64 bits, and 40000 would
  // become 80002 as an inline slot, beyond 16 bits, so it goes to the data part. Unpacking may
  // leave padding after the message, so decode must report the bytes it used, and that has to
  // equal the unpadded length.
  const std::string result = Run(R"(
    local core = require 'sproto.core'
    local sp = core.newproto(schema)
    local book = core.querytype(sp, 'Book')
    local msg = core.encode(book, {
      people = { { name = 'a', id = 5, phones = { { number = '1', kind = 2 } } },
                 { name = 'b', id = -7000000000, flags = { true, false }, scores = { 1, -1, 70000 } } },
      names = { 'x', '', 'y\0z' },
      owner = { name = 'o', id = 40000, photo = '\0\1\2', alive = true },
    })
    local t, used = core.decode(book, core.unpack(core.pack(msg)))
    local p = t.people[-7000000000]
    local tag, req, resp = core.protocol(sp, 'login')
    local name = core.protocol(sp, 9)
    return table.concat({ used == #msg and 'used' or 'bad', t.people[5].phones[1].number, t.people[5].phones[1].kind,
      tostring(p.flags[1]), tostring(p.flags[2]), p.scores[1], p.scores[2], p.scores[3], #t.names, t.names[3],
      t.owner.id, #t.owner.photo, tostring(t.owner.alive), tag, name, tostring(core.protocol(sp, 'nope')),
      core.default(core.querytype(sp, 'Person.Phone')).kind, tostring(resp ~= nil) }, ',')
  )").ToText();
  // The explicit length of 67 is needed because the third name holds a zero byte, at which a plain
  // C string would end.
  EXPECT_EQ(result, std::string("used,1,2,true,false,1,-1,70000,3,y\0z,40000,3,true,7,ping,nil,0,true", 67));
}

TEST_F(ModuleTest, SprotoSkipsUnknownFieldsAndRejectsBadData) {
  // The two schemas differ only in field b, tag 5. A message written with "new" and read with
  // "old" must step over b's bytes and still find c at tag 9, so 1 + 3 gives 4 and b stays nil.
  vm_->Globals().Set("new", engine::lua::CompileSprotoSchema(".M { a 0 : integer  b 5 : string  c 9 : integer }"));
  vm_->Globals().Set("old", engine::lua::CompileSprotoSchema(".M { a 0 : integer  c 9 : integer }"));
  EXPECT_EQ(Run("local core = require 'sproto.core' "
                "local msg = core.encode(core.querytype(core.newproto(new), 'M'), { a = 1, b = 'skip me', c = 3 }) "
                "local t = core.decode(core.querytype(core.newproto(old), 'M'), msg) return t.a + t.c .. tostring(t.b)")
                .ToText(),
            "4nil");
  // The first message announces three fields but ends inside the first slot; the second announces
  // 255 bytes of data and has none. The others are a string and a fraction for an integer field, a
  // schema that is no schema, and an unknown type name.
  for (const char* bad : {"core.decode(st, '\\3\\0\\0')", "core.decode(st, '\\1\\0\\0\\0\\255\\0\\0\\0')",
                          "core.encode(st, { a = 'x' })", "core.encode(st, { a = 1.5 })", "core.newproto('junk')",
                          "core.querytype(sp, 'Nope')"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(
        ErrorOf(std::string("local core = require 'sproto.core' local sp = core.newproto(new) local st = core.querytype(sp, 'M') ") +
                bad)
            .empty());
  }
  // A type object keeps its schema alive after deleteproto and collection.
  EXPECT_EQ(Run("local core = require 'sproto.core' local sp = core.newproto(new) local st = core.querytype(sp, 'M') "
                "core.deleteproto(sp) sp = nil collectgarbage() return core.decode(st, core.encode(st, { a = 2 })).a")
                .ToText(),
            "2");
  // Three schemas that parse but make no sense: a field of an undeclared type, tag 0 used twice in
  // one type, and a key on a list whose elements are integers and so have no fields.
  EXPECT_THROW(engine::lua::CompileSprotoSchema(".A { x 0 : Missing }"), core::FormatError);
  EXPECT_THROW(engine::lua::CompileSprotoSchema(".A { x 0 : integer  y 0 : integer }"), core::FormatError);
  EXPECT_THROW(engine::lua::CompileSprotoSchema(".A { x 0 : *integer(k) }"), core::FormatError);
  EXPECT_NE(ErrorOf("require('sproto.core').compile('.A {')").find("end of the schema"), std::string::npos);

  // Nesting is bounded (as decode and encode bound it) before the parser's recursion can be.
  std::string nested;
  for (int depth = 1; depth <= 65; ++depth) nested += "\n.T" + std::to_string(depth) + " {";
  EXPECT_THAT([&] { engine::lua::CompileSprotoSchema(nested); },
              ThrowsMessage<core::FormatError>(HasSubstr("line 66: types nested deeper than 64 levels")));
  std::string deepest;
  // Exactly 64 levels, this time closed, must still compile, which pins the limit from the other
  // side.
  for (int depth = 1; depth <= 64; ++depth) deepest += ".T" + std::to_string(depth) + " {";
  EXPECT_NO_THROW(engine::lua::CompileSprotoSchema(deepest + std::string(64, '}')));
}

TEST(Xxtea, MatchesTheReferenceBlockCipher) {
  // Published XXTEA vector: zero key, two zero words.
  std::array<std::uint32_t, 2> block{0, 0};
  engine::lua::XxteaEncryptBlock(block, engine::lua::XxteaKeyFrom(std::string(16, '\0')));
  EXPECT_EQ(block[0], 0x053704abu);
  EXPECT_EQ(block[1], 0x575d8c80u);
  // Both calls work in place, so this starts from the encrypted words and must bring back the
  // original two.
  engine::lua::XxteaDecryptBlock(block, engine::lua::XxteaKeyFrom(std::string(16, '\0')));
  EXPECT_EQ(block[0], 0u);
  EXPECT_EQ(block[1], 0u);
}

TEST(Xxtea, RestoresExactBytesAndRejectsDamage) {
  const std::string key = "0123456789abcdef";
  // The lengths fall on both sides of the 4-byte word boundary, so lost or extra padding would
  // show in the restored data.
  for (std::size_t length : {1u, 3u, 4u, 5u, 8u, 31u, 1000u}) {
    std::string data(length, '\0');
    // The values wrap at 256. Since 37 is odd, 256 consecutive bytes take every value, so the
    // 1000-byte case has zero bytes inside the data (the first at i = 83, where 83 * 37 + 1 =
    // 3072).
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<char>(i * 37 + 1);
    const std::string sealed = engine::lua::XxteaEncrypt(data, key);
    EXPECT_EQ(sealed.size() % 4, 0u);
    EXPECT_EQ(engine::lua::XxteaDecrypt(sealed, key), data) << length;
    // A wrong key may give nullopt or other bytes; the comparison accepts either, as long as the
    // original does not come back.
    EXPECT_NE(engine::lua::XxteaDecrypt(sealed, "another key....."), data);
  }
  // Short keys are zero-padded and long keys cut at 16 bytes.
  EXPECT_EQ(engine::lua::XxteaEncrypt("hello", "k"), engine::lua::XxteaEncrypt("hello", std::string("k\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)));
  EXPECT_EQ(engine::lua::XxteaEncrypt("hello", key + "tail"), engine::lua::XxteaEncrypt("hello", key));
  EXPECT_EQ(engine::lua::XxteaDecrypt("abc", key), std::nullopt);
  // Twelve bytes are whole words, unlike the three above, so the refusal has to come from what
  // they decrypt to.
  EXPECT_EQ(engine::lua::XxteaDecrypt(std::string(12, 'z'), key), std::nullopt);
}

TEST_F(ModuleTest, XxteaAndUtilFromScripts) {
  // The secret holds a zero byte, so lengths must survive the trip through Lua. Adding 'zzzz'
  // keeps the size a multiple of 4, and decrypt must still answer nil.
  EXPECT_EQ(Run("local x = require 'xxtea' local s = x.encrypt('secret\\0data', 'key') "
                "return x.decrypt(s, 'key') == 'secret\\0data' and x.decrypt(s .. 'zzzz', 'key') == nil")
                .ToText(),
            "True");
  EXPECT_EQ(Run("local u = require 'zorv.util.c' return u.md5('') .. ' ' .. u.sha1('abc')").ToText(),
            "d41d8cd98f00b204e9800998ecf8427e a9993e364706816aba3e25717850c26c9cd0d89d");
  // 1.6e12 milliseconds are about 50 years after 1970; a time in seconds would be a thousand times
  // smaller and fail. The second clock reading may equal the first but not go back.
  EXPECT_EQ(Run("local u = require 'zorv.util.c' local a = u.clock_ms() return u.time_ms() > 1.6e12 and u.clock_ms() >= a")
                .ToText(),
            "True");
}

TEST(WordFilter, FindsAndMasksOverlappingWordsByCharacter) {
  engine::lua::WordFilter filter;
  for (const char* word : {"bad", "badger", "dog", "猫"}) filter.Add(word);
  EXPECT_TRUE(filter.Contains("a BADGER here"));
  // "ba" and "do" only begin listed words, and a beginning alone is no match.
  EXPECT_FALSE(filter.Contains("a bag of dots"));
  // "badger" fails at the end of the text, but the shorter "bad" inside it must still be masked.
  EXPECT_EQ(filter.Mask("a badge"), "a ***ge");
  // Masking counts characters, not bytes: each 猫 is three bytes in UTF-8 and becomes one star.
  EXPECT_EQ(filter.Mask("baDger dogs 猫猫"), "****** ***s **");
  // "bad" and "dog" share the d, so the union of both matches is masked: five characters, not six.
  EXPECT_EQ(filter.Mask("xbadogx", "#"), "x#####x");
  EXPECT_EQ(filter.Mask(""), "");

  // A listed fragment of a character (its last two bytes) masks the whole character.
  engine::lua::WordFilter fragment;
  fragment.Add("\x9d\x8f");
  EXPECT_TRUE(fragment.Contains("s坏人"));
  EXPECT_EQ(fragment.Mask("s坏人", "#"), "s#人");
}

TEST_F(ModuleTest, WordFilterFromScripts) {
  // The three results are joined without separators: "true" for FOO despite its case, the masked
  // text, where foo and bar touch and give six dashes, then the count of 3 after add.
  EXPECT_EQ(Run("local wf = require 'zorv.wf.c' local f = wf.new({ 'foo', 'bar' }) f:add('baz') "
                "return tostring(f:check('a FOO b')) .. f:mask('foobar baz qux', '-') .. f:count()")
                .ToText(),
            "true------ --- qux3");
}

}  // namespace
}  // namespace bindtest
