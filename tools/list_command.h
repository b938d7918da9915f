// `ortula list`: what the converter and the library know, as a reference.
#ifndef ORTULA_TOOLS_LIST_COMMAND_H
#define ORTULA_TOOLS_LIST_COMMAND_H

#include <string>

#include "catalogue.h"

namespace ortula::cli {

std::string listText(Language language);

}  // namespace ortula::cli

#endif
