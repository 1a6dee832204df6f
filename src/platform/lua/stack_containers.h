// Containers. std::vector<T> is copied both ways (a Lua array, from index 1). core::List<T>
// and core::Dictionary<K,V> are shared handles: a script holding one sees and makes the same
// changes as native code. A list indexes from 0 like its native side (list[0], Count,
// RemoveAt(i)); pairs(list) yields index and element. A dictionary reads absent keys as nil,
// `dict[k] = nil` removes k, and pairs(dict) runs in insertion order over a snapshot. Where a
// native signature takes a list, a Lua table is accepted as a new list with a copy of it.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/dictionary.h"
#include "core/list.h"
#include "platform/lua/class_builder.h"
#include "platform/lua/guard.h"

namespace engine::lua {

namespace detail {

// Copies the array part of the table at `index` (1..raw length).
template <typename T>
std::vector<T> CopyArray(lua_State* L, int index) {
  // The loop pushes elements, so a relative index such as -1 would come to mean the element
  // instead of the table.
  index = lua_absindex(L, index);
  const auto count = static_cast<lua_Integer>(lua_rawlen(L, index));
  std::vector<T> items;
  items.reserve(static_cast<std::size_t>(count));
  for (lua_Integer i = 1; i <= count; ++i) {
    lua_rawgeti(L, index, i);
    try {
      items.push_back(T(Stack<T>::Get(L, -1)));
    } catch (const ConversionError& error) {
      lua_pop(L, 1);
      // Reports the table's own index rather than the temporary slot, and says which element
      // failed. Nested arrays add one prefix per level, as in "element 2: element 5: ...".
      throw ConversionError(index, "element " + std::to_string(i) + ": " + error.what());
    }
    lua_pop(L, 1);
  }
  return items;
}

// Turns a script key into a zero-based position. A key that is not a number, even the string "1",
// is reported as a missing member. The conversion to size_t then refuses -1 and 1.5 but accepts
// 2.0. The upper bound is not checked here; that is left to the list.
template <typename T>
std::size_t ListIndex(lua_State* L, int key, const TypeBinding& type) {
  if (lua_type(L, key) != LUA_TNUMBER) {
    throw std::runtime_error(type.DisplayName() + " has no member '" + luaL_tolstring(L, key, nullptr) + "'");
  }
  return Stack<std::size_t>::Get(L, key);
}

}  // namespace detail

// Declared ahead because the Stack specialisations below call it, while its definition needs those
// specialisations in turn.
template <typename T>
void EnsureListBinding();

template <typename T>
struct IsHandle<core::List<T>> : std::true_type {};
template <typename K, typename V, typename H>
struct IsHandle<core::Dictionary<K, V, H>> : std::true_type {};

// Arrays passed by value: changes on one side never reach the other. Reading is lenient, taking
// nil as an empty vector, a table by its array part, or a bound List by copying its items.
template <typename T>
struct Stack<std::vector<T>> {
  static void Push(lua_State* L, const std::vector<T>& items) {
    lua_createtable(L, static_cast<int>(items.size()), 0);
    lua_Integer i = 0;
    for (const auto& item : items) {
      PushResult<const T&>(L, item);
      // Pops the element just pushed; the pre-increment puts the first one at index 1.
      lua_rawseti(L, -2, ++i);
    }
  }
  static std::vector<T> Get(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type <= LUA_TNIL) return {};
    if (type == LUA_TTABLE) return detail::CopyArray<T>(L, index);
    EnsureListBinding<T>();
    if (IsObject(L, index, TypeOf<core::List<T>>())) return Stack<core::List<T>>::Get(L, index).Items();
    ThrowExpected(L, index, Name());
  }
  static bool Is(lua_State* L, int index) {
    const int type = lua_type(L, index);
    EnsureListBinding<T>();
    return type <= LUA_TNIL || type == LUA_TTABLE || IsObject(L, index, TypeOf<core::List<T>>());
  }
  static std::string Name() { return Stack<T>::Name() + "[]"; }
};

