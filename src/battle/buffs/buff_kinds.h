// The buff actions chosen by name: each attribute type of a buff entry names the kind that
// makes its action ("Speed", "Stun", "Poison", "AttackPower", "AttackSpeed", "Range",
// "Knockback", "YinJi"). A kind answers null when its entry does not apply to the carrier (a
// slow on a tower, a range bonus on a monster): such an entry is ignored.
#pragma once

#include <memory>
#include <string_view>

#include "battle/base/kind_registry.h"
#include "battle/buffs/buff_attr_type.h"

class Buff;
class BuffAction;
struct BuffAttr;

using BuffKinds =
    KindRegistry<std::shared_ptr<BuffAction>, const std::shared_ptr<Buff>&, const std::shared_ptr<BuffAttr>&>;

// The kind name of an attribute type; empty for a number without one.
std::string_view BuffKindName(BuffAttrType type);

// Adds the kinds of this folder, one per attribute type.
void RegisterBuffKinds(BuffKinds& kinds);

// The table buffs make their actions from, filled by RegisterBuffKinds on first use.
const BuffKinds& BuffActionKinds();

// The action of one entry of the buff, not yet created; null for a null entry, a type without
// a registered kind or an entry that does not apply to the carrier.
std::shared_ptr<BuffAction> MakeBuffAction(const BuffKinds& kinds, const std::shared_ptr<Buff>& buff,
                                           const std::shared_ptr<BuffAttr>& attr);
