/*
 * Turns pixel and wavelength pairs into a fitted relation in two ways and measures how well each
 * one holds. Both paths check the lines first and answer bad input with a refusal text instead of
 * a fit. They then solve, fill one residual record per line, derive errors and correlations from a
 * Jacobian, refit with each line left out (optional in the model fit) and take the RMS values
 * last. The model path runs a nonlinear solver over transformed variables and stays in radians
 * until it reports, while the polynomial path is a linear solve in Chebyshev terms. No state is
 * kept between calls.
 */
#include "calc/calibration_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <unsupported/Eigen/LevenbergMarquardt>

#include "calc/numtext.h"

namespace sorvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The reported unit per internal one: degrees for the two angles (solved in radians), 1 else.
double UnitScale(FitParameter p) { return p == FitParameter::kTurn || p == FitParameter::kTilt ? kDegree : 1; }

std::string Number(double v) {
  std::string s;
  AppendShortest(s, v);
  return s;
}

// digits counts significant digits, not decimals: 0.99912345678 with 8 digits gives 0.99912346.
std::string Rounded(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

std::string NameList(std::span<const FitParameter> free) {
  std::string s;
  for (std::size_t i = 0; i < free.size(); ++i) {
    if (i > 0) s += ", ";
    s += NameOf(free[i]);
  }
  return s;
}

// Standard errors and correlations of the least-squares parameters from the Jacobian J (n × k,
// in the parameters' units) and the residual sum of squares: C = s² (JᵀJ)⁻¹, s² = RSS / (n − k).
// The columns are scaled to unit norm first, so parameters of very different units keep their
// digits; a rank-deficient J gives infinite errors and NaN correlations.
void Covariance(const Eigen::MatrixXd& j, double rss, std::vector<double>& errors,
                std::vector<std::vector<double>>& correlation) {
  const Eigen::Index n = j.rows();
  const Eigen::Index k = j.cols();
  // These defaults are what a caller sees after either early return below, so they are set before
  // any test.
  errors.assign(static_cast<std::size_t>(k), kInf);
  correlation.assign(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(k), kNaN));
  const Eigen::VectorXd norms = j.colwise().norm().transpose();
  // Written as a negated comparison so that a NaN norm also returns here; a zero column would
  // otherwise be divided by zero in the scaling.
  if (!(norms.minCoeff() > 0) || !norms.allFinite()) return;
  const Eigen::MatrixXd scaled = j * norms.cwiseInverse().asDiagonal();
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeThinV);
  const Eigen::VectorXd sv = svd.singularValues();
  // The columns have unit norm by now, so this ratio measures how nearly dependent they are, not
  // how their units differ.
  if (!(sv.minCoeff() > 1e-13 * sv.maxCoeff())) return;
  const Eigen::MatrixXd v = svd.matrixV();
  // With scaled = U S Vᵀ, the inverse of scaledᵀ × scaled is V S⁻² Vᵀ. Taking it from the singular
  // values avoids forming the product, which would square the condition number.
  const Eigen::MatrixXd inner = v * sv.cwiseAbs2().cwiseInverse().asDiagonal() * v.transpose();
  // n − k is the degrees of freedom: 5 lines and 2 parameters divide by 3. With none left the
  // errors become NaN, while the correlations, which do not use s2, are still filled.
  const double s2 = n > k ? rss / static_cast<double>(n - k) : kNaN;
  for (Eigen::Index a = 0; a < k; ++a) {
    // Dividing by the column's norm undoes the scaling and brings the error back to the
    // parameter's own unit. The correlations below need no such step, because the norms cancel in
    // the ratio.
    errors[static_cast<std::size_t>(a)] = std::sqrt(s2 * inner(a, a)) / norms(a);
    for (Eigen::Index b = 0; b < k; ++b) {
      correlation[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
          inner(a, b) / std::sqrt(inner(a, a) * inner(b, b));
    }
  }
}