// Pushing copies the handle, not the elements. Reading a bound list gives a handle to the same
// elements, but reading a table builds a separate list, so native changes to it do not show in
// that table. Unlike a vector, nil is refused.
template <typename T>
struct Stack<core::List<T>> {
  static void Push(lua_State* L, const core::List<T>& list) {
    EnsureListBinding<T>();
    PushCopy(L, TypeOf<core::List<T>>(), &list);
  }
  static core::List<T> Get(lua_State* L, int index) {
    EnsureListBinding<T>();
    if (lua_type(L, index) == LUA_TTABLE) return core::List<T>(detail::CopyArray<T>(L, index));
    if (lua_type(L, index) <= LUA_TNIL) ThrowExpected(L, index, Name());
    return *static_cast<core::List<T>*>(CheckObject(L, index, TypeOf<core::List<T>>()));
  }
  static bool Is(lua_State* L, int index) {
    EnsureListBinding<T>();
    return lua_type(L, index) == LUA_TTABLE || IsObject(L, index, TypeOf<core::List<T>>());
  }
  static std::string Name() { return "List<" + Stack<T>::Name() + ">"; }
};

// Fills the shared TypeBinding of List<T> on first use. The Stack functions call it before they
// touch the type, so no list type has to be registered by hand. A non-empty member table marks the
// work as done, which makes later calls cheap.
template <typename T>
void EnsureListBinding() {
  using List = core::List<T>;
  TypeBinding& binding = TypeOf<List>();
  if (!binding.members.empty()) return;
  binding.label = Stack<List>::Name();
  binding.kind = TypeKind::Value;
  // The address of the shared items stands for the list, since each handle object has an address
  // of its own.
  binding.identity = [](const void* value) -> const void* { return &static_cast<const List*>(value)->Items(); };
  binding.equals = [](const void* a, const void* b) {
    return static_cast<const List*>(a)->SameAs(*static_cast<const List*>(b));
  };
  binding.indexGet = [](lua_State* L, void* self, int key) {
    auto& list = *static_cast<List*>(self);
    PushResult<T&>(L, list[detail::ListIndex<T>(L, key, TypeOf<List>())]);
  };
  binding.indexSet = [](lua_State* L, void* self, int key, int value) {
    auto& list = *static_cast<List*>(self);
    // The new value is converted before the element is looked up, and a value that does not fit
    // leaves the list unchanged.
    list[detail::ListIndex<T>(L, key, TypeOf<List>())] = T(Stack<T>::Get(L, value));
  };
  // Supplies the three values of a generic for: step function, list and start position -1. With
  // two elements the steps see -1, 0 and 1, yield indices 0 and 1, then return nothing and end the
  // loop. Count is read again at each step, so elements appended during the loop are visited as
  // well.
  binding.pairs = [](lua_State* state, void*) {
    lua_pushcfunction(state, [](lua_State* L) {
      return Guarded(L, nullptr, [L] {
        // The list is checked on each step because a script can keep the step function and call it
        // with other arguments.
        auto& list = *static_cast<List*>(CheckObject(L, 1, TypeOf<List>()));
        const lua_Integer next = lua_tointeger(L, 2) + 1;
        if (next < 0 || static_cast<std::size_t>(next) >= list.Count()) return 0;
        lua_pushinteger(L, next);
        PushResult<T&>(L, list[static_cast<std::size_t>(next)]);
        return 2;
      });
    });
    // Slot 1 holds the list being iterated, which Lua passes back to each step.
    lua_pushvalue(state, 1);
    lua_pushinteger(state, -1);
    return 3;
  };
  ClassBuilder<List> builder(binding);
  // ToTable returns the items as a vector and so becomes a plain Lua array: list[0] is found at
  // index 1 of the table.
  builder.Property("Count", [](const List& list) { return list.Count(); })
      .Method("Add", [](List& list, T item) { list.Add(std::move(item)); })
      .Method("Insert", [](List& list, std::size_t index, T item) { list.Insert(index, std::move(item)); })
      .Method("RemoveAt", [](List& list, std::size_t index) { list.RemoveAt(index); })
      .Method("Clear", [](List& list) { list.Clear(); })
      .Method("ToTable", [](const List& list) { return list.Items(); })
      .MetaMethod("__len", [](const List& list) { return list.Count(); });
  // These three search by comparing elements, so they are left out for element types that have no
  // equality; instantiating them would not compile.
  if constexpr (detail::EqualityComparable<T>) {
    builder.Method("Remove", [](List& list, const T& item) { return list.Remove(item); })
        .Method("Contains", [](const List& list, const T& item) { return list.Contains(item); })
        .Method("IndexOf", [](const List& list, const T& item) { return static_cast<std::int64_t>(list.IndexOf(item)); });
  }
}

