// The client's folders: data (the application's own files), bundle (the files shipped with the
// application, such as the built-in content packages) and persistent (per-user data that
// survives updates: downloaded packages, settings). Set once per run by the client from its
// command line or environment; tests point them at temporary folders. Safe from any thread.
//
// Defaults: data = "<working folder>/data", bundle = "<data>/bundle", persistent =
// "$XDG_DATA_HOME/ravelmoor", else "$HOME/.local/share/ravelmoor", else "<working folder>/persistent".
#pragma once

#include <string>

namespace engine {

class Paths {
 public:
  Paths() = delete;

  static std::string DataPath();
  static std::string BundlePath();
  static std::string PersistentDataPath();

  // Trailing "/" are dropped; an empty path restores the default.
  static void SetDataPath(std::string path);
  static void SetBundlePath(std::string path);
  static void SetPersistentDataPath(std::string path);
};

}  // namespace engine
