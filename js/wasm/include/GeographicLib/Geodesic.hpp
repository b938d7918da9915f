// The WebAssembly build leaves out `distanz --geodesic` (GeographicLib is
// not compiled for it; ortula_wasm.cpp refuses the option).  This stands in
// for GeographicLib's class so that the converter's operations compile
// unchanged; it is never called.
#ifndef ORTULA_WASM_GEODESIC_STANDIN_HPP
#define ORTULA_WASM_GEODESIC_STANDIN_HPP

#include <limits>

namespace GeographicLib {

class Geodesic {
  public:
    Geodesic(double, double) {}
    void Inverse(double, double, double, double, double& s12, double& azi1, double& azi2) const {
        s12 = azi1 = azi2 = std::numeric_limits<double>::quiet_NaN();
    }
};

}  // namespace GeographicLib

#endif
