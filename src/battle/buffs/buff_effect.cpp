/*
 * Works out which visual effects a set of buffs should show and applies the changes to a unit's
 * view. Collect reduces the buffs to effect entries, Diff marks what went and what came since an
 * earlier list, and Patch carries out the marks. Patch writes each spawned node into its entry,
 * and removal finds the node through the entry Diff copied from the old list, so that old list
 * must hold the written handles.
 */
#include "battle/buffs/buff_effect.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/base/battle_func.h"
#include "battle/base/battle_layer.h"
#include "battle/base/battle_log.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/buffs/buff.h"
#include "battle/pool/ez_pool.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"
#include "table/config.h"

namespace {

template <typename Range>
bool Contains(const Range& list, const EffectInfo& info) {
  return std::find(list.begin(), list.end(), info) != list.end();
}

// The ids of the buffs' effect rows in list order, without 0 and repeats, with their rows.
struct EffectRow {
  std::int32_t id;
  const EffectDefine* row;
};

void EffectRows(const BuffEffect::Buffs& buffs, const Config& tables, std::vector<EffectRow>& rows) {
  rows.clear();
  for (const auto& buff : buffs) {
    if (!buff || !buff->buffDef) continue;
    const std::int32_t id = buff->buffDef->EffectId;
    if (id == 0) continue;
    if (std::any_of(rows.begin(), rows.end(), [id](const EffectRow& r) { return r.id == id; })) continue;
    // The row may be null here; Exclude skips such entries and drops them at the end.
    rows.push_back({id, tables.GetEffectById(id).get()});
  }
}

// An effect loses to an earlier one of its Type with a strictly higher Priority; later ones never
// remove earlier ones. Rows the table lacks go as well.
void Exclude(std::vector<EffectRow>& rows) {
  // Runs from the last entry down to index 1, so erasing one never shifts those still to be
  // checked. For one Type, priorities 5, 3, 4 leave only 5, while 3, 5 both stay because the
  // higher one comes later.
  for (std::size_t c = rows.size(); c-- > 1;) {
    const EffectDefine* e = rows[c].row;
    if (e == nullptr) continue;
    for (std::size_t k = c; k-- > 0;) {
      const EffectDefine* earlier = rows[k].row;
      if (earlier != nullptr && earlier->Type == e->Type && earlier->Priority > e->Priority) {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(c));
        break;
      }
    }
  }
  std::erase_if(rows, [](const EffectRow& r) { return r.row == nullptr; });
}

// The tables of the buffs' battle; null when no buff has a battle left.
const Config* TablesOf(const BuffEffect::Buffs& buffs) {
  // The first buff with a live battle decides the tables for the whole list.
  for (const auto& buff : buffs) {
    if (!buff) continue;
    if (auto battle = buff->battle.lock()) return &battle->Tables();
  }
  return nullptr;
}

void AddUnique(std::vector<EffectInfo>& list, EffectInfo info) {
  if (!Contains(list, info)) list.push_back(std::move(info));
}

// Falls back to the view's own node when it has no such attach point. Attaching and detaching both
// use this, so they agree on the expected parent.
engine::SceneObject* AttachNode(UnitView& view, AttachPos pos) {
  if (engine::Transform* point = view.GetAttachTr(pos)) return point->GetSceneObject();
  return view.GetSceneObject();
}

void AttachModel(UnitView& view, EffectInfo& info) {
  engine::SceneObject* parent = AttachNode(view, info.attachPos);
  engine::SceneObject* go = EzPool::Spawn(info.effModel, parent);
  if (go == nullptr) {
    BattleLog::LogError("buff effect skipped, the pool has no", info.effModel);
    return;
  }
  go->SetName(info.effModel);
  go->GetTransform().SetLocalPosition(engine::Vector3::Zero());
  TDBattle::Util::SetChildrenLayer(go, BattleLayer::battle);
  info.attached = go;
}

void DetachModel(UnitView& view, EffectInfo& info) {
  engine::SceneObject* go = info.attached.Get();
  info.attached = nullptr;
  // A node that is gone, or that now hangs from another parent, is left alone and not returned to
  // the pool.
  if (go == nullptr || go->Parent() != AttachNode(view, info.attachPos)) return;
  engine::SceneObject* poolRoot = nullptr;
  if (auto unit = view.unit.lock()) {
    if (auto battle = unit->battle.lock()) poolRoot = battle->poolRoot ? battle->poolRoot->GetSceneObject() : nullptr;
  }
  EzPool::Despawn(go, poolRoot);
}

}  // namespace

BuffEffect::Effects BuffEffect::Collect(const Buffs& buffs) {
  std::vector<EffectInfo> effects;
  CollectInto(buffs, effects);
  return Effects(std::move(effects));
}

void BuffEffect::CollectInto(const Buffs& buffs, std::vector<EffectInfo>& effects) {
  effects.clear();
  const Config* tables = TablesOf(buffs);
  // The output is already cleared, so buffs without a battle give an empty list and not the
  // previous one.
  if (tables == nullptr) return;
  // Reused between calls (main thread only; nothing here calls back out).
  static thread_local std::vector<EffectRow> rows;
  EffectRows(buffs, *tables, rows);
  Exclude(rows);
  for (const EffectRow& r : rows) {
    const EffectDefine& e = *r.row;
    if (!e.EffectColor.empty()) {
      // A colour that cannot be parsed costs only the colour: it is logged, and the model of the
      // same row is still added.
      try {
        AddUnique(effects, {EffectType::SetColor, BattleFunc::ToColor(e.EffectColor), "", AttachPos::Head,
                            EffectState::None});
      } catch (const std::invalid_argument& error) {
        BattleLog::LogError("effect", r.id, "has a bad colour:", error.what());
      }
    }
    if (!e.EffectModel.empty()) {
      AddUnique(effects, {EffectType::AttachModel, engine::Color::Clear(), e.EffectModel, e.AttachPos,
                          EffectState::None});
    }
  }
}

BuffEffect::Effects BuffEffect::Diff(const Effects* oldEffs, const Effects& newEffs) {
  Effects diff;
  if (oldEffs != nullptr) {
    // Removals go before additions because Patch works in list order. Changing red to blue sets
    // white, then blue; the other way round the unit would end up white.
    for (const EffectInfo& info : *oldEffs) {
      if (Contains(newEffs, info)) continue;
      EffectInfo removed = info;
      removed.effState = EffectState::Remove;
      diff.Add(std::move(removed));
    }
  }
  for (const EffectInfo& info : newEffs) {
    if (oldEffs != nullptr && Contains(*oldEffs, info)) continue;
    EffectInfo added = info;
    added.effState = EffectState::Add;
    diff.Add(std::move(added));
  }
  return diff;
}

void BuffEffect::Patch(UnitView* unitView, Effects& effectInfos) {
  if (unitView == nullptr) return;
  for (EffectInfo& info : effectInfos) {
    // Any state other than Add is handled as a removal, None included, so lists should come from
    // Diff and not straight from Collect.
    const bool add = info.effState == EffectState::Add;
    if (info.effectType == EffectType::AttachModel) {
      if (add) {
        AttachModel(*unitView, info);
      } else {
        DetachModel(*unitView, info);
      }
    } else if (info.effectType == EffectType::SetColor) {
      unitView->SetColor(add ? info.color : engine::Color::White());
    }
  }
}