template <typename K, typename V, typename H>
void EnsureDictionaryBinding();

// Follows the same rules as a list: a bound dictionary is shared, a table is copied into a new
// one, and nil is refused.
template <typename K, typename V, typename H>
struct Stack<core::Dictionary<K, V, H>> {
  using Dictionary = core::Dictionary<K, V, H>;
  static void Push(lua_State* L, const Dictionary& dictionary) {
    EnsureDictionaryBinding<K, V, H>();
    PushCopy(L, TypeOf<Dictionary>(), &dictionary);
  }
  static Dictionary Get(lua_State* L, int index) {
    EnsureDictionaryBinding<K, V, H>();
    // FromTable pushes onto the stack while it walks, so it needs an absolute index.
    if (lua_type(L, index) == LUA_TTABLE) return FromTable(L, lua_absindex(L, index));
    if (lua_type(L, index) <= LUA_TNIL) ThrowExpected(L, index, Name());
    return *static_cast<Dictionary*>(CheckObject(L, index, TypeOf<Dictionary>()));
  }
  static bool Is(lua_State* L, int index) {
    EnsureDictionaryBinding<K, V, H>();
    return lua_type(L, index) == LUA_TTABLE || IsObject(L, index, TypeOf<Dictionary>());
  }
  static std::string Name() { return "Dictionary<" + Stack<K>::Name() + ", " + Stack<V>::Name() + ">"; }

 private:
  // Walks the table with lua_next, whose order is unspecified, so the insertion order of the new
  // dictionary is unspecified too.
  static Dictionary FromTable(lua_State* L, int index) {
    Dictionary dictionary;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      // Keys are converted from a copy: converting a number key to text in place would upset
      // lua_next.
      lua_pushvalue(L, -2);
      // The stack is now key, value, key copy, so -1 is the copy and -2 the value. Popping two
      // leaves the original key for the next lua_next.
      dictionary.Set(K(Stack<K>::Get(L, -1)), V(Stack<V>::Get(L, -2)));
      lua_pop(L, 2);
    }
    return dictionary;
  }
};

