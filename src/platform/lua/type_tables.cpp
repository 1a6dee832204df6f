/*
 * Turns type bindings into the Lua tables that scripts work with: a metatable for boxed objects of
 * a type, and a class table for its static members, constructor or enum values. Methods are stored
 * as closures, while fields, properties and events are stored as light userdata pointing at their
 * Member, and the index handlers tell the two apart by Lua type. Metatables and method closures
 * are built on first use and cached per VM. The closures hold raw pointers to bindings, members
 * and overloads, so those must stay in place as long as a VM exists.
 */
#include "platform/lua/type_tables.h"

#include <string>

#include "platform/lua/box.h"
#include "platform/lua/guard.h"
#include "platform/lua/script_error.h"
#include "platform/lua/vm_state.h"

namespace engine::lua {

namespace {

// Upvalue 2 of InstanceIndex and InstanceNewIndex; BuildMetatable pushes it after the member
// table.
const TypeBinding& UpvalueType(lua_State* L) {
  return *static_cast<const TypeBinding*>(lua_touserdata(L, lua_upvalueindex(2)));
}

int NoMember(lua_State* L, const TypeBinding& type) {
  return luaL_error(L, "%s has no member '%s'", type.DisplayName().c_str(), luaL_tolstring(L, 2, nullptr));
}

// Assigns the value at `index` through a member's setter, naming the member on a bad value.
void AssignMember(lua_State* L, void* self, int index, const Member& member) {
  // A ConversionError carries a stack index, which means nothing to a script that wrote an
  // assignment, so it is rethrown as a plain error that names the member.
  try {
    member.set(L, self, index, member);
  } catch (const ConversionError& error) {
    throw std::runtime_error("bad value for " + QualifiedName(member) + " (" + error.what() + ")");
  }
}

// Runs for reads on types that have more than methods. Member names are tried before indexGet, so
// a string key that equals a member name reads the member and never reaches the type's own keys.
int InstanceIndex(lua_State* L) {
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    const int found = lua_rawget(L, lua_upvalueindex(1));
    if (found == LUA_TFUNCTION) return 1;
    if (found == LUA_TLIGHTUSERDATA) {
      const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
      lua_pop(L, 1);
      return Guarded(L, nullptr, [&] {
        // The getter works on the type that declared the member, so an inherited member needs self
        // as its owner type, not as the type of this metatable.
        member.get(L, CheckObject(L, 1, *member.owner), member);
        return 1;
      });
    }
    // Drops the nil of the failed lookup; the stack is back to self and key.
    lua_pop(L, 1);
  }
  const TypeBinding& type = UpvalueType(L);
  if (type.indexGet == nullptr) return NoMember(L, type);
  return Guarded(L, nullptr, [&] {
    type.indexGet(L, CheckObject(L, 1, type), 2);
    return 1;
  });
}

// The counterpart of InstanceIndex for writes, with self, key and value at 1, 2 and 3. It is
// installed for all types, so even one whose reads go straight to the member table refuses writes
// to methods and unknown names.
int InstanceNewIndex(lua_State* L) {
  const TypeBinding& type = UpvalueType(L);
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    const int found = lua_rawget(L, lua_upvalueindex(1));
    if (found == LUA_TLIGHTUSERDATA) {
      const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
      lua_pop(L, 1);
      if (member.ReadOnly()) return luaL_error(L, "%s is read-only", QualifiedName(member).c_str());
      return Guarded(L, nullptr, [&] {
        AssignMember(L, CheckObject(L, 1, *member.owner), 3, member);
        return 0;
      });
    }
    if (found == LUA_TFUNCTION) {
      return luaL_error(L, "cannot assign to method %s.%s", type.DisplayName().c_str(), lua_tostring(L, 2));
    }
    lua_pop(L, 1);
  }
  if (type.indexSet == nullptr) return NoMember(L, type);
  return Guarded(L, nullptr, [&] {
    type.indexSet(L, CheckObject(L, 1, type), 2, 3);
    return 0;
  });
}

// Ends the box's hold on its object. Only a Value box destroys the object itself; a shared one
// gives up its ownership through `keep`. The Released mark makes a second call do nothing, so the
// destructor cannot run twice.
int BoxGc(lua_State* L) {
  Box* box = ToBox(L, 1);
  if (box == nullptr || box->kind == BoxKind::Released) return 0;
  if (box->kind == BoxKind::Value) box->type->destroy(box->object);
  box->keep.reset();
  box->weak.Reset();
  box->object = nullptr;
  box->kind = BoxKind::Released;
  return 0;
}

