// Calling native functions from Lua. Each bound callable gets a C function instantiated for its
// exact signature: it reads the callable from its Overload (the closure's upvalue), converts the
// arguments straight from the stack (no intermediate values, no allocation for scalars and
// string views), calls, and pushes the results. Native exceptions become Lua errors through
// Guarded; nothing on the success path throws.
//
// Parameters:
//   lua_State*            receives the calling thread; takes no script argument
//   Params                takes every remaining argument
//   std::optional<T>      may be left out
//   T& (value types)      an `out` parameter: takes no argument, its final value is returned
//                         after the function's own result
//   anything else         one argument, converted by Stack
// A std::tuple result is returned as several results.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/guard.h"
#include "platform/lua/stack_object.h"
#include "platform/lua/type_binding.h"
#include "platform/lua/variant.h"

namespace engine::lua {

// Handle types share what they refer to, so a non-const reference to one is an ordinary
// parameter, never an `out` parameter. Specialised by the container conversions.
template <typename T>
struct IsHandle : std::false_type {};

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsTuple : std::false_type {};
template <typename... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

// How one parameter of type P takes its argument. Self marks the object parameter of a
// method callable, which is never an `out` parameter.
template <typename P, bool Self = false>
struct Param {
  using Type = P;
  using Plain = std::remove_cvref_t<P>;
  static constexpr bool isState = std::is_same_v<Plain, lua_State*>;
  static constexpr bool isRest = std::is_same_v<Plain, Params>;
  static constexpr bool isOut =
      !Self && std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !isState && !isRest &&
      !IsHandle<Plain>::value &&
      (std::is_arithmetic_v<Plain> || std::is_enum_v<Plain> || ValueSemantics<Plain>::value);
  static constexpr bool isOptional = IsOptional<Plain>::value;
  static constexpr int consumes = (isState || isOut) ? 0 : 1;

  static auto Get(lua_State* L, int index, int top) -> decltype(auto) {
    if constexpr (isState) {
      return L;
    } else if constexpr (isOut) {
      return Plain{};
    } else if constexpr (isRest) {
      Params rest;
      if (top >= index) rest.reserve(static_cast<std::size_t>(top - index + 1));
      for (int i = index; i <= top; ++i) rest.push_back(Variant::FromStack(L, i));
      return rest;
    } else {
      return Stack<Plain>::Get(L, index);
    }
  }
  using Holder = std::conditional_t<isOut, Plain, decltype(Get(nullptr, 0, 0))>;

  static bool Is(lua_State* L, int index, bool exact) {
    if constexpr (isState || isOut || isRest) {
      return true;
    } else if constexpr (IntegerType<Plain> || std::is_enum_v<Plain>) {
      return exact ? lua_isinteger(L, index) != 0 : Stack<Plain>::Is(L, index);
    } else {
      return Stack<Plain>::Is(L, index);
    }
  }
  static std::string Name() {
    if constexpr (isRest) {
      return "...";
    } else {
      return Stack<Plain>::Name();
    }
  }
};

// Stack offsets of each parameter, relative to the first script argument.
template <typename... P>
struct ParamLayout {
  static constexpr int count = sizeof...(P);
  static constexpr std::array<int, sizeof...(P) + 1> offsets = [] {
    std::array<int, sizeof...(P) + 1> result{};
    [[maybe_unused]] int offset = 0;
    [[maybe_unused]] std::size_t i = 0;
    ((result[i++] = offset, offset += P::consumes), ...);
    result[sizeof...(P)] = offset;
    return result;
  }();
  static constexpr bool hasRest = (P::isRest || ...);
  static constexpr int maxArgs = hasRest ? kAnyCount : offsets[sizeof...(P)];
  static constexpr int minArgs = [] {
    int required = 0;
    [[maybe_unused]] int position = 0;
    ((position += P::consumes,
      required = (P::consumes > 0 && !P::isOptional && !P::isRest) ? position : required),
     ...);
    return required;
  }();
  static constexpr int outs = ((P::isOut ? 1 : 0) + ... + 0);
};

// Fills the parameter and result types of an overload (for listings and errors): script
// arguments in order, then the results, `out` parameters after the function's own.
template <typename... P>
void Describe(Overload& overload, std::vector<std::string> results) {
  (
      [&] {
        if constexpr (P::isOut) {
          results.push_back(P::Name());
        } else if constexpr (!P::isState) {
          overload.parameterTypes.push_back(P::Name());
        }
      }(),
      ...);
  overload.resultTypes = std::move(results);
  std::string text = "(";
  for (std::size_t i = 0; i < overload.parameterTypes.size(); ++i) text += (i > 0 ? ", " : "") + overload.parameterTypes[i];
  text += ")";
  for (std::size_t i = 0; i < overload.resultTypes.size(); ++i) text += (i > 0 ? ", " : " -> ") + overload.resultTypes[i];
  overload.signature = text;
}

template <typename R>
std::vector<std::string> ResultNames() {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (std::is_void_v<R>) {
    return {};
  } else if constexpr (IsTuple<Plain>::value) {
    return []<typename... E>(std::tuple<E...>*) {
      return std::vector<std::string>{Stack<std::remove_cvref_t<E>>::Name()...};
    }(static_cast<Plain*>(nullptr));
  } else {
    return {Stack<Plain>::Name()};
  }
}

// Pushes a result; returns how many values it became.
template <typename R>
int PushReturn(lua_State* L, R&& value) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (IsTuple<Plain>::value) {
    std::apply([L](auto&&... items) { (PushResult<decltype(items)>(L, std::forward<decltype(items)>(items)), ...); },
               std::forward<R>(value));
    return static_cast<int>(std::tuple_size_v<Plain>);
  } else {
    PushResult<R>(L, std::forward<R>(value));
    return 1;
  }
}

