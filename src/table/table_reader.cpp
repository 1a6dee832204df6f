/*
 * Holds the header check, the string and byte reads, the end of a nested record and the error
 * reports. ReadHeader runs first and leaves the shared stream at the body, where record routines
 * take over with tags and values. Strings pass through UTF-8 repair and then the optional newline
 * conversion.
 */
#include "table/table_reader.h"

#include <algorithm>
#include <string>

#include "core/digest.h"
#include "core/hex.h"
#include "core/utf8_repair.h"
#include "table/table_format_error.h"
#include "table/table_wire_type.h"

namespace {

// Compared with a ReadString result, so in the file an int32 byte count of 2 precedes the two
// letters.
constexpr std::string_view kMagic = "TT";
constexpr std::int32_t kFormatVersion = 4;

// Text without a pair returns early, with no copy made. Otherwise both characters of each pair
// give way to one line feed, so the four characters a\nb become three.
void ConvertNewLines(std::string& text) {
  std::size_t found = text.find("\\n");
  if (found == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  while (found != std::string::npos) {
    out.append(text, from, found - from);
    out.push_back('\n');
    from = found + 2;
    found = text.find("\\n", from);
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

}  // namespace

TableReader::TableReader(TableStream& stream) : TableReader(stream, stream.Length()) {}

// bound_ may lie past the stream's end, while limit_ may not. Take tests limit_ first, and falls
// back on bound_ to tell an out-of-bound read from an end of data.
TableReader::TableReader(TableStream& stream, std::int64_t bound)
    : stream_(&stream), bound_(bound), limit_(std::min(bound, stream.Length())) {}

// The two options are copied, so changing them on the parent later does not reach this reader.
TableReader::TableReader(TableReader& parent, std::int64_t bound)
    : convertNewLine(parent.convertNewLine),
      stream_(parent.stream_),
      bound_(bound),
      limit_(std::min(bound, parent.stream_->Length())),
      strict_(parent.strict_) {}

void TableReader::ThrowOutOfBound() { throw TableFormatError("Out of struct bound"); }

HeaderCheck TableReader::ReadHeader(std::optional<std::string_view> expectedBuildId) {
  if (ReadString() != kMagic) return HeaderCheck::BadMagic;
  if (ReadInt32() != kFormatVersion) return HeaderCheck::BadVersion;
  const std::string buildId = ReadString();
  if (expectedBuildId && buildId != *expectedBuildId) return HeaderCheck::BadBuildId;
  const std::string storedDigest = ReadString();
  const std::int64_t bodyStart = stream_->Position();
  // The digest covers everything up to the stream's end, whatever this reader's bound. Data() does
  // not move the position, so the body can be read next.
  const auto body = stream_->Data().subspan(static_cast<std::size_t>(bodyStart));
  const std::string computed = core::ToHex(core::Md5(body));
  return computed == storedDigest ? HeaderCheck::Ok : HeaderCheck::BadDigest;
}

void TableReader::UnknownTag(std::int32_t tag) const {
  if (!strict_) return;
  // Must be called right after the tag is read: going back its 4 bytes gives the offset where it
  // starts.
  throw TableFormatError("Unknown field " + std::to_string(TableTagField(tag)) + " with wire type " +
                         std::to_string(TableTagWire(tag)) + " at offset " +
                         std::to_string(stream_->Position() - 4));
}

bool TableReader::ReadBool() { return *Take(1) != 0; }

void TableReader::ThrowNegativeCount(std::int32_t count) const {
  throw TableFormatError("Negative byte count " + std::to_string(count) + " at offset " +
                         std::to_string(stream_->Position() - 4));
}

core::Bytes TableReader::ReadBytes() {
  const auto view = ReadByteView();
  return core::Bytes(view.begin(), view.end());
}

std::string TableReader::ReadString() {
  std::string text;
  ReadStringInto(text);
  return text;
}

void TableReader::ReadStringInto(std::string& out) {
  core::RepairUtf8Into(ReadByteView(), out);
  if (convertNewLine) ConvertNewLines(out);
}

std::int64_t TableReader::NestedBound() {
  const auto count = static_cast<std::int32_t>(DecodeLittle<std::uint32_t>(stream_->Take(4).data()));
  // The position is now past the count. With 20 read at offset 10, the record spans 14 to 34, so a
  // bound of 33 throws.
  if (count < 0 || !IsDataEnough(count)) ThrowOutOfBound();
  return stream_->Position() + count;
}
