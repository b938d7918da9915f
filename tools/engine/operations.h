// The converter's calls into the ortula library, one block of points at a
// time.
#ifndef ORTULA_TOOLS_ENGINE_OPERATIONS_H
#define ORTULA_TOOLS_ENGINE_OPERATIONS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages.h"

namespace ortula::cli {
struct Config;
}

namespace ortula::cli {

// The numbers of one block: inputs in, results and error numbers out.
struct PointArrays {
    std::size_t count = 0;
    std::array<std::vector<double>, 4> in;
    std::array<std::vector<double>, 3> out;
    std::vector<std::uint16_t> status;  // 0, or the library's error number

    void resize(std::size_t n, std::size_t inputs, std::size_t outputs);
};

// One computation per point, done by the library.  convert() and explain()
// may be called from several threads at once.
class PointOperation {
  public:
    virtual ~PointOperation() = default;
    virtual void convert(PointArrays& points) const = 0;
    // The library's verdict on one point, its numbers as convert() reads
    // them (inputCount of them): 0 when it converts, else the error number.
    // For the tests that weigh two readings of a line against each other.
    virtual int test(const double* in) const = 0;
    // The library's sentence saying why point `i` of `points` failed (its
    // inputs as convert() read them), in `language`.
    virtual std::string explain(const PointArrays& points, std::size_t i,
                                Language language) const = 0;
};

// The operation the options ask for, with the library set up for it (range
// tests, plausibility tests, user datum).  On refusal returns nothing with
// the reason in `error`.
std::unique_ptr<PointOperation> makeOperation(const Config& config, std::string& error);

// The library's version text and its rights notice (UTF-8, one line each).
std::string library_version();
std::string library_rights_notice();

}  // namespace ortula::cli

#endif
