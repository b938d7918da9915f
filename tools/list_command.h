// `ortula list`: what the converter and the library know, as a reference.
#ifndef ORTULA_TOOLS_LIST_COMMAND_H
#define ORTULA_TOOLS_LIST_COMMAND_H

#include <string>

#include "catalogue.h"

namespace ortula::cli {

std::string listText(Language language);

// `ortula list --names KIND`: one name per line, as the options take them,
// for shell completion and scripts.
enum class NameKind { none, systems, datums, epsg, strips };
std::string listNames(NameKind kind);

}  // namespace ortula::cli

#endif
