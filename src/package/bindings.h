// The package store as scripts see it: Halvern.PackageConfig (every public setting, HashPath,
// FileHash, MakeUpdateURL), Halvern.PackageManifest, Halvern.PackageLoader (the manifest, the
// readers and Reset), Halvern.TextEncoding, the shared cipher Halvern.RC4,
// Halvern.PackageNotify (events, ChangeVersion, ChangeTips, Progress) and the routines
// Halvern.PackageExtractor.ExtractPackage([done]) / ExtractFile(path, packageFile[, done]) and
// Halvern.PackageUpdater.UpdatePackage(updateSuccess), which start on RoutineRunner. The hash salt is
// not among them, and neither is pointing the store at another folder.
//
// Run it once per process, before the VM that should see it is created:
//   engine::lua::Registry::Global().Use("package", Halvern::RegisterPackageBindings);
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterPackageBindings(engine::lua::Registry& registry);

}  // namespace Halvern
