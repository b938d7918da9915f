// The shapes a geodetic datum is described in: the two semi-axes of an
// ellipsoid, the seven parameters of a similarity transformation between
// geocentric frames, and the user datum that combines two ellipsoids with
// one such transformation.
#pragma once

namespace ortula {

struct EllipsoidAxes {
    double a;  // semi-major axis, metres
    double b;  // semi-minor axis, metres
};

// Seven-parameter similarity transformation (coordinate-frame rotation
// convention).  Translations in metres, rotations in arc seconds, `scale`
// the factor near 1 that the transformation applies.
struct DatumShift {
    double shiftX;
    double shiftY;
    double shiftZ;
    double rotationX;
    double rotationY;
    double rotationZ;
    double scale;
};

// The same seven parameters as the rows of the built-in table publish
// them: the scale as a correction in ppm.  Two rows combine by difference
// of their parameters, and only the combined correction becomes a factor.
struct PublishedShift {
    double shiftX;
    double shiftY;
    double shiftZ;
    double rotationX;
    double rotationY;
    double rotationZ;
    double scalePpm;
};

// The caller's own datum (reference system 100): user ellipsoid 101 as the
// source, 102 as the target, and the shift between them.  All zero means
// "none stored": the lookups read a positive semi-major axis or scale as
// present.  The values are only ever set together, after checkUserDatum.
struct UserDatum {
    EllipsoidAxes source{0.0, 0.0};
    EllipsoidAxes target{0.0, 0.0};
    DatumShift shift{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

}  // namespace ortula