template <typename... P, std::size_t... I>
bool MatchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] bool exact,
              std::index_sequence<I...>) {
  return (P::Is(L, first + ParamLayout<P...>::offsets[I], exact) && ...);
}

template <typename... P>
bool Match(lua_State* L, int first, bool exact) {
  return MatchAll<P...>(L, first, exact, std::index_sequence_for<P...>{});
}

[[noreturn]] void ThrowTooManyArguments(const Overload& overload, int given);

// Hands a converted argument to the callable: as an lvalue to reference parameters (a handle
// converted by value still shares its object), otherwise moved.
template <typename Spec, typename Holder>
decltype(auto) PassArgument(std::remove_reference_t<Holder>& holder) {
  if constexpr (Spec::isOut || std::is_lvalue_reference_v<Holder> || std::is_lvalue_reference_v<typename Spec::Type>) {
    return (holder);
  } else {
    return std::move(holder);
  }
}

// How a bound callable receives its object.
enum class SelfMode {
  None,        // static functions, constructors, metamethods
  Member,      // a member function pointer: the object is checked as the registering type
  FirstParam,  // a callable whose first parameter is the object (checked by its conversion)
};

template <typename Target, SelfMode Mode, typename Self, typename R, typename... P>
struct Caller {
  using Layout = ParamLayout<P...>;

  template <std::size_t... I>
  static int Run(lua_State* L, const Overload& overload, std::index_sequence<I...>) {
    const int top = lua_gettop(L);
    if constexpr (Layout::maxArgs != kAnyCount) {
      if (overload.maxArgs != kAnyCount && top - overload.first + 1 > overload.maxArgs) {
        ThrowTooManyArguments(overload, top - overload.first + 1);
      }
    }
    const Target& target = *static_cast<const Target*>(overload.target.get());
    // The first parameter of a FirstParam callable reads stack slot 1.
    [[maybe_unused]] const int base = Mode == SelfMode::FirstParam ? overload.first - 1 : overload.first;
    Self* self = nullptr;
    if constexpr (Mode == SelfMode::Member) {
      self = static_cast<Self*>(CheckObject(L, 1, *overload.member->owner));
    }
    std::tuple<typename P::Holder...> args{P::Get(L, base + Layout::offsets[I], top)...};
    int results = 0;
    auto call = [&]() -> decltype(auto) {
      if constexpr (Mode == SelfMode::Member) {
        return std::invoke(target, *self, PassArgument<P, typename P::Holder>(std::get<I>(args))...);
      } else {
        return std::invoke(target, PassArgument<P, typename P::Holder>(std::get<I>(args))...);
      }
    };
    if constexpr (std::is_void_v<R>) {
      call();
    } else {
      results = PushReturn<R>(L, call());
    }
    if constexpr (Layout::outs > 0) {
      (
          [&] {
            if constexpr (P::isOut) PushResult<typename P::Plain&>(L, std::get<I>(args));
          }(),
          ...);
      results += Layout::outs;
    }
    return results;
  }

  static int Invoke(lua_State* L, const Overload& overload) {
    return Guarded(L, &overload, [&] { return Run(L, overload, std::index_sequence_for<P...>{}); });
  }

