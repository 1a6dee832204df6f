/*
 * Turns the JSON text of a skill configuration into an ActiveSkillCfg or PassiveSkillCfg. Parse
 * wraps the document in a Reader, and the Fill functions walk down it, each nested object getting
 * a Reader of its own with a longer key path. A value that does not fit throws at once, so the
 * configuration under construction is dropped and the caller receives nothing. Once all keys are
 * read, SetVariableBlackboard hands the finished blackboard to the Variables, which must come last
 * because reading replaces both.
 */
#include "battle/skills/skill_cfg_reader.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "battle/buffs/buff_args.h"
#include "battle/skills/skill_cfg.h"
#include "battle/units/blackboard.h"
#include "battle/units/variable.h"
#include "core/json_parse.h"

namespace {

using Json = nlohmann::json;

// One JSON object being read, with the path of keys that led to it for error messages.
class Reader {
 public:
  // Keeps references to the JSON value and the file name, so both must outlive the reader. The
  // root has an empty path, which Fail words as "the document".
  Reader(const Json& json, const std::string& file, std::string path) : json_(json), file_(file), path_(std::move(path)) {
    if (!json_.is_object()) Fail("an object");
  }

  // The value of key, or null when it is missing or null.
  const Json* Get(const char* key) const {
    auto found = json_.find(key);
    if (found == json_.end() || found->is_null()) return nullptr;
    // Points into the parsed document and stays valid only as long as that does.
    return &*found;
  }

  void Read(const char* key, std::string& out) const {
    if (const Json* v = Get(key)) {
      if (!v->is_string()) Fail(key, "a string");
      out = v->get<std::string>();
    }
  }
  void Read(const char* key, bool& out) const {
    if (const Json* v = Get(key)) {
      if (!v->is_boolean()) Fail(key, "true or false");
      out = v->get<bool>();
    }
  }
  // Whole numbers are accepted too. The value is read as a double and checked first, since
  // converting a double beyond the float range is undefined: 1e39 is refused, 0.1 is rounded to
  // the nearest float.
  void Read(const char* key, float& out) const {
    if (const Json* v = Get(key)) {
      if (!v->is_number()) Fail(key, "a number");
      const double d = v->get<double>();
      if (d > std::numeric_limits<float>::max() || d < std::numeric_limits<float>::lowest()) Fail(key, "a single-precision number");
      out = static_cast<float>(d);
    }
  }
  // A number written with a fraction part, even 3.0, is refused, because the JSON library stores
  // it as floating point.
  void Read(const char* key, std::int32_t& out) const {
    if (const Json* v = Get(key)) out = Int32(*v, key);
  }
  // An enumeration by its number; only the given members are accepted.
  template <typename E>
  void ReadEnum(const char* key, E& out, std::int32_t lowest, std::int32_t highest) const {
    // The bounds are the first and last member numbers, so adding a member to an enumeration means
    // raising the bound at its call as well.
    if (const Json* v = Get(key)) {
      const std::int32_t n = Int32(*v, key);
      if (n < lowest || n > highest) Fail(key, "a member number from " + std::to_string(lowest) + " to " + std::to_string(highest));
      out = static_cast<E>(n);
    }
  }
  // A nested object read by fill into a fresh T.
  template <typename T, typename Fill>
  void ReadObject(const char* key, std::shared_ptr<T>& out, Fill fill) const {
    // The record is filled before out is replaced, so an error inside it leaves out as it was.
    // Keys left out of the nested object take the defaults of a new T, not values out held before.
    if (const Json* v = Get(key)) {
      auto made = std::make_shared<T>();
      fill(Reader(*v, file_, Path(key)), *made);
      out = std::move(made);
    }
  }
  // Replaces the whole list once all elements are read; an empty array gives an empty list. A null
  // element is refused rather than skipped, because Reader demands an object: a null second action
  // is reported as "skillActions[1] must be an object".
  template <typename T, typename Fill>
  void ReadList(const char* key, core::List<std::shared_ptr<T>>& out, Fill fill) const {
    if (const Json* v = Get(key)) {
      if (!v->is_array()) Fail(key, "a list");
      core::List<std::shared_ptr<T>> items;
      std::size_t index = 0;
      for (const Json& element : *v) {
        auto made = std::make_shared<T>();
        fill(Reader(element, file_, Path(key) + "[" + std::to_string(index++) + "]"), *made);
        items.Add(std::move(made));
      }
      out = std::move(items);
    }
  }