// Visits each unordered pair once, so r must be square with the same order as names. When
// Covariance returned early all its entries are NaN and each pair gets the first warning; a single
// parameter has no pair and gives none.
void WarnCorrelated(std::span<const std::string_view> names, const std::vector<std::vector<double>>& r,
                    std::vector<std::string>& warnings) {
  for (std::size_t a = 0; a < names.size(); ++a) {
    for (std::size_t b = a + 1; b < names.size(); ++b) {
      const double v = r[a][b];
      if (std::isnan(v)) {
        warnings.push_back(std::string(names[a]) + " and " + std::string(names[b]) +
                           " cannot be told apart: the lines do not determine them");
      } else if (std::fabs(v) > 0.999) {
        warnings.push_back(std::string(names[a]) + " and " + std::string(names[b]) + " are correlated (r = " +
                           Rounded(v, 8) + "): the lines cannot tell them apart");
      }
    }
  }
}

// member selects which residual is averaged. One NaN among the lines makes the whole result NaN,
// so a failed leave-one-out prediction shows in the RMS instead of being dropped.
double Rms(const std::vector<LineResidual>& lines, double LineResidual::*member) {
  double sum = 0;
  for (const LineResidual& l : lines) sum += (l.*member) * (l.*member);
  return lines.empty() ? kNaN : std::sqrt(sum / static_cast<double>(lines.size()));
}

// Call it once the lines and their leave-one-out fields are final. laser must be the same optional
// that was given to ShiftResidual, since cm1 is dereferenced unchecked whenever laser is set.
void Summarise(FitFigures& f, std::optional<double> laser) {
  f.rmsNm = Rms(f.lines, &LineResidual::nm);
  f.rmsPx = Rms(f.lines, &LineResidual::px);
  f.looRmsNm = Rms(f.lines, &LineResidual::looNm);
  f.looRmsPx = Rms(f.lines, &LineResidual::looPx);
  if (laser) {
    double sum = 0;
    for (const LineResidual& l : f.lines) sum += *l.cm1 * *l.cm1;
    f.rmsCm1 = std::sqrt(sum / static_cast<double>(f.lines.size()));
  }
}

// The laser only decides whether there is a result; its value does not enter. For given 500 nm and
// fitted 500.01 nm this is 20000 − 19999.6 = 0.4 cm-1, positive like the residual in nm.
std::optional<double> ShiftResidual(std::optional<double> laser, double fitted, double given) {
  if (!laser) return std::nullopt;
  // Raman shift 1e7/λ0 − 1e7/λ: the laser term cancels in the difference.
  return 10000000 / given - 10000000 / fitted;
}

// ---- The model fit ----

struct Transform {
  // Maps between a physical value p and the variable u that the solver moves. Start is the inverse
  // of Value and Slope is dp/du, so a change to one of the three has to be made in the others.
  bool bounded = false;
  double centre = 0;  // bounded: p = centre + half × sin u; unbounded: p = u − centre
  double half = 0;
  double Value(double u) const { return bounded ? centre + half * std::sin(u) : u - centre; }
  // At a bound cos u is 0, so the parameter's Jacobian column vanishes there and the solver feels
  // no pull along it.
  double Slope(double u) const { return bounded ? half * std::cos(u) : 1; }
  // The clamp keeps asin from returning NaN for a start outside the interval. With centre 0 and
  // half 100, a start of 50 gives u = asin(0.5) ≈ 0.524, and Value(u) gives 50 back.
  double Start(double p) const { return bounded ? std::asin(std::clamp((p - centre) / half, -1.0, 1.0)) : p + centre; }
};

// The four physical parameters: Δθ (rad), f (mm), δ (rad), j0 (px).
using Physical = std::array<double, 4>;

// Ties the solver's vector to the model: u(i) drives the parameter free[i], whose enum value is
// also its index in Physical, in transforms and in the result of Gradient. offsets and wavelengths
// run in parallel, one entry per line.
struct Problem {
  PixelModel nominal;
  std::vector<FitParameter> free;
  std::array<Transform, 4> transforms;
  std::vector<double> offsets;  // j of each line used
  std::vector<double> wavelengths;

