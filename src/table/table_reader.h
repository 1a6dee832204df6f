// Walks a table file: the header check, the tagged fields of a record and its nested records.
//
// A reader has a bound, the absolute stream position at which its record ends. Every value
// read is checked against it ("Out of struct bound"). Nested readers share the stream (and so
// the position) and the newline option with their parent and have their own bound.
//
// Record routines have this shape:
//   while (auto tag = reader.ReadTag()) {
//     switch (*tag) { case ...: record.X = reader.ReadInt32(); break;
//                     default: reader.UnknownTag(*tag); }
//   }
// The format has no way to skip a field it does not know: after an unknown tag the next four
// bytes are taken as the next tag, so writer and reader must share one schema.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/bytes.h"
#include "table/header_check.h"
#include "table/table_stream.h"

class TableReader {
 public:
  // Bound at the stream's length.
  explicit TableReader(TableStream& stream);
  TableReader(TableStream& stream, std::int64_t bound);
  // Shares the parent's stream, newline option and strictness.
  TableReader(TableReader& parent, std::int64_t bound);

  // When on, every string read has each backslash-n pair replaced by a line feed.
  bool convertNewLine = false;

  // When on, UnknownTag throws instead of ignoring the tag. Tools use it to reject files that
  // the client would misread; the client itself reads as the format prescribes.
  void SetStrict(bool strict) { strict_ = strict; }

  std::int64_t Position() const { return stream_->Position(); }
  std::int64_t Bound() const { return bound_; }

  bool IsDataEnough(std::int64_t n) const { return stream_->Position() + n <= bound_; }
  // Throws TableFormatError("Out of struct bound") unless n more bytes fit before the bound.
  void ConsumeData(std::int64_t n) const {
    if (!IsDataEnough(n)) ThrowOutOfBound();
  }
  // ConsumeData(n), then the next n bytes of the stream (end-of-data error if it has fewer).
  [[gnu::always_inline]] const std::uint8_t* Take(std::int64_t n) {
    // One compare in the usual case: within both the bound and the stream.
    if (n >= 0 && stream_->Position() + n <= limit_) [[likely]] {
      return stream_->TakeUnchecked(n);
    }
    ConsumeData(n);
    return stream_->Take(n).data();
  }

  // Reads and checks magic, version, build identifier and digest. No expected identifier skips
  // that comparison. On Ok the position is at the first body byte.
  HeaderCheck ReadHeader(std::optional<std::string_view> expectedBuildId);

  // The next tag, or nothing when fewer than 4 bytes remain before the bound (the record has
  // ended; nothing is consumed then). Every stored value, 0xFFFFFFFF included, is a tag.
  [[gnu::always_inline]] std::optional<std::int32_t> ReadTag() {
    if (!IsDataEnough(4)) return std::nullopt;
    return ReadInt32();
  }

  // What a record routine does with a tag it does not know: nothing, unless strict.
  void UnknownTag(std::int32_t tag) const;

  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittle<std::uint32_t>()); }
  std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittle<std::uint64_t>()); }
  std::uint32_t ReadUInt32() { return ReadLittle<std::uint32_t>(); }
  std::uint64_t ReadUInt64() { return ReadLittle<std::uint64_t>(); }
  float ReadFloat() { return std::bit_cast<float>(ReadLittle<std::uint32_t>()); }
  bool ReadBool();
  core::Bytes ReadBytes();
  // UTF-8 text; an ill-formed sequence becomes U+FFFD rather than an error.
  std::string ReadString();
  // The same into an existing string.
  void ReadStringInto(std::string& out);

  // Any stored number is kept, declared enumerator or not, so enums must be scoped with an
  // int32 underlying type.
  template <typename E>
  E ReadEnum() {
    static_assert(std::is_enum_v<E> && !std::is_convertible_v<E, std::underlying_type_t<E>> &&
                      std::is_same_v<std::underlying_type_t<E>, std::int32_t>,
                  "table enums are enum class with std::int32_t underlying type");
    return static_cast<E>(ReadInt32());
  }

  // A nested record: an int32 byte count, then that many bytes of tagged fields. The count
  // must lie within this reader's bound (else "Out of struct bound"). routine(nestedReader)
  // reads the fields; afterwards the position is at the end of the nested record, whatever
  // the routine left unread.
  template <typename Routine>
  void ReadNested(Routine&& routine) {
    TableReader nested(*this, NestedBound());
    routine(nested);
    stream_->Seek(nested.bound_);
  }

  // A fresh R with its defaults, filled by recordRoutine(record, nestedReader).
  template <typename R, typename Routine>
  std::shared_ptr<R> ReadStruct(Routine&& recordRoutine) {
    auto record = std::make_shared<R>();
    ReadNested([&](TableReader& nested) { recordRoutine(*record, nested); });
    return record;
  }
  // The same with the record (and its shared count) made by an allocator.
  template <typename R, typename Allocator, typename Routine>
  std::shared_ptr<R> ReadStruct(const Allocator& allocator, Routine&& recordRoutine) {
    auto record = std::allocate_shared<R>(allocator);
    ReadNested([&](TableReader& nested) { recordRoutine(*record, nested); });
    return record;
  }

 private:
  template <typename U>
  static U DecodeLittle(const std::uint8_t* bytes) {
    U value;
    std::memcpy(&value, bytes, sizeof(U));
    if constexpr (std::endian::native == std::endian::big) {
      U swapped = 0;
      for (std::size_t i = 0; i < sizeof(U); ++i) swapped = (swapped << 8) | ((value >> (8 * i)) & 0xFF);
      value = swapped;
    }
    return value;
  }

  template <typename U>
  [[gnu::always_inline]] U ReadLittle() {
    return DecodeLittle<U>(Take(sizeof(U)));
  }

  [[noreturn]] static void ThrowOutOfBound();
  [[noreturn]] void ThrowNegativeCount(std::int32_t count) const;

  std::span<const std::uint8_t> ReadByteView() {
    const std::int32_t count = ReadInt32();
    if (count < 0) ThrowNegativeCount(count);
    return {Take(count), static_cast<std::size_t>(count)};
  }
  // Reads a nested record's byte count (not bound-checked itself) and returns its end.
  std::int64_t NestedBound();

  TableStream* stream_;
  std::int64_t bound_;
  // The bound or the stream's end, whichever comes first.
  std::int64_t limit_;
  bool strict_ = false;
};
