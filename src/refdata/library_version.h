// The version text both interfaces report.
#pragma once

namespace ortula {

inline constexpr char kVersion[] = "4.21";

}  // namespace ortula