  Physical PhysicalOf(const Eigen::VectorXd& u) const {
    // Parameters that are not free keep these values; the turn starts from 0 because it is a
    // difference from nominal.
    Physical p{0, nominal.focalLength, nominal.tilt, nominal.shift};
    for (std::size_t i = 0; i < free.size(); ++i) {
      const auto at = static_cast<std::size_t>(free[i]);
      p[at] = transforms[at].Value(u(static_cast<Eigen::Index>(i)));
    }
    return p;
  }
  // The turn is added to both angles alike, so the difference between them stays as in nominal.
  // Fields not set here are copied from nominal.
  PixelModel ModelOf(const Physical& p) const {
    PixelModel m = nominal;
    if (p[0] != 0) {
      m.alpha = nominal.alpha + p[0];
      m.beta = nominal.beta + p[0];
    }
    m.focalLength = p[1];
    m.tilt = p[2];
    m.shift = p[3];
    return m;
  }
};

// dλ/d(Δθ, f, δ, j0) at offset j.
Physical Gradient(const PixelModel& m, double j) {
  // The distance from the shift point along the detector, brought to the unit of the focal length:
  // a pixelSize of 20 and j − shift of 250 give 5 mm.
  const double x = (m.pixelSize * (j - m.shift)) * 0.001;
  // u and v are the components of the detector point across and along the camera axis once the
  // detector is tilted; u / v is the tangent of its angle from that axis.
  const double u = x * std::cos(m.tilt);
  const double v = m.focalLength + x * std::sin(m.tilt);
  const double d = u * u + v * v;
  // The diffraction angle at this pixel. The terms below differentiate (sin α + sin a) / k, in
  // which the turn moves both angles and the other three parameters move only a.
  const double a = std::atan(u / v) + m.beta;
  const double dEta = std::cos(a) / m.k;
  // The order must be that of Physical. The last three are dEta times the derivative of atan(u /
  // v), which is (u′v − uv′) / d. For the focal length u′ = 0 and v′ = 1, leaving −u / d: with x =
  // 5, no tilt and f = 500 that is about −2e-5 rad per mm.
  return {(std::cos(a) + std::cos(m.alpha)) / m.k, dEta * (-u / d),
          dEta * ((-m.focalLength * x * std::sin(m.tilt) - x * x) / d),
          dEta * (-(m.pixelSize * 0.001) * m.focalLength * std::cos(m.tilt) / d)};
}

// The adapter that Eigen's solver calls for residuals and Jacobian. It holds only a reference, so
// the Problem must outlive it, as it does inside Solve.
struct Functor : Eigen::DenseFunctor<double> {
  const Problem& problem;
  Functor(const Problem& p, int inputs, int values) : Eigen::DenseFunctor<double>(inputs, values), problem(p) {}

  int operator()(const InputType& u, ValueType& r) const {
    const PixelModel m = problem.ModelOf(problem.PhysicalOf(u));
    for (std::size_t i = 0; i < problem.offsets.size(); ++i) {
      r(static_cast<Eigen::Index>(i)) = ModelWavelength(m, problem.offsets[i]) - problem.wavelengths[i];
    }
    // A negative return would make the solver stop with UserAsked; 0 lets it go on.
    return 0;
  }
  // Chain rule: the solver needs derivatives by u, so each physical derivative is multiplied by
  // dp/du. The sign follows from residual = fitted − given, as in operator().
  int df(const InputType& u, JacobianType& jac) const {
    const PixelModel m = problem.ModelOf(problem.PhysicalOf(u));
    for (std::size_t i = 0; i < problem.offsets.size(); ++i) {
      const Physical g = Gradient(m, problem.offsets[i]);
      for (std::size_t c = 0; c < problem.free.size(); ++c) {
        const auto at = static_cast<std::size_t>(problem.free[c]);
        jac(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(c)) =
            g[at] * problem.transforms[at].Slope(u(static_cast<Eigen::Index>(c)));
      }
    }
    return 0;
  }
};

