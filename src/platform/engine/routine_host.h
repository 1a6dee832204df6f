// Anything that owns routines: components (routines stop when the component is destroyed or its
// object deactivated) and plain hosts such as the application's long-lived routine runner.
// Destroying a host stops its routines.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class RoutineHost {
 public:
  RoutineHost() = default;
  virtual ~RoutineHost();
  RoutineHost& operator=(const RoutineHost&) = delete;

  // Starts the routine and runs its first step at once. Returns an empty handle (and writes a
  // console error) when this host cannot run routines now, or when the routine is invalid.
  RoutineHandle StartRoutine(Routine routine);
  // Stops a routine started on this host; others are left alone.
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  std::size_t RunningRoutineCount() const;

 protected:
  // A copy starts with no routines: they belong to the original.
  RoutineHost(const RoutineHost&) {}

  // False with a reason when routines may not start now.
  virtual bool CanStartRoutines(std::string& why) const;
  // Names the host in error messages.
  virtual std::string RoutineOwnerName() const;

 private:
  friend class RoutineOwnerNames;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine
