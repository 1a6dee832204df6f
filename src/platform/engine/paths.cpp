/*
 * Holds up to three chosen folders behind one mutex and works out a default for whichever is
 * unset. Defaults are not stored: they are computed during the call, so a changed working folder
 * or environment shows in later results. The setters clean their input through Chosen before
 * storing it.
 */
#include "platform/engine/paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "core/files.h"

namespace engine {
namespace {

struct Folders {
  std::mutex mutex;
  // BundleFolder reads data, while BuiltInFolder reads bundle and falls back to a folder below
  // data.
  std::optional<std::string> data;
  std::optional<std::string> bundle;
  std::optional<std::string> persistent;
};

Folders& State() {
  static Folders folders;
  return folders;
}

std::string WorkingFolder() {
  // The error_code form reports failure without throwing; "." then stands in for the working
  // folder.
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

// Keeps at least one character, so "a//" becomes "a" but "/" stays the root.
std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<std::string> Chosen(std::string path) {
  if (path.empty()) return std::nullopt;
  return Trimmed(std::move(path));
}

std::string DefaultData() { return core::PathJoin(WorkingFolder(), "data"); }

std::string DefaultPersistent() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute value is accepted; an unset, empty or relative one moves on to HOME, which is
  // tested the same way.
  if (xdg != nullptr && *xdg == '/') return core::PathJoin(Trimmed(xdg), "ravelmoor");
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return core::PathJoin(Trimmed(home), ".local/share/ravelmoor");
  return core::PathJoin(WorkingFolder(), "persistent");
}

}  // namespace

std::string Paths::BundleFolder() {
  std::lock_guard lock(State().mutex);
  return State().data.value_or(DefaultData());
}

std::string Paths::BuiltInFolder() {
  std::lock_guard lock(State().mutex);
  if (State().bundle) return *State().bundle;
  // Reads data directly instead of calling BundleFolder, which would lock the mutex already held
  // here, and std::mutex is not recursive.
  return core::PathJoin(State().data.value_or(DefaultData()), "bundle");
}

std::string Paths::PersistentFolder() {
  std::lock_guard lock(State().mutex);
  return State().persistent.value_or(DefaultPersistent());
}

void Paths::SetBundleFolder(std::string path) {
  std::lock_guard lock(State().mutex);
  State().data = Chosen(std::move(path));
}

void Paths::SetBuiltInFolder(std::string path) {
  std::lock_guard lock(State().mutex);
  State().bundle = Chosen(std::move(path));
}

void Paths::SetPersistentFolder(std::string path) {
  std::lock_guard lock(State().mutex);
  State().persistent = Chosen(std::move(path));
}

}  // namespace engine
