// The derivations that follow a load (Config::Preset).
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/format.h"
#include "platform/engine/console.h"
#include "table/config.h"
#include "table/config_error.h"
#include "table/lenient_big_integer.h"
#include "table/number_text.h"

namespace {

constexpr std::size_t kWaveCount = 10;

// The attack values of one load together may have this many decimal digits: real tables need a
// few dozen per value, while 10,000-digit values in every row of a large file take seconds and
// hundreds of megabytes to read.
constexpr std::size_t kMLevelDigitBudget = 1'000'000;

std::size_t DecimalDigits(const core::BigInteger& value) { return mpz_sizeinbase(value.Raw().get_mpz_t(), 10); }

void EngineError(const std::string& text) { engine::ConsoleWrite(engine::ConsoleType::Error, text); }

// The exponent fallback for texts the lenient parse rejects: "1.5E+20" is the mantissa's digits
// followed by as many zeros as the exponent leaves after the digits right of the point. A
// mantissa without "." has all its digits before the point. Digits the exponent does not cover
// ("1.2345E+2") make the text unparsable. Returns the expanded digits and the value, if any.
struct Expanded {
  std::string digits;
  std::optional<core::BigInteger> value;
};

Expanded ExpandExponent(std::string_view text) {
  const std::size_t split = text.find("E+");
  std::string mantissa(text.substr(0, split));
  const std::size_t point = mantissa.find('.');
  const std::size_t fractionDigits = point == std::string::npos ? 0 : mantissa.size() - point - 1;
  if (point != std::string::npos) mantissa.erase(point, 1);
  Expanded expanded{mantissa, std::nullopt};
  const auto exponent = ParseInt32Text(text.substr(split + 2));
  if (!exponent || *exponent < static_cast<std::int64_t>(fractionDigits)) return expanded;
  const auto zeros = static_cast<std::size_t>(*exponent) - fractionDigits;
  if (mantissa.size() + zeros > kLenientBigIntegerMaxDigits) return expanded;
  expanded.digits.append(zeros, '0');
  expanded.value = core::BigInteger::TryParse(expanded.digits);
  return expanded;
}

}  // namespace

void Config::Preset() {
  PresetWaveLists();
  PresetTroopLists();
  PresetTowerAttack();
  PresetTowerLines();
}

void Config::PresetWaveLists() {
  // The enemy groups of each style in table order, gathered once: a level takes the first ten.
  std::unordered_map<std::int32_t, std::vector<const EnemyGroupDefine*>> groupsByStyle;
  for (const auto& group : EnemyGroup) {
    auto& groups = groupsByStyle[group->Style];
    if (groups.size() < kWaveCount) groups.push_back(group.get());
  }
  for (const auto& level : LevelWorld) {
    const std::size_t count = level->Levels.Count();
    if (count == kWaveCount) continue;
    if (count != 0) {
      EngineError("levelWorld's levels count is not 10, now is " + std::to_string(count));
      continue;
    }
    level->Levels = core::List<std::int32_t>(std::vector<std::int32_t>(kWaveCount, 0));
    const auto groups = groupsByStyle.find(level->Style);
    if (groups == groupsByStyle.end()) continue;
    for (const EnemyGroupDefine* group : groups->second) {
      if (group->Seq < 1 || group->Seq > static_cast<std::int32_t>(kWaveCount)) {
        throw ConfigError("enemy group " + std::to_string(group->Id) + " has Seq " + std::to_string(group->Seq) +
                          " for level " + std::to_string(level->Id) + "; wave slots run from 1 to 10");
      }
      level->Levels[static_cast<std::size_t>(group->Seq - 1)] = group->Id;
    }
  }
}

void Config::PresetTroopLists() {
  for (const auto& group : EnemyGroup) {
    core::List<core::List<std::int32_t>> troops;
    for (const std::string& text : group->Troops) {
      core::List<std::int32_t> troop;
      std::size_t from = 0;
      while (true) {
        const std::size_t comma = text.find(',', from);
        const auto value = ParseInt32Text(std::string_view(text).substr(from, comma - from));
        if (!value) {
          throw ConfigError("enemy group " + std::to_string(group->Id) + " has the troop text \"" + text +
                            "\", which is not integers separated by commas");
        }
        troop.Add(*value);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      troops.Add(troop);
    }
    group->troopList = troops;
  }
}

void Config::PresetTowerAttack() {
  const auto columns = TowerUpgradeDefine::MLevelColumns();
  std::size_t digits = 0;
  for (const auto& row : TowerUpgrade) {
    row->MLevels = core::List<core::BigInteger>();
    for (std::size_t n = 1; n <= columns.size(); ++n) {
      const std::string& text = (*row).*columns[n - 1];
      const auto spend = [&](const core::BigInteger& value) {
        digits += DecimalDigits(value);
        if (digits > kMLevelDigitBudget) {
          throw ConfigError("TowerUpgrade row of level " + std::to_string(row->Level) + ", MLevel" + std::to_string(n) +
                            ": the attack values of the file pass " +
                            std::to_string(kMLevelDigitBudget) + " digits in all");
        }
      };
      if (auto value = ParseLenientBigInteger(text)) {
        spend(*value);
        row->MLevels.Add(std::move(*value));
        continue;
      }
      if (text.find("E+") == std::string::npos) {
        const std::string message = core::FormatArgs("rawValue:{0} level:{1} MLevel:{2}", text, row->Level, n);
        ReportError("BigIntegerParseFailedx", message);
        EngineError(message);
        break;
      }
      Expanded expanded = ExpandExponent(text);
      if (!expanded.value) {
        const std::string message =
            core::FormatArgs("rawValue:{0} val:{1} level:{2} MLevel:{3}", text, expanded.digits, row->Level, n);
        ReportError("BigIntegerParseFailedx ", message);
        EngineError(message);
        break;
      }
      spend(*expanded.value);
      row->MLevels.Add(std::move(*expanded.value));
    }
  }
}

void Config::PresetTowerLines() {
  towerUpgradeType = core::Dictionary<std::int32_t, core::List<std::int32_t>>();
  for (const auto& tower : Tower) {
    if (core::List<std::int32_t>* types = towerUpgradeType.Find(tower->UpgradeType)) {
      types->Add(tower->Type);
    } else {
      towerUpgradeType.Set(tower->UpgradeType, core::List<std::int32_t>{tower->Type});
    }
  }
}
