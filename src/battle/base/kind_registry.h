// A table of kinds chosen by name (unit states, projectile kinds, buff kinds, skill actions).
// Each folder fills its own table through an explicit Register… call, so the code that makes a
// kind by name includes only the table and knows no concrete kind.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <typename Product, typename... Args>
class KindRegistry {
 public:
  using Factory = std::function<Product(Args...)>;

  // what names the table in errors ("projectile kind").
  explicit KindRegistry(std::string what) : what_(std::move(what)) {}

  // Throws std::invalid_argument for an empty name, an empty factory or a name already taken:
  // two folders claiming one name is a mistake to hear about, not to resolve by order.
  void Add(std::string name, Factory factory) {
    if (name.empty()) throw std::invalid_argument("a " + what_ + " needs a name");
    if (!factory) throw std::invalid_argument("the " + what_ + " \"" + name + "\" needs a factory");
    if (factories_.contains(name)) throw std::invalid_argument("the " + what_ + " \"" + name + "\" is registered twice");
    factories_.emplace(std::move(name), std::move(factory));
  }

  bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

  // Throws std::out_of_range naming the kind when it is not registered.
  Product Create(std::string_view name, Args... args) const {
    auto found = factories_.find(name);
    if (found == factories_.end()) throw std::out_of_range("unknown " + what_ + " \"" + std::string(name) + "\"");
    return found->second(std::forward<Args>(args)...);
  }

  // The registered names in ascending order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    for (const auto& entry : factories_) names.push_back(entry.first);
    return names;
  }

 private:
  std::string what_;
  std::map<std::string, Factory, std::less<>> factories_;
};