int BoxToString(lua_State* L) {
  Box* box = ToBox(L, 1);
  if (box == nullptr) return luaL_error(L, "bad self for __tostring");
  return Guarded(L, nullptr, [&] {
    void* object = box->Get();
    if (object == nullptr) {
      lua_pushfstring(L, "%s: destroyed", box->type->DisplayName().c_str());
    } else if (box->type->toText != nullptr) {
      const std::string text = box->type->toText(object);
      lua_pushlstring(L, text.data(), text.size());
    } else {
      lua_pushfstring(L, "%s: %p", box->type->DisplayName().c_str(), object);
    }
    return 1;
  });
}

// Two boxes are equal when they hold equal values, or the same object (a second userdata for
// one object exists only when a box cached under a base type was replaced).
int BoxEquals(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  bool equal = false;
  // Anything that is not a box, and a box whose object is gone, compares unequal. Lua settles the
  // comparison of a userdata with itself before calling this.
  if (a != nullptr && b != nullptr) {
    void* x = a->Get();
    void* y = b->Get();
    if (x != nullptr && y != nullptr) {
      // Copies are equal only through the type's own comparison; without one, two copies are
      // unequal even with the same contents.
      if (a->type == b->type && a->kind == BoxKind::Value && a->type->equals != nullptr) {
        equal = a->type->equals(x, y);
      } else if (a->kind != BoxKind::Value && b->kind != BoxKind::Value) {
        // The boxes may show one object under different types, so their raw addresses can differ.
        // Each pointer is cast to the other's type; if one box says Derived and the other Base,
        // only the cast from Derived to Base succeeds, and that is enough.
        void* yAsA = b->type->Upcast(y, *a->type);
        void* xAsB = a->type->Upcast(x, *b->type);
        equal = (yAsA != nullptr && yAsA == x) || (xAsB != nullptr && xAsB == y);
      }
    }
  }
  lua_pushboolean(L, equal);
  return 1;
}

int Pairs(lua_State* L) {
  // This may be a base of the object's type, as chosen by FindIterable, so self is cast to it
  // before its pairs function is called.
  const TypeBinding& type = *static_cast<const TypeBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
  return Guarded(L, nullptr, [&] { return type.pairs(L, CheckObject(L, 1, type)); });
}

// Lua calls this only for keys missing from the class table itself, so static methods do not pass
// through here. An unknown name returns no value and reads as nil.
int StaticIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) return 0;
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return Guarded(L, nullptr, [&] {
    member.get(L, nullptr, member);
    return 1;
  });
}

int StaticNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) {
    // The nil must go first: lua_rawset takes the key and value from the top of the stack, which
    // are then the original arguments 2 and 3.
    lua_pop(L, 1);
    lua_rawset(L, 1);  // scripts may add their own entries to a class table
    return 0;
  }
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (member.ReadOnly()) return luaL_error(L, "%s is read-only", QualifiedName(member).c_str());
  return Guarded(L, nullptr, [&] {
    AssignMember(L, nullptr, 3, member);
    return 0;
  });
}

std::string ArgumentKinds(lua_State* L, int first) {
  std::string kinds;
  for (int i = first; i <= lua_gettop(L); ++i) {
    if (!kinds.empty()) kinds += ", ";
    Box* box = ToBox(L, i);
    kinds += box != nullptr ? box->type->DisplayName() : luaL_typename(L, i);
  }
  return kinds;
}

// Picks among several overloads, or reports when there are none. All of them are tried with exact
// matching before any is tried loosely; within a pass the first registered match wins.
int Dispatch(lua_State* L) {
  const auto& member = *static_cast<const Member*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int top = lua_gettop(L);
  for (const bool exact : {true, false}) {
    for (const auto& overload : member.overloads) {
      // Self or the class table is not counted: with `first` 2 and 3 values on the stack, the
      // script passed 2 arguments.
      const int count = top - overload->first + 1;
      if (count < overload->minArgs || (overload->maxArgs != kAnyCount && count > overload->maxArgs)) continue;
      if (overload->match(L, overload->first, exact)) return overload->invoke(L, *overload);
    }
  }
  std::string candidates;
  for (const auto& overload : member.overloads) {
    candidates += "\n\t" + member.name + overload->signature;
  }
  const int first = member.overloads.empty() ? 1 : member.overloads.front()->first;
  return luaL_error(L, "no overload of %s takes (%s); candidates:%s", QualifiedName(member).c_str(),
                    ArgumentKinds(L, first).c_str(), candidates.c_str());
}

// Adds the instance members of `type` and then of its bases to the table on top, keeping the
// entry of the most derived type for each name.
void AddInstanceMembers(lua_State* L, const TypeBinding& type) {
  for (const auto& member : type.members) {
    if (member->isStatic) continue;
    // Looks the name up first, since the recursion reaches the bases after the derived type and
    // must not overwrite its entries.
    lua_pushlstring(L, member->name.data(), member->name.size());
    if (lua_rawget(L, -2) != LUA_TNIL) {
      lua_pop(L, 1);
      continue;
    }
    lua_pop(L, 1);
    if (member->kind == MemberKind::Method) {
      PushMethod(L, *member);
    } else {
      lua_pushlightuserdata(L, member.get());
    }
    lua_setfield(L, -2, member->name.c_str());
  }
  for (const BaseLink& base : type.bases) AddInstanceMembers(L, *base.type);
}

// Lua reads metamethods from the metatable itself and knows nothing of our bases, so inherited
// ones are copied in. Names already present are skipped, which favours the derived type and keeps
// __index and __newindex as BuildMetatable set them.
void AddMetamethods(lua_State* L, const TypeBinding& type) {
  for (const auto& method : type.metamethods) {
    if (lua_getfield(L, -1, method->name.c_str()) != LUA_TNIL) {
      lua_pop(L, 1);
      continue;
    }
    lua_pop(L, 1);
    PushMethod(L, *method);
    lua_setfield(L, -2, method->name.c_str());
  }
  for (const BaseLink& base : type.bases) AddMetamethods(L, *base.type);
}

// Returns the binding rather than its pairs function, because that function expects self as a
// pointer to exactly this type.
const TypeBinding* FindIterable(const TypeBinding& type) {
  if (type.pairs != nullptr) return &type;
  for (const BaseLink& base : type.bases) {
    if (const TypeBinding* found = FindIterable(*base.type)) return found;
  }
  return nullptr;
}

// Whether every instance member of the type and its bases is a method.
bool OnlyMethods(const TypeBinding& type) {
  // Keys that are not member names need a call to indexGet, which a plain table as __index could
  // not make.
  if (type.indexGet != nullptr) return false;
  for (const auto& member : type.members) {
    if (!member->isStatic && member->kind != MemberKind::Method) return false;
  }
  for (const BaseLink& base : type.bases) {
    if (!OnlyMethods(*base.type)) return false;
  }
  return true;
}

void BuildMetatable(lua_State* L, const TypeBinding& type) {
  lua_createtable(L, 0, 8);
  lua_newtable(L);
  AddInstanceMembers(L, type);
  // A second reference to the member table: one is used up by __index, the other by the __newindex
  // closure.
  lua_pushvalue(L, -1);
  if (OnlyMethods(type)) {
    // Lua finds methods in the table itself, without a call (an unknown name reads as nil).
    lua_setfield(L, -3, "__index");
  } else {
    lua_pushlightuserdata(L, const_cast<TypeBinding*>(&type));
    lua_pushcclosure(L, InstanceIndex, 2);
    lua_setfield(L, -3, "__index");
  }
  lua_pushlightuserdata(L, const_cast<TypeBinding*>(&type));
  lua_pushcclosure(L, InstanceNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  AddMetamethods(L, type);
  // Set after AddMetamethods, so these handlers replace registered ones of the same name. For __gc
  // this matters most, as BoxGc is what releases the object.
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, BoxEquals);
  lua_setfield(L, -2, "__eq");
  if (const TypeBinding* iterable = FindIterable(type)) {
    lua_pushlightuserdata(L, const_cast<TypeBinding*>(iterable));
    lua_pushcclosure(L, Pairs, 1);
    lua_setfield(L, -2, "__pairs");
  }
  const std::string name = type.DisplayName();
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, -2, "__name");
}

}  // namespace