 private:
  // Joins the keys with dots, for example "targetFinder" and "findArgs" to
  // "targetFinder.findArgs".
  std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  // The library stores non-negative literals as unsigned and negative ones as signed, and
  // is_number_integer is true for both. The unsigned ones are compared as 64-bit unsigned, so a
  // huge value cannot turn negative and slip through: 3000000000 exceeds 2147483647 and is
  // refused, while -5 takes the signed branch.
  std::int32_t Int32(const Json& v, const char* key) const {
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail(key, "a 32-bit integer");
        return static_cast<std::int32_t>(u);
      }
      const auto i = v.get<std::int64_t>();
      if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
        Fail(key, "a 32-bit integer");
      }
      return static_cast<std::int32_t>(i);
    }
    Fail(key, "a 32-bit integer");
  }

  // Throwing without returning lets Int32 end on a Fail call with no return statement after it.
  [[noreturn]] void Fail(const std::string& what) const {
    throw SkillCfgError(file_ + ": " + (path_.empty() ? std::string("the document") : path_) + " must be " + what);
  }
  [[noreturn]] void Fail(const char* key, const std::string& what) const {
    throw SkillCfgError(file_ + ": " + Path(key) + " must be " + what);
  }

  // Shared by all nested readers of one document; only the path is their own.
  const Json& json_;
  const std::string& file_;
  std::string path_;
};

// All four fields are read whatever valueType says, so a file may fill fields its type does not
// select.
void FillVariable(const Reader& r, Variable& v) {
  r.ReadEnum("valueType", v.valueType, 0, 2);
  r.Read("intV", v.intV);
  r.Read("floatV", v.floatV);
  r.Read("value", v.value);
}

// ReadList builds shared pointers, but the blackboard stores its fields by value, so they are
// copied over. Without the key the blackboard ends up with an empty list.
void FillBlackboard(const Reader& r, Blackboard& b) {
  core::List<std::shared_ptr<BlackboardField>> fields;
  r.ReadList("blackboardFields", fields, [](const Reader& field, BlackboardField& f) {
    field.Read("name", f.name);
    field.ReadEnum("fieldType", f.fieldType, 0, 1);
    field.Read("intValue", f.intValue);
    field.Read("floatValue", f.floatValue);
  });
  core::List<BlackboardField> values;
  for (const auto& field : fields.Items()) values.Add(*field);
  b.blackboardFields = std::move(values);
}

void FillFindArgs(const Reader& r, FindArgs& a) {
  r.ReadEnum("findCenter", a.findCenter, 0, 2);
  // A set of bits, so the limit is 3: 1 for Air, 2 for Land, 3 for both, 0 for neither.
  r.ReadEnum("flags", a.flags, 0, 3);
  r.ReadObject("range", a.range, FillVariable);
  r.ReadObject("count", a.count, FillVariable);
}

void FillTargetFinder(const Reader& r, TargetFinder& f) {
  r.ReadEnum("findTargetType", f.findTargetType, 0, 3);
  r.ReadObject("findArgs", f.findArgs, FillFindArgs);
}

void FillBuffArgs(const Reader& r, BuffArgs& b) {
  r.Read("id", b.id);
  r.ReadObject("duration", b.duration, FillVariable);
  r.ReadList("buffAttrs", b.buffAttrs, [](const Reader& attr, BuffAttr& a) {
    attr.ReadEnum("buffAttrType", a.buffAttrType, 0, 7);
    attr.ReadObject("value", a.value, FillVariable);
  });
}

// Each argument block present is read and checked regardless of actionType, so a malformed
// spawnArgs is refused even in an action that adds a buff.
void FillAction(const Reader& r, SkillActionCfg& a) {
  r.ReadEnum("skillTriggerTime", a.skillTriggerTime, 0, 4);
  r.ReadObject("targetFinder", a.targetFinder, FillTargetFinder);
  r.ReadEnum("actionType", a.actionType, 0, 16);
  r.ReadObject("buffArgs", a.buffArgs, FillBuffArgs);
  r.ReadObject("damageWithRateArgs", a.damageWithRateArgs,
               [](const Reader& args, DamageWithRateArgs& d) { args.ReadObject("rate", d.rate, FillVariable); });
  r.ReadObject("damageChainArgs", a.damageChainArgs,
               [](const Reader& args, DamageChainArgs& d) { args.ReadObject("rate", d.rate, FillVariable); });
  r.ReadObject("spawnArgs", a.spawnArgs, [](const Reader& args, SpawnArgs& out) {
    args.Read("attackRate", out.attackRate);
    args.Read("duration", out.duration);
  });
}

