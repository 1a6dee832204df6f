// The battle's members and theirs are public fields so that scripts can reach them; code that
// uses one refuses to go on when it was cleared, instead of dereferencing null. name is the
// field's qualified name ("Battle.spawnMgr").
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

template <typename T>
T& RequireMember(const std::shared_ptr<T>& member, const char* name) {
  if (!member) throw std::logic_error(std::string(name) + " is not set");
  return *member;
}