  static int Entry(lua_State* L) {
    return Invoke(L, *static_cast<const Overload*>(lua_touserdata(L, lua_upvalueindex(1))));
  }

  // Overload metadata for this callable; `first` is the stack index of the first script
  // argument.
  static std::unique_ptr<Overload> Make(Target target, int first) {
    auto overload = std::make_unique<Overload>();
    overload->entry = &Entry;
    overload->invoke = &Invoke;
    overload->first = first;
    if constexpr (Mode == SelfMode::FirstParam) {
      overload->match = [](lua_State* L, int argFirst, bool exact) {
        return MatchAll<P...>(L, argFirst - 1, exact, std::index_sequence_for<P...>{});
      };
      overload->minArgs = Layout::minArgs - 1;
      overload->maxArgs = Layout::maxArgs == kAnyCount ? kAnyCount : Layout::maxArgs - 1;
      DescribeWithoutSelf(*overload);
    } else {
      overload->match = &Match<P...>;
      overload->minArgs = Layout::minArgs;
      overload->maxArgs = Layout::maxArgs;
      Describe<P...>(*overload, ResultNames<R>());
    }
    overload->target = std::make_shared<const Target>(std::move(target));
    return overload;
  }

  static void DescribeWithoutSelf(Overload& overload) {
    []<typename First, typename... Rest>(Overload& target, std::tuple<First, Rest...>*) {
      Describe<Rest...>(target, ResultNames<R>());
    }(overload, static_cast<std::tuple<P...>*>(nullptr));
  }
};

// Signature analysis of callables: member function pointers, function pointers, and objects
// with one call operator (lambdas, std::function).
template <typename F>
struct Callable;

template <typename R, typename... A>
struct Callable<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct Callable<R (*)(A...) noexcept> : Callable<R (*)(A...)> {};

template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  using Class = C;
};
template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...) const> : Callable<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (C::*)(A...)> {};

// Parameters and result of a static-style callable; for an object with a call operator the
// object is the target and does not count as a parameter.
template <typename F, typename = void>
struct CallableOf : Callable<F> {};
template <typename F>
struct CallableOf<F, std::enable_if_t<std::is_class_v<F>>> {
  using Result = typename Callable<decltype(&F::operator())>::Result;
  using Args = typename Callable<decltype(&F::operator())>::Args;
};

template <typename Target, SelfMode Mode, typename Self, typename R, typename ArgsTuple>
struct CallerFor;
template <typename Target, SelfMode Mode, typename Self, typename R, typename... A>
struct CallerFor<Target, Mode, Self, R, std::tuple<A...>> {
  using Type = Caller<Target, Mode, Self, R, Param<A>...>;
};
template <typename Target, typename R, typename First, typename... A>
struct CallerFor<Target, SelfMode::FirstParam, void, R, std::tuple<First, A...>> {
  using Type = Caller<Target, SelfMode::FirstParam, void, R, Param<First, true>, Param<A>...>;
};

// An Overload for a static-style callable (free function, lambda, function pointer).
template <typename F>
std::unique_ptr<Overload> MakeFunction(F function, int first) {
  using Target = std::decay_t<F>;
  using Info = CallableOf<Target>;
  return CallerFor<Target, SelfMode::None, void, typename Info::Result, typename Info::Args>::Type::Make(
      std::move(function), first);
}

// An Overload for a method of T: a member function pointer of T or of a base of T, or a
// callable taking the object as its first parameter.
template <typename T, typename F>
std::unique_ptr<Overload> MakeMethod(F method) {
  using Target = std::decay_t<F>;
  if constexpr (std::is_member_function_pointer_v<Target>) {
    using Info = Callable<Target>;
    static_assert(std::is_base_of_v<typename Info::Class, T>, "the method belongs to another class");
    return CallerFor<Target, SelfMode::Member, T, typename Info::Result, typename Info::Args>::Type::Make(
        std::move(method), 2);
  } else {
    using Info = CallableOf<Target>;
    static_assert(std::tuple_size_v<typename Info::Args> > 0, "a method callable takes the object first");
    return CallerFor<Target, SelfMode::FirstParam, void, typename Info::Result, typename Info::Args>::Type::Make(
        std::move(method), 2);
  }
}

// An Overload for a raw lua_CFunction: it reads its own arguments and pushes its own results.
std::unique_ptr<Overload> MakeRaw(lua_CFunction function, int first);

}  // namespace detail
}  // namespace engine::lua
