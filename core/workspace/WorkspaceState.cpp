// The workspace unit's state: its roots.
#include "core/workspace/WorkspaceState.h"

namespace kestrawn::core {

WorkspaceState::WorkspaceState(RootRegistry& roots) { roots.temp.push_back(&editNames); }

}  // namespace kestrawn::core