const TypeBinding* TypeNamedAt(lua_State* L, int index) {
  std::string name;
  if (lua_type(L, index) == LUA_TSTRING) {
    name = lua_tostring(L, index);
  } else if (lua_type(L, index) == LUA_TTABLE && luaL_getmetafield(L, index, "__name") == LUA_TSTRING) {
    name = lua_tostring(L, -1);
    lua_pop(L, 1);
  } else {
    return nullptr;
  }
  return Registry::Global().FindByName(name);
}

std::string QualifiedName(const Member& member) {
  const std::string owner = member.owner != nullptr ? member.owner->DisplayName() : std::string("?");
  return member.name.empty() ? owner : owner + "." + member.name;
}

// Leaves one string on the stack, the script position followed by the message; raising it is up to
// the caller. Stack indices become argument numbers: with `first` 2, index 3 is argument #2, and
// index 1 is self.
void PushNativeError(lua_State* L, const std::exception& error, const Overload* overload) {
  luaL_where(L, 1);
  const auto* conversion = dynamic_cast<const ConversionError*>(&error);
  if (conversion != nullptr && overload != nullptr) {
    const std::string name = QualifiedName(*overload->member);
    if (conversion->Index() >= overload->first) {
      lua_pushfstring(L, "bad argument #%d to '%s' (%s)", conversion->Index() - overload->first + 1, name.c_str(),
                      error.what());
    } else {
      lua_pushfstring(L, "bad self for '%s' (%s)", name.c_str(), error.what());
    }
  } else {
    lua_pushstring(L, error.what());
  }
  lua_concat(L, 2);
}

void PushMetatable(lua_State* L, const TypeBinding& type) {
  VmState& state = StateOf(L);
  if (type.index < state.metatables.size() && state.metatables[type.index] != LUA_NOREF) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.metatables[type.index]);
    return;
  }
  BuildMetatable(L, type);
  // luaL_ref pops the value it stores, so a copy is needed to leave the metatable on the stack for
  // the caller.
  lua_pushvalue(L, -1);
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  // Slots of types not used yet in this VM are filled with LUA_NOREF, which the test above takes
  // as "not built". With 3 slots and index 7 the table grows to 8.
  if (state.metatables.size() <= type.index) state.metatables.resize(type.index + 1, LUA_NOREF);
  state.metatables[type.index] = ref;
}

// The closure cache is keyed by the address of the Member, so a method inherited by several types
// is one and the same function in all of their tables.
void PushMethod(lua_State* L, const Member& method) {
  VmState& state = StateOf(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, state.closures);
  if (lua_rawgetp(L, -1, &method) == LUA_TFUNCTION) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  // A single overload is called directly through its entry, without the matching passes of
  // Dispatch.
  if (method.overloads.size() == 1) {
    lua_pushlightuserdata(L, method.overloads.front().get());
    lua_pushcclosure(L, method.overloads.front()->entry, 1);
  } else {
    lua_pushlightuserdata(L, const_cast<Member*>(&method));
    lua_pushcclosure(L, Dispatch, 1);
  }
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, &method);
  lua_remove(L, -2);
}

void PushClassTable(lua_State* L, const TypeBinding& type) {
  lua_newtable(L);
  // An enum is a plain table with no metatable, so an unknown name reads as nil.
  if (type.kind == TypeKind::Enum) {
    for (const auto& [name, value] : type.enumValues) {
      lua_pushinteger(L, static_cast<lua_Integer>(value));
      lua_setfield(L, -2, name.c_str());
    }
    return;
  }
  lua_newtable(L);  // static fields, properties and events by name
  // Only the type's own static members are added; those of its bases are reached through their own
  // class tables.
  for (const auto& member : type.members) {
    if (!member->isStatic) continue;
    if (member->kind == MemberKind::Method) {
      PushMethod(L, *member);
      lua_setfield(L, -3, member->name.c_str());
    } else {
      lua_pushlightuserdata(L, member.get());
      lua_setfield(L, -2, member->name.c_str());
    }
  }
  lua_createtable(L, 0, 4);
  // Both handlers share the table of static members, which stays alive as their upvalue after it
  // is popped at the end.
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, StaticIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, StaticNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  if (type.constructor != nullptr && !type.constructor->overloads.empty()) {
    // Lua passes the called class table as the first argument, so the constructor's script
    // arguments begin at stack index 2.
    PushMethod(L, *type.constructor);
    lua_setfield(L, -2, "__call");
  }
  const std::string name = type.DisplayName();
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, -2, "__name");
  lua_setmetatable(L, -3);
  lua_pop(L, 1);
}

}  // namespace engine::lua
