// Loading a 20 MB table file: the digest pass plus the parse, next to an MD5 pass and a memcpy
// of the same bytes. The parse is the registry's (rows from one arena into its lists); the
// same parse with a heap allocation per row runs beside it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/digest.h"
#include "table/records/common_define.h"
#include "table/config.h"
#include "table/records/god_skin_define.h"
#include "table/table_catalog.h"
#include "table/table_json.h"
#include "table/row_allocator.h"
#include "table/table_reader.h"
#include "table/table_schema.h"
#include "table/table_writer.h"
#include "table/records/tech_card_upgrade_define.h"
#include "table/records/tower_card_define.h"
#include "table/records/units_define.h"

namespace {

constexpr std::size_t kBodyBytes = 20u << 20;

template <typename R>
void WriteRow(TableWriter& writer, std::uint32_t fieldNumber, const R& row) {
  R::Schema().WriteRow(fieldNumber, row, writer);
}

// Two synthetic files of about 20 MB with rows of every common table in turn: small rows (one
// common-settings row, then rows of a few columns each, so the cost per row dominates) and wide
// rows (a common-settings row with every column set in every round, skins with twelve
// parameters, so the cost per field and per list dominates).
enum class Mix { SmallRows = 0, WideRows = 1 };

CommonDefine FullCommon(std::int32_t seed) {
  CommonDefine common;
  TableJson row = TableJson::object();
  const auto& schema = CommonDefine::Schema();
  for (std::uint32_t i = 0; i < schema.ColumnCount(); ++i) {
    const auto& column = schema.ColumnAt(i);
    TableJson value;
    switch (column.Wire()) {
      case TableWireType::Int32: value = seed + static_cast<std::int32_t>(i); break;
      case TableWireType::Float: value = 0.5 * (seed + static_cast<std::int32_t>(i)); break;
      default: value = "setting text " + std::to_string(i); break;
    }
    row[std::string(column.Name())] = column.Repeated() ? TableJson::array({value, value, value, value}) : value;
  }
  schema.FromJson(row, common);
  return common;
}

core::Bytes SyntheticFile(Mix mix) {
  TableWriter body;
  for (std::int32_t i = 0; body.Body().size() < kBodyBytes; ++i) {
    if (mix == Mix::WideRows || i == 0) WriteRow(body, 6, FullCommon(i));
    GodSkinDefine skin;
    skin.Id = i;
    skin.Icon = "icon_skin_" + std::to_string(i);
    skin.Name = "Skin name " + std::to_string(i);
    skin.Desc = "A longer description of the skin, number " + std::to_string(i) + ", with some words.";
    skin.God = i % 17;
    const int params = mix == Mix::WideRows ? 12 : 3;
    for (int p = 0; p < params; ++p) skin.Param.Add(0.25f * static_cast<float>(p + i));
    skin.Model = "model_god_" + std::to_string(i % 17);
    WriteRow(body, 18, skin);
    WriteRow(body, 36, TechCardUpgradeDefine{i, 100 * i});
    WriteRow(body, 40, TowerCardDefine{i, i % 4, "Tower " + std::to_string(i), "Info text of the tower", "icon_tower", 5000 + i});
    WriteRow(body, 43, UnitsDefine{i, 3 * i, "U" + std::to_string(i % 100)});
  }
  return body.ToFile(TableCatalog::kBuildId);
}

const core::Bytes& FileFor(const benchmark::State& state) {
  static const core::Bytes small = SyntheticFile(Mix::SmallRows);
  static const core::Bytes wide = SyntheticFile(Mix::WideRows);
  return static_cast<Mix>(state.range(0)) == Mix::WideRows ? wide : small;
}

struct Loaded {
  std::vector<std::shared_ptr<CommonDefine>> common;
  std::vector<std::shared_ptr<GodSkinDefine>> godSkin;
  std::vector<std::shared_ptr<TechCardUpgradeDefine>> techCardUpgrade;
  std::vector<std::shared_ptr<TowerCardDefine>> towerCard;
  std::vector<std::shared_ptr<UnitsDefine>> units;
  std::size_t Rows() const { return common.size() + godSkin.size() + techCardUpgrade.size() + towerCard.size() + units.size(); }
};

// A top-level routine with one heap allocation per row (std::make_shared): the comparison for
// the registry's arena rows.
Loaded ParseHeapRows(TableReader& reader) {
  Loaded loaded;
  while (const auto tag = reader.ReadTag()) {
    switch (*tag) {
      case MakeTableTag(6, TableWireType::TableRow):
        loaded.common.push_back(reader.ReadStruct<CommonDefine>(&TableSchema<CommonDefine>::Deserialize));
        break;
      case MakeTableTag(18, TableWireType::TableRow):
        loaded.godSkin.push_back(reader.ReadStruct<GodSkinDefine>(&TableSchema<GodSkinDefine>::Deserialize));
        break;
      case MakeTableTag(36, TableWireType::TableRow):
        loaded.techCardUpgrade.push_back(
            reader.ReadStruct<TechCardUpgradeDefine>(&TableSchema<TechCardUpgradeDefine>::Deserialize));
        break;
      case MakeTableTag(40, TableWireType::TableRow):
        loaded.towerCard.push_back(reader.ReadStruct<TowerCardDefine>(&TableSchema<TowerCardDefine>::Deserialize));
        break;
      case MakeTableTag(43, TableWireType::TableRow):
        loaded.units.push_back(reader.ReadStruct<UnitsDefine>(&TableSchema<UnitsDefine>::Deserialize));
        break;
      default:
        reader.UnknownTag(*tag);
    }
  }
  return loaded;
}

// The registry's top-level routine without the index build: every row through its table's
// entry into the registry's lists, rows allocated from the load's arena.
std::size_t ParseRegistryRows(TableReader& reader, Config& config) {
  const auto arena = std::make_shared<RowArena>();
  std::size_t rows = 0;
  while (const auto tag = reader.ReadTag()) {
    const TableEntry* table = TableCatalog::FindByFieldNumber(TableTagField(*tag));
    if (table && TableTagWire(*tag) == static_cast<std::uint32_t>(TableWireType::TableRow)) {
      table->ReadRow(reader, config, arena);
      ++rows;
    } else {
      reader.UnknownTag(*tag);
    }
  }
  return rows;
}

// Every field read by the wire type its tag carries, strings decoded, no records built: the
// reader's own share of the parse.
std::size_t WalkFields(TableReader& reader) {
  std::size_t fields = 0;
  while (const auto tag = reader.ReadTag()) {
    ++fields;
    switch (static_cast<TableWireType>(TableTagWire(*tag))) {
      case TableWireType::Int64:
      case TableWireType::UInt64: reader.ReadInt64(); break;
      case TableWireType::String: benchmark::DoNotOptimize(reader.ReadString()); break;
      case TableWireType::Bool: reader.ReadBool(); break;
      case TableWireType::Struct:
      case TableWireType::TableRow: reader.ReadNested([&](TableReader& nested) { fields += WalkFields(nested); }); break;
      default: reader.ReadInt32(); break;
    }
  }
  return fields;
}

// The registry keeps its rows for the life of the process, so freeing them is not timed.
template <typename Rows>
void Release(benchmark::State& state, Rows& rows) {
  state.PauseTiming();
  rows = Rows();
  state.ResumeTiming();
}

std::int64_t BodyStart(const core::Bytes& file) {
  TableStream stream(file);
  TableReader reader(stream);
  if (reader.ReadHeader(TableCatalog::kBuildId) != HeaderCheck::Ok) throw std::runtime_error("bad synthetic file");
  return reader.Position();
}

void BM_Memcpy(benchmark::State& state) {
  const core::Bytes& file = FileFor(state);
  std::vector<std::uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

void BM_Md5(benchmark::State& state) {
  const core::Bytes& file = FileFor(state);
  for (auto _ : state) benchmark::DoNotOptimize(core::Md5(file));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

// Parses the body once per iteration: parse(reader) returns what it loaded and its row count.
template <typename Parse>
void ParseBodies(benchmark::State& state, Parse parse) {
  const core::Bytes& file = FileFor(state);
  const std::int64_t bodyStart = BodyStart(file);
  std::size_t rows = 0;
  for (auto _ : state) {
    TableStream stream(file);
    TableReader reader(stream);
    stream.Seek(bodyStart);
    auto [loaded, count] = parse(reader);
    rows = count;
    benchmark::DoNotOptimize(loaded);
    Release(state, loaded);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ParseHeapRows(benchmark::State& state) {
  ParseBodies(state, [](TableReader& reader) {
    Loaded loaded = ParseHeapRows(reader);
    const std::size_t rows = loaded.Rows();
    return std::pair(std::move(loaded), rows);
  });
}

void BM_ParseOnly(benchmark::State& state) {
  ParseBodies(state, [](TableReader& reader) {
    auto config = std::make_unique<Config>();
    const std::size_t rows = ParseRegistryRows(reader, *config);
    return std::pair(std::move(config), rows);
  });
}

void BM_FieldWalk(benchmark::State& state) {
  const core::Bytes& file = FileFor(state);
  const std::int64_t bodyStart = BodyStart(file);
  std::size_t fields = 0;
  for (auto _ : state) {
    TableStream stream(file);
    TableReader reader(stream);
    stream.Seek(bodyStart);
    fields = WalkFields(reader);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.counters["fields"] = static_cast<double>(fields);
}

void BM_LoadDigestAndParse(benchmark::State& state) {
  const core::Bytes& file = FileFor(state);
  for (auto _ : state) {
    TableStream stream(file);
    TableReader reader(stream);
    if (reader.ReadHeader(TableCatalog::kBuildId) != HeaderCheck::Ok) state.SkipWithError("header check failed");
    auto config = std::make_unique<Config>();
    ParseRegistryRows(reader, *config);
    benchmark::DoNotOptimize(config->Units.Count());
    Release(state, config);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

// Argument: 0 small rows, 1 wide rows.
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseHeapRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDigestAndParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