// Minimises from u; true when the solver ended by one of its convergence tests.
bool Solve(const Problem& problem, Eigen::VectorXd& u) {
  // The solver requires at least as many lines as variables. The minimum that FitModel asks for,
  // one line more, keeps this true for the leave-one-out refits too.
  Functor f(problem, static_cast<int>(u.size()), static_cast<int>(problem.offsets.size()));
  Eigen::LevenbergMarquardt<Functor> lm(f);
  // These tolerances are close to the precision of double, so a run may end because no further
  // improvement is possible. Those statuses are accepted as converged below.
  lm.setXtol(1e-15);
  lm.setFtol(1e-15);
  // The warning text in FitModel names this number, so the two must change together.
  lm.setMaxfev(200);
  // u is overwritten in place, also when the result is false.
  const Eigen::LevenbergMarquardtSpace::Status status = lm.minimize(u);
  using namespace Eigen::LevenbergMarquardtSpace;
  return status != ImproperInputParameters && status != TooManyFunctionEvaluation && status != UserAsked;
}

}  // namespace

std::optional<FitParameter> FitParameterNamed(std::string_view name) {
  // The comparison is exact, including case; an unknown name gives an empty result.
  for (const FitParameterInfo& p : kFitParameters) {
    if (p.name == name) return p.parameter;
  }
  return std::nullopt;
}

// Indexes the table by enum value, so kFitParameters must stay in the order of the enum.
std::string_view NameOf(FitParameter parameter) { return kFitParameters[static_cast<std::size_t>(parameter)].name; }

// The checks run in a fixed order and the first failure is returned. Lines are numbered from 1 in
// the caller's order.
std::string LineProblem(std::span<const LinePair> lines, std::size_t needed, std::string_view what) {
  // Finiteness comes first because NaN compares unequal to itself and would pass the duplicate
  // tests below.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!std::isfinite(lines[i].pixel)) {
      return "line " + std::to_string(i + 1) + ": the pixel " + Number(lines[i].pixel) + " is not finite";
    }
    if (!std::isfinite(lines[i].wavelength)) {
      return "line " + std::to_string(i + 1) + ": the wavelength " + Number(lines[i].wavelength) + " is not finite";
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t k = i + 1; k < lines.size(); ++k) {
      // Only exact equality counts as a duplicate: pixels 100 and 100.0001 are both accepted.
      if (lines[i].pixel == lines[k].pixel) {
        return "lines " + std::to_string(i + 1) + " and " + std::to_string(k + 1) + " are both at pixel " +
               Number(lines[i].pixel) + ": one pixel has one wavelength";
      }
      if (lines[i].wavelength == lines[k].wavelength) {
        return "lines " + std::to_string(i + 1) + " and " + std::to_string(k + 1) + " both have the wavelength " +
               Number(lines[i].wavelength) + " nm at different pixels";
      }
    }
  }
  if (lines.size() < needed) {
    return std::string(what) + " needs at least " + std::to_string(needed) + " lines (one more than it fits); " +
           std::to_string(lines.size()) + (lines.size() == 1 ? " was" : " were") + " given";
  }
  return {};
}

