#include "legacy/module_state.h"

namespace ortula {

ModuleState moduleState;

}  // namespace ortula
