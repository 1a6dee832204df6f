// The client's folders: the bundle folder (the application's own files), the built-in folder
// (the files shipped with the application that the client reads at run time: built-in content
// packages, scenes, assets; the client's --bundle option) and the persistent folder (per-user
// data that survives updates: downloaded packages, settings). Set once per run by the client
// from its command line or environment; tests point them at temporary folders. Safe from any
// thread.
//
// Defaults: bundle folder = "<working folder>/data", built-in folder = "<bundle folder>/bundle",
// persistent folder = "$XDG_DATA_HOME/ravelmoor", else "$HOME/.local/share/ravelmoor", else
// "<working folder>/persistent".
#pragma once

#include <string>

namespace engine {

class Paths {
 public:
  Paths() = delete;

  static std::string BundleFolder();
  static std::string BuiltInFolder();
  static std::string PersistentFolder();

  // Trailing "/" are dropped; an empty path restores the default.
  static void SetBundleFolder(std::string path);
  static void SetBuiltInFolder(std::string path);
  static void SetPersistentFolder(std::string path);
};

}  // namespace engine