Fitted<ModelFit> FitModel(const PixelModel& nominal, std::span<const LinePair> lines, std::span<const FitParameter> free,
                          std::optional<double> laser, bool leaveOneOut) {
  Fitted<ModelFit> out;
  std::vector<FitParameter> params(free.begin(), free.end());
  // The sort serves three later steps: adjacent_find sees repeats only when they are neighbours,
  // the result lists its parameters in table order, and a freed turn is always at the front.
  std::sort(params.begin(), params.end());
  if (params.empty()) {
    out.refusal = "no parameter to fit: choose among turn, focal, tilt and shift";
    return out;
  }
  if (std::adjacent_find(params.begin(), params.end()) != params.end()) {
    out.refusal = "each parameter may be freed once: " + NameList(free);
    return out;
  }
  // One line more than parameters leaves a degree of freedom for the error estimate and still
  // enough lines when one is left out.
  if (std::string p = LineProblem(lines, params.size() + 1, "fitting " + NameList(params)); !p.empty()) {
    out.refusal = p;
    return out;
  }
  if (nominal.pixelCount < 2) {
    out.refusal = "the detector has " + std::to_string(nominal.pixelCount) + " pixels: a fit needs at least 2";
    return out;
  }
  // The negated test also refuses NaN. The focal length has to be positive because it sets the
  // width of its own bounds below.
  if (!(nominal.focalLength > 0) || !std::isfinite(nominal.focalLength)) {
    out.refusal = "the focal length " + Number(nominal.focalLength) + " mm is not a positive number";
    return out;
  }

  Problem problem;
  problem.nominal = nominal;
  problem.free = params;
  // The mean of the two angles is the grating's rotation. With it as the centre, u for the turn is
  // the absolute rotation and p is its difference from nominal.
  const double theta0 = (nominal.alpha + nominal.beta) / 2;
  problem.transforms[0] = {false, theta0, 0};
  // The focal length is bounded around its nominal value, but tilt and shift around 0 whatever
  // their nominal values are. For 500 mm the range is 375 to 625; for 2000 pixels the shift may
  // reach ±200.
  problem.transforms[1] = {true, nominal.focalLength, 0.25 * nominal.focalLength};
  problem.transforms[2] = {true, 0, 30 * kDegree};
  problem.transforms[3] = {true, 0, static_cast<double>(nominal.pixelCount) / 10};
  for (const LinePair& l : lines) {
    // Offsets are computed once from the nominal model and stay fixed during the fit; a fitted
    // shift acts through the model, not through them.
    const double j = OffsetOfPixel(nominal, l.pixel);
    if (!std::isfinite(ModelWavelength(nominal, j))) {
      out.refusal = "the nominal setting gives no wavelength at pixel " + Number(l.pixel) +
                    " (check the centre wavelength, order and groove density)";
      return out;
    }
    problem.offsets.push_back(j);
    problem.wavelengths.push_back(l.wavelength);
  }

  const auto k = static_cast<Eigen::Index>(params.size());
  Eigen::VectorXd u(k);
  for (Eigen::Index c = 0; c < k; ++c) {
    const auto at = static_cast<std::size_t>(params[static_cast<std::size_t>(c)]);
    const Physical start{0, nominal.focalLength, nominal.tilt, nominal.shift};
    u(c) = problem.transforms[at].Start(start[at]);
  }
  // u now holds the solution and is used again as the start of the leave-one-out refits.
  const bool converged = Solve(problem, u);
  const Physical p = problem.PhysicalOf(u);
  ModelFit fit;
  fit.model = problem.ModelOf(p);
  fit.free = params;
  // Values that are not finite refuse the fit, whereas a run that merely failed to converge is
  // kept and gets a warning.
  for (double v : p) {
    if (!std::isfinite(v)) {
      out.refusal = "the fit diverged: the lines do not fit this instrument near its nominal setting";
      return out;
    }
  }
  FitFigures& figures = fit.figures;
  if (!converged) figures.warnings.push_back("the fit did not converge in 200 evaluations");

  // Values, errors and correlations in the reported units.
  const Eigen::Index n = static_cast<Eigen::Index>(lines.size());
  Eigen::MatrixXd jac(n, k);
  double rss = 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const double j = problem.offsets[static_cast<std::size_t>(i)];
    const Physical g = Gradient(fit.model, j);
    for (Eigen::Index c = 0; c < k; ++c) {
      const FitParameter which = params[static_cast<std::size_t>(c)];
      // The derivatives are taken by the physical value, without Slope, because the errors are
      // reported for p and not for u. Multiplying by radians per degree turns a derivative per
      // radian into one per degree.
      jac(i, c) = g[static_cast<std::size_t>(which)] * UnitScale(which);
    }
    const double r = ModelWavelength(fit.model, j) - problem.wavelengths[static_cast<std::size_t>(i)];
    rss += r * r;
  }
  Covariance(jac, rss, fit.errors, fit.correlation);
  std::vector<std::string_view> names;
  for (Eigen::Index c = 0; c < k; ++c) {
    const FitParameter which = params[static_cast<std::size_t>(c)];
    const auto at = static_cast<std::size_t>(which);
    const double scale = UnitScale(which);
    fit.values.push_back(p[at] / scale);
    const Transform& t = problem.transforms[at];
    // For a nominal 500 mm the half width is 125, so a focal length within 0.000125 mm of 375 or
    // 625 counts as on its bound. The unbounded turn never does.
    const bool onBound = t.bounded && std::fabs(std::fabs(p[at] - t.centre) - t.half) <= 1e-6 * t.half;
    fit.onBound.push_back(onBound);
    names.push_back(NameOf(which));
    if (onBound) {
      const double bound = (p[at] > t.centre ? t.centre + t.half : t.centre - t.half) / scale;
      figures.warnings.push_back(std::string(NameOf(which)) + " ended on its bound (" + Rounded(bound, 6) + " " +
                                 std::string(kFitParameters[at].unit) + "): the lines pull it further than is physical");
    }
  }
  WarnCorrelated(names, fit.correlation, figures.warnings);
  const PixelModel& m = fit.model;
  fit.centerWavelength = (std::sin(m.alpha) + std::sin(m.beta)) / m.k;
  fit.alphaDeg = m.alpha / kDegree;
  fit.betaDeg = m.beta / kDegree;
  fit.centerError = 0;
  if (params.front() == FitParameter::kTurn) {
    // The centre wavelength changes by (cos α + cos β) / k per radian of turn. errors.front() is
    // the turn's error in degrees, hence the factor kDegree. With the turn fixed the error stays
    // 0.
    fit.centerError = std::fabs((std::cos(m.alpha) + std::cos(m.beta)) / m.k) * fit.errors.front() * kDegree;
  }

  // Per-line figures, then each line left out in turn, refitted from the solution.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    LineResidual r;
    r.pixel = lines[i].pixel;
    r.wavelength = lines[i].wavelength;
    r.fitted = ModelWavelength(m, problem.offsets[i]);
    r.nm = r.fitted - r.wavelength;
    // The inverse direction of the model: where it places the given wavelength, minus where the
    // line was measured.
    r.px = ModelOffset(m, r.wavelength).offset - problem.offsets[i];
    r.cm1 = ShiftResidual(laser, r.fitted, r.wavelength);
    figures.lines.push_back(r);
  }
  // The copy keeps the nominal model, free parameters and transforms, so the refits obey the same
  // bounds; only the line data is replaced in each round.
  Problem others = problem;
  for (std::size_t i = 0; leaveOneOut && i < lines.size(); ++i) {
    others.offsets.clear();
    others.wavelengths.clear();
    for (std::size_t q = 0; q < lines.size(); ++q) {
      if (q == i) continue;
      others.offsets.push_back(problem.offsets[q]);
      others.wavelengths.push_back(problem.wavelengths[q]);
    }
    // Each refit starts from a fresh copy of the full solution, so its start does not depend on
    // the line left out before it.
    Eigen::VectorXd v = u;
    Solve(others, v);
    const PixelModel loo = others.ModelOf(others.PhysicalOf(v));
    figures.lines[i].looNm = ModelWavelength(loo, problem.offsets[i]) - problem.wavelengths[i];
    figures.lines[i].looPx = ModelOffset(loo, problem.wavelengths[i]).offset - problem.offsets[i];
  }
  Summarise(figures, laser);
  // figures and m refer into fit, so the move has to come after their last use.
  out.fit = std::move(fit);
  return out;
}

