// SkillDefine's configuration accessors: the file named by Cfg, parsed once per record.
#include <optional>
#include <string>

#include "battle/skills/skill_cfg.h"
#include "battle/skills/skill_cfg_reader.h"
#include "package/package_loader.h"
#include "platform/engine/console.h"
#include "table/records/skill_define.h"

namespace {

bool HasExtension(const std::string& name, std::string_view extension) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && std::string_view(name).substr(dot) == extension;
}

// The configuration cached in the record, loaded first when there is none. A file that is
// missing or does not parse throws SkillCfgError: the unit cannot be built with that skill.
template <typename Cfg, typename Parse>
std::shared_ptr<Cfg> Load(SkillDefine& record, std::string_view extension, Parse parse) {
  if (!HasExtension(record.Cfg, extension)) {
    engine::ConsoleWrite(engine::ConsoleType::Error, "cfg extension is wrong" + record.Cfg);
    return nullptr;
  }
  if (!record.spellCfg) {
    std::optional<std::string> text = Halvern::PackageLoader::ReadAllText(record.Cfg);
    if (!text) throw SkillCfgError("skill configuration " + record.Cfg + " is not in the content packages");
    record.spellCfg = parse(*text, record.Cfg);
  }
  return std::dynamic_pointer_cast<Cfg>(record.spellCfg);
}

}  // namespace

std::shared_ptr<ActiveSkillCfg> SkillDefine::ActiveSkillCfg() {
  return Load<::ActiveSkillCfg>(*this, ".abi", ParseActiveSkillCfg);
}

std::shared_ptr<PassiveSkillCfg> SkillDefine::PassiveSkillCfg() {
  return Load<::PassiveSkillCfg>(*this, ".pbi", ParsePassiveSkillCfg);
}
