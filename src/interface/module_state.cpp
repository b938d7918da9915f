#include "interface/module_state.h"

namespace ortula {

ModuleState moduleState;

}  // namespace ortula
