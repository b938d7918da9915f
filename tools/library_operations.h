// The converter's calls into the ortula library, made only through its
// public header, as any program would.
#ifndef ORTULA_TOOLS_LIBRARY_OPERATIONS_H
#define ORTULA_TOOLS_LIBRARY_OPERATIONS_H

#include <string>

#include "batch_run.h"
#include "option_values.h"
#include "ortula32.h"

namespace ortula::cli {

// The library's own text for the point it last refused, in UTF-8.
class LibraryOperation : public PointOperation {
  public:
    std::string failure_text() override;
};

struct TransArguments {
    ortula_number system_in = ORTULA_GEOGRAPHIC;
    ortula_number reference_in = ORTULA_REF_DEFAULT;
    ortula_number angle_format_in = ORTULA_DECIMAL_DEGREES;
    ortula_number system_out = ORTULA_GK3;
    ortula_number reference_out = ORTULA_REF_DEFAULT;
    ortula_number angle_format_out = ORTULA_DECIMAL_DEGREES;
    ortula_number strip = ORTULA_NEAREST_STRIP;
};

// trans: (longitude, latitude) or (easting, northing) -> the same in the
// target system.
class TransOperation final : public LibraryOperation {
  public:
    explicit TransOperation(const TransArguments& arguments) : arguments_(arguments) {}
    std::size_t input_count() const override { return 2; }
    std::size_t output_count() const override { return 2; }
    int default_decimals() const override;
    bool compute(const double* input, double* output) override;

  private:
    TransArguments arguments_;
};

struct MeritransArguments {
    ortula_number system = ORTULA_GK3;
    ortula_number reference = ORTULA_REF_DEFAULT;
    ortula_number strip = ORTULA_NEAREST_STRIP;
};

// meritrans: (easting, northing) -> (easting, northing) in another strip.
class MeritransOperation final : public LibraryOperation {
  public:
    explicit MeritransOperation(const MeritransArguments& arguments) : arguments_(arguments) {}
    std::size_t input_count() const override { return 2; }
    std::size_t output_count() const override { return 2; }
    int default_decimals() const override;
    bool compute(const double* input, double* output) override;

  private:
    MeritransArguments arguments_;
};

struct DistanzArguments {
    ortula_number reference = ORTULA_REF_DEFAULT;
    ortula_number angle_format = ORTULA_DECIMAL_DEGREES;
};

// distanz: (longitude1, latitude1, longitude2, latitude2) -> metres.
class DistanzOperation final : public LibraryOperation {
  public:
    explicit DistanzOperation(const DistanzArguments& arguments) : arguments_(arguments) {}
    std::size_t input_count() const override { return 4; }
    std::size_t output_count() const override { return 1; }
    int default_decimals() const override;
    bool compute(const double* input, double* output) override;

  private:
    DistanzArguments arguments_;
};

// Switches the library's range tests on for the rest of the run.
void switch_range_tests_on();

// Hands the user datum to the library; on refusal returns false with the
// library's text (UTF-8) in `message`.
bool store_user_datum(const UserDatum& datum, std::string& message);

// The library's version text and its rights notice (UTF-8, one line each).
std::string library_version();
std::string library_rights_notice();

}  // namespace ortula::cli

#endif