// ---- The polynomial fit ----

namespace {

// With halfCount 1000, pixel 1 has offset −999 and gives −1999 / 1999 = −1, and pixel 2000 has
// offset 1000 and gives 1. The divisor is at least 1 for a halfCount of 1 or more.
double Normalised(int halfCount, double offset) { return (2 * offset - 1) / (2 * static_cast<double>(halfCount) - 1); }

// T_0(t) … T_degree(t) into row.
template <typename Row>
void Chebyshev(double t, int degree, Row&& row) {
  // Uses T_k = 2t T_{k−1} − T_{k−2}: at t = 0.5 the values run 1, 0.5, −0.5, −1. row(k) must
  // return something assignable.
  double previous = 1;
  double current = t;
  row(0) = 1;
  if (degree >= 1) row(1) = t;
  for (int k = 2; k <= degree; ++k) {
    const double next = 2 * t * current - previous;
    previous = current;
    current = next;
    row(k) = next;
  }
}

std::optional<std::vector<double>> SolvePoly(int halfCount, std::span<const double> offsets,
                                             std::span<const double> wavelengths, int degree,
                                             Eigen::MatrixXd* design = nullptr) {
  const auto n = static_cast<Eigen::Index>(offsets.size());
  Eigen::MatrixXd a(n, degree + 1);
  Eigen::VectorXd b(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    Chebyshev(Normalised(halfCount, offsets[static_cast<std::size_t>(i)]), degree,
              [&](int k) -> double& { return a(i, k); });
    b(i) = wavelengths[static_cast<std::size_t>(i)];
  }
  const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
  // Too few distinct directions in the matrix would leave coefficients undetermined, so nothing is
  // returned and design is left untouched.
  if (qr.rank() < degree + 1) return std::nullopt;
  const Eigen::VectorXd c = qr.solve(b);
  if (design) *design = a;
  return std::vector<double>(c.data(), c.data() + c.size());
}

}  // namespace