void FillSpell(const Reader& r, SpellCfg& cfg) {
  r.ReadObject("blackboard", cfg.blackboard, FillBlackboard);
  r.ReadList("skillActions", cfg.skillActions, FillAction);
}

// Reads the keys common to all skills, then those of Cfg through fill. The blackboard is given out
// only afterwards: ReadObject puts new Variables, and perhaps a new Blackboard, in place of those
// the constructors made, and these would otherwise be left unconnected or tied to the old one.
template <typename Cfg, typename Fill>
std::shared_ptr<Cfg> Parse(std::string_view text, const std::string& name, Fill fill) {
  const Json json = core::ParseJson<Json, SkillCfgError>(text, name);
  auto cfg = std::make_shared<Cfg>();
  Reader root(json, name, "");
  FillSpell(root, *cfg);
  fill(root, *cfg);
  SetVariableBlackboard(*cfg);
  return cfg;
}

void Give(const std::shared_ptr<Variable>& v, const std::shared_ptr<Blackboard>& b) {
  if (v) v->SetBlackboardV(b);
}

// The two Variables of a finder are range and count; a finder without arguments has none to
// connect.
void GiveFinder(const std::shared_ptr<TargetFinder>& f, const std::shared_ptr<Blackboard>& b) {
  if (!f || !f->findArgs) return;
  Give(f->findArgs->range, b);
  Give(f->findArgs->count, b);
}

}  // namespace

std::shared_ptr<ActiveSkillCfg> ParseActiveSkillCfg(std::string_view text, const std::string& name) {
  return Parse<ActiveSkillCfg>(text, name, [](const Reader& r, ActiveSkillCfg& cfg) {
    r.Read("anim", cfg.anim);
    r.Read("skillTime", cfg.skillTime);
    r.Read("skillActionTime", cfg.skillActionTime);
    r.Read("isCombo", cfg.isCombo);
    r.Read("bulletId", cfg.bulletId);
    r.Read("isNormalAttack", cfg.isNormalAttack);
    r.ReadEnum("skillTriggleType", cfg.skillTriggleType, 0, 2);
    r.ReadObject("cd", cfg.cd, FillVariable);
    r.ReadObject("randomRate", cfg.randomRate, FillVariable);
    r.ReadObject("attackCount", cfg.attackCount, FillVariable);
    r.ReadObject("targetFinder", cfg.targetFinder, FillTargetFinder);
  });
}

// A passive skill has no keys beyond the blackboard and the actions, so its own fill does nothing.
std::shared_ptr<PassiveSkillCfg> ParsePassiveSkillCfg(std::string_view text, const std::string& name) {
  return Parse<PassiveSkillCfg>(text, name, [](const Reader&, PassiveSkillCfg&) {});
}

// Walks the configuration by hand, so a Variable added to any record must be added here too. The
// cast picks out the Variables that only active skills have; spawnArgs is passed over because it
// holds plain floats. Null records and list entries are skipped.
void SetVariableBlackboard(SpellCfg& cfg) {
  const std::shared_ptr<Blackboard>& b = cfg.blackboard;
  if (auto* active = dynamic_cast<ActiveSkillCfg*>(&cfg)) {
    Give(active->cd, b);
    Give(active->randomRate, b);
    Give(active->attackCount, b);
    GiveFinder(active->targetFinder, b);
  }
  for (const auto& action : cfg.skillActions.Items()) {
    if (!action) continue;
    GiveFinder(action->targetFinder, b);
    if (action->buffArgs) {
      Give(action->buffArgs->duration, b);
      for (const auto& attr : action->buffArgs->buffAttrs.Items()) {
        if (attr) Give(attr->value, b);
      }
    }
    if (action->damageWithRateArgs) Give(action->damageWithRateArgs->rate, b);
    if (action->damageChainArgs) Give(action->damageChainArgs->rate, b);
  }
}