// Fills the shared binding of this dictionary type once, on first use, with the same member-table
// check as for lists.
template <typename K, typename V, typename H>
void EnsureDictionaryBinding() {
  using Dictionary = core::Dictionary<K, V, H>;
  TypeBinding& binding = TypeOf<Dictionary>();
  if (!binding.members.empty()) return;
  binding.label = Stack<Dictionary>::Name();
  binding.kind = TypeKind::Value;
  binding.equals = [](const void* a, const void* b) {
    return static_cast<const Dictionary*>(a)->SameAs(*static_cast<const Dictionary*>(b));
  };
  binding.indexGet = [](lua_State* L, void* self, int key) {
    const auto& dictionary = *static_cast<const Dictionary*>(self);
    // A key of the wrong type is an error, while a fitting key that is absent gives nil. With
    // integer keys, dict.foo raises and dict[7] without an entry 7 is nil.
    if (!Stack<K>::Is(L, key)) {
      throw std::runtime_error(TypeOf<Dictionary>().DisplayName() + " has no member '" + luaL_tolstring(L, key, nullptr) + "'");
    }
    const V* value = dictionary.Find(K(Stack<K>::Get(L, key)));
    if (value == nullptr) {
      lua_pushnil(L);
    } else {
      PushResult<const V&>(L, *value);
    }
  };
  binding.indexSet = [](lua_State* L, void* self, int key, int value) {
    auto& dictionary = *static_cast<Dictionary*>(self);
    // Tested before any conversion to V, because some types accept nil: a string value would
    // otherwise be stored as "" instead of the entry being removed.
    if (lua_type(L, value) <= LUA_TNIL) {
      dictionary.Remove(K(Stack<K>::Get(L, key)));
    } else {
      dictionary.Set(K(Stack<K>::Get(L, key)), V(Stack<V>::Get(L, value)));
    }
  };
  // Copies keys and values into two parallel Lua arrays and returns a closure over both and a
  // counter. The loop never goes back to the dictionary, so a script may add or remove entries
  // while iterating.
  binding.pairs = [](lua_State* L, void* self) {
    const auto& dictionary = *static_cast<const Dictionary*>(self);
    lua_createtable(L, static_cast<int>(dictionary.Count()), 0);
    lua_createtable(L, static_cast<int>(dictionary.Count()), 0);
    lua_Integer i = 0;
    for (const auto& [key, value] : dictionary) {
      ++i;
      PushResult<const K&>(L, key);
      // The key array is at -3 while a key is on top; once that is popped, the value array is at
      // -2 under the pushed value.
      lua_rawseti(L, -3, i);
      PushResult<const V&>(L, value);
      lua_rawseti(L, -2, i);
    }
    lua_pushinteger(L, 0);
    // The upvalues are 1 the keys, 2 the values and 3 the last position returned, starting at 0.
    lua_pushcclosure(L, [](lua_State* iteration) {
      const lua_Integer next = lua_tointeger(iteration, lua_upvalueindex(3)) + 1;
      // The key alone decides the end, so an entry whose value is pushed as nil does not cut the
      // loop short.
      if (lua_rawgeti(iteration, lua_upvalueindex(1), next) == LUA_TNIL) return 0;
      lua_rawgeti(iteration, lua_upvalueindex(2), next);
      lua_pushinteger(iteration, next);
      // Replacing the upvalue pops the number, which leaves key and value on top as the two
      // results.
      lua_replace(iteration, lua_upvalueindex(3));
      return 2;
    }, 3);
    // A generic for expects a state and a control value; the closure keeps its own position and
    // ignores both.
    lua_pushnil(L);
    lua_pushnil(L);
    return 3;
  };
  // Set called as a method stores whatever value it receives; removal by nil belongs to the
  // dict[k] = nil form alone.
  ClassBuilder<Dictionary>(binding)
      .Property("Count", [](const Dictionary& dictionary) { return dictionary.Count(); })
      .Method("ContainsKey", [](const Dictionary& dictionary, const K& key) { return dictionary.ContainsKey(key); })
      .Method("TryGetValue", [](const Dictionary& dictionary, const K& key, V& value) {
        return dictionary.TryGetValue(key, value);
      })
      .Method("Add", [](Dictionary& dictionary, const K& key, V value) { dictionary.Add(key, std::move(value)); })
      .Method("Set", [](Dictionary& dictionary, const K& key, V value) { dictionary.Set(key, std::move(value)); })
      .Method("Remove", [](Dictionary& dictionary, const K& key) { return dictionary.Remove(key); })
      .Method("Clear", [](Dictionary& dictionary) { dictionary.Clear(); })
      .Method("Keys", [](const Dictionary& dictionary) { return dictionary.Keys(); })
      .Method("Values", [](const Dictionary& dictionary) { return dictionary.Values(); })
      .MetaMethod("__len", [](const Dictionary& dictionary) { return dictionary.Count(); });
}

}  // namespace engine::lua