double PolyWavelength(const PolyFit& fit, double offset) {
  const double t = Normalised(fit.halfCount, offset);
  // Clenshaw's recurrence.
  double b1 = 0, b2 = 0;
  // Runs from the highest term down. For degree 2, b1 ends as 2t c2 + c1 and b2 as c2, so the
  // return value is c0 + c1 t + c2 (2t² − 1).
  for (int k = fit.degree; k >= 1; --k) {
    const double b0 = 2 * t * b1 - b2 + fit.coefficients[static_cast<std::size_t>(k)];
    b2 = b1;
    b1 = b0;
  }
  return t * b1 - b2 + fit.coefficients[0];
}

double PolyDispersion(const PolyFit& fit, double offset) {
  const double t = Normalised(fit.halfCount, offset);
  // T'_0 = 0, T'_1 = 1, T'_{k+1} = 2 T_k + 2t T'_k − T'_{k−1}.
  double tPrev = 1, tCur = t, dPrev = 0, dCur = 1;
  double sum = fit.degree >= 1 ? fit.coefficients[1] : 0;
  for (int k = 2; k <= fit.degree; ++k) {
    // The derivative step needs T_k before it advances, so it comes ahead of the updates. For k =
    // 2 it gives 2t + 2t = 4t, the derivative of 2t² − 1.
    const double dNext = 2 * tCur + 2 * t * dCur - dPrev;
    const double tNext = 2 * t * tCur - tPrev;
    tPrev = tCur;
    tCur = tNext;
    dPrev = dCur;
    dCur = dNext;
    sum += fit.coefficients[static_cast<std::size_t>(k)] * dNext;
  }
  // The sum is dλ/dt; this factor is dt/dj, 2 / 1999 for a halfCount of 1000.
  return sum * (2 / (2 * static_cast<double>(fit.halfCount) - 1));
}

double PolyOffset(const PolyFit& fit, double wavelength) {
  // The linear coefficient divides the first estimate, so a polynomial without one is given up
  // here.
  if (!std::isfinite(wavelength) || fit.degree < 1 || fit.coefficients[1] == 0) return kNaN;
  const double scale = 2 * static_cast<double>(fit.halfCount) - 1;
  // Exact up to rounding for degree 1; higher degrees are corrected by the loop. t is not confined
  // to −1 … 1, so the offset found may lie beyond the detector.
  double t = (wavelength - fit.coefficients[0]) / fit.coefficients[1];
  for (int i = 0; i < 100; ++i) {
    const double j = (t * scale + 1) / 2;
    const double slope = PolyDispersion(fit, j) * scale / 2;  // dλ/dt
    if (!(slope != 0) || !std::isfinite(slope)) return kNaN;
    const double step = (PolyWavelength(fit, j) - wavelength) / slope;
    t -= step;
    if (!std::isfinite(t)) return kNaN;
    // 1e-13 of the normalised offset is 1e-10 pixel on a 2000-pixel detector; rounding keeps
    // the last steps from shrinking much below it.
    if (std::fabs(step) <= 1e-13 * std::max(1.0, std::fabs(t))) return (t * scale + 1) / 2;
  }
  return kNaN;
}

Fitted<PolyFit> FitPolynomial(int halfCount, std::span<const LinePair> lines, int degree, std::optional<double> laser) {
  Fitted<PolyFit> out;
  if (degree < 1 || degree > 5) {
    out.refusal = "the polynomial's degree must be 1 to 5, not " + std::to_string(degree);
    return out;
  }
  // Degree 3 has 4 coefficients and needs 5 lines; leaving one out then still leaves 4, just
  // enough to determine them.
  if (std::string p = LineProblem(lines, static_cast<std::size_t>(degree) + 2,
                                  "a polynomial of degree " + std::to_string(degree));
      !p.empty()) {
    out.refusal = p;
    return out;
  }
  if (halfCount < 1) {
    out.refusal = "the detector has fewer than 2 pixels: a fit needs at least 2";
    return out;
  }
  std::vector<double> offsets, wavelengths;
  for (const LinePair& l : lines) {
    // The same offset convention that Normalised expects: pixel halfCount is offset 0.
    offsets.push_back(l.pixel - halfCount);
    wavelengths.push_back(l.wavelength);
  }
  Eigen::MatrixXd design;
  const std::optional<std::vector<double>> c = SolvePoly(halfCount, offsets, wavelengths, degree, &design);
  if (!c) {
    out.refusal = "the lines do not determine a polynomial of degree " + std::to_string(degree);
    return out;
  }
  PolyFit fit;
  fit.degree = degree;
  fit.halfCount = halfCount;
  fit.coefficients = *c;
  double rss = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    LineResidual r;
    r.pixel = lines[i].pixel;
    r.wavelength = lines[i].wavelength;
    r.fitted = PolyWavelength(fit, offsets[i]);
    r.nm = r.fitted - r.wavelength;
    r.px = PolyOffset(fit, r.wavelength) - offsets[i];
    r.cm1 = ShiftResidual(laser, r.fitted, r.wavelength);
    rss += r.nm * r.nm;
    fit.figures.lines.push_back(r);
  }
  // The polynomial is linear in its coefficients, so the design matrix is itself the Jacobian, and
  // the errors come out in nm.
  Covariance(design, rss, fit.errors, fit.correlation);
  std::vector<std::string> names;
  for (int k = 0; k <= degree; ++k) names.push_back("c" + std::to_string(k));
  // The views point into names, which must stay alive and unchanged until the call below returns.
  std::vector<std::string_view> views(names.begin(), names.end());
  WarnCorrelated(views, fit.correlation, fit.figures.warnings);

  std::vector<double> os, ws;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    os.clear();
    ws.clear();
    for (std::size_t q = 0; q < lines.size(); ++q) {
      if (q == i) continue;
      os.push_back(offsets[q]);
      ws.push_back(wavelengths[q]);
    }
    // Copied for its degree and halfCount, which the evaluation functions read; only the
    // coefficients are replaced.
    PolyFit loo = fit;
    if (const auto lc = SolvePoly(halfCount, os, ws, degree)) {
      loo.coefficients = *lc;
      fit.figures.lines[i].looNm = PolyWavelength(loo, offsets[i]) - wavelengths[i];
      fit.figures.lines[i].looPx = PolyOffset(loo, wavelengths[i]) - offsets[i];
    } else {
      // NaN marks a line that the others cannot predict, and through Rms it makes both
      // leave-one-out figures NaN.
      fit.figures.lines[i].looNm = fit.figures.lines[i].looPx = kNaN;
    }
  }
  Summarise(fit.figures, laser);
  out.fit = std::move(fit);
  return out;
}

}  // namespace sorvane
