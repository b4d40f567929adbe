#include "calc/lamps.h"

#include <array>

namespace sorvane {
namespace {

// Source: the NIST Atomic Spectra Database (ASD, version 5, https://physics.nist.gov/asd), lines
// of the neutral atoms (the neon list also carries a few of Ne II), air wavelengths as the database
// gives them from 200 to 2000 nm, taken on 2026-12-25 from published compilations of its output:
//   neon     one compilation with the database's intensities; the lines a second one also lists
//            (most of those from 585 to 850 nm) agree with it to 0.00005 nm
//   argon    two compilations that agree to 0.00005 nm; the intensities of 750 to 802 nm checked
//            against a third, the others as the database's table has them
//   mercury  the pencil-lamp wavelengths of Sansonetti, Salit and Reader, Appl. Opt. 35, 74
//            (1996), which the database adopts (older tables give 546.0735, 576.9598 and 579.0663
//            nm, up to 0.0015 nm less), and 253.652 nm to the 0.001 nm every source agrees on
//   krypton, xenon  one compilation each, which the well-known values confirm to 0.0015 nm
// Precision: each figure carries the digits its source gives, no more; the last digit is 0.00001
// nm for most neon lines (721.32 and 980.886: 0.01 and 0.001 nm) and for xenon, 0.0001 nm for
// argon, krypton and mercury (253.652: 0.001 nm). Where two sources disagreed beyond that, the
// line was left out.
// Intensity: the database's relative intensity, on its own scale for each element (comparable
// within one element only), for neon and argon. Mercury, krypton and xenon carry 0: their
// intensities were not taken, and identification then ranks their lines by position alone.

// Ne: intensity 50 or more, 500 nm and above (the neon glow lamp's lines).
constexpr std::array<LampLine, 89> kNeon{{
    {533.07775, 60},  {534.10938, 100}, {534.32834, 60},  {540.05618, 200}, {556.27662, 50},  {565.66588, 50},
    {571.92248, 50},  {574.82985, 50},  {576.44188, 70},  {580.44496, 50},  {582.01558, 50},  {585.24879, 200},
    {587.28275, 50},  {588.18952, 100}, {594.48342, 50},  {596.5471, 50},   {597.46273, 50},  {597.5534, 60},
    {602.99969, 100}, {607.43377, 100}, {614.30626, 100}, {616.35939, 100}, {621.72812, 100}, {626.6495, 100},
    {633.44278, 100}, {638.29917, 100}, {640.2248, 200},  {650.65281, 150}, {659.89529, 100}, {667.82762, 50},
    {692.94673, 1000}, {702.40504, 300}, {703.24131, 800}, {705.91074, 100}, {717.39381, 800}, {721.32, 150},
    {723.5188, 150},  {724.51666, 800}, {734.3945, 150},  {748.88712, 300}, {749.2102, 100},  {752.2818, 150},
    {753.57741, 300}, {754.40443, 130}, {774.0738, 120},  {792.6201, 120},  {794.31814, 80},  {808.2458, 60},
    {808.4345, 100},  {813.64054, 170}, {826.4807, 100},  {826.60772, 70},  {830.03258, 300}, {831.4995, 100},
    {836.57466, 50},  {837.2106, 100},  {837.7608, 800},  {841.84274, 250}, {849.53598, 700}, {859.12584, 400},
    {863.4647, 350},  {864.70411, 60},  {865.43831, 600}, {865.5522, 80},   {866.8256, 100},  {867.94925, 130},
    {868.19211, 150}, {877.16563, 100}, {878.06226, 600}, {878.37533, 400}, {885.38668, 300}, {886.57552, 150},
    {891.95006, 60},  {907.9462, 100},  {914.86716, 120}, {920.17591, 90},  {922.00601, 60},  {928.7563, 200},
    {930.08527, 80},  {932.65068, 70},  {942.53788, 50},  {948.66818, 50},  {953.41629, 60},  {957.7013, 120},
    {966.54197, 180}, {980.886, 100},   {1056.24075, 80}, {1079.80429, 60}, {1084.44772, 90},
}};

// Ar I, intensity 1000 or more.
constexpr std::array<LampLine, 23> kArgon{{
    {696.5431, 10000}, {706.7218, 10000}, {714.7042, 1000},  {727.2936, 2000},  {738.398, 10000},
    {750.3869, 20000}, {751.4652, 15000}, {763.5106, 25000}, {772.3761, 15000}, {772.4207, 10000},
    {794.8176, 20000}, {800.6157, 20000}, {801.4786, 25000}, {810.3693, 20000}, {811.5311, 35000},
    {826.4522, 10000}, {840.821, 15000},  {842.4648, 20000}, {852.1442, 15000}, {866.7944, 4500},
    {912.2967, 35000}, {922.4499, 15000}, {965.7786, 25000},
}};

// Hg I; the mercury-argon lamp adds its fill gas's lines, the argon ones above.
constexpr std::array<LampLine, 8> kMercury{{
    {253.652, 0}, {404.6565, 0}, {407.7837, 0}, {434.7506, 0}, {435.8335, 0}, {546.075, 0}, {576.961, 0}, {579.067, 0},
}};

// Two lamps' lines as one table in wavelength order.
template <std::size_t A, std::size_t B>
constexpr std::array<LampLine, A + B> Merged(const std::array<LampLine, A>& a, const std::array<LampLine, B>& b) {
  std::array<LampLine, A + B> out{};
  std::size_t i = 0, k = 0;
  for (LampLine& l : out) l = (k == B || (i < A && a[i].wavelength < b[k].wavelength)) ? a[i++] : b[k++];
  return out;
}

constexpr auto kMercuryArgon = Merged(kMercury, kArgon);

// Kr I.
constexpr std::array<LampLine, 17> kKrypton{{
    {556.2225, 0}, {557.0289, 0}, {587.0916, 0}, {758.7414, 0}, {760.1546, 0}, {768.5246, 0},
    {769.454, 0},  {785.4823, 0}, {805.9505, 0}, {810.4366, 0}, {811.2901, 0}, {819.0057, 0},
    {826.3243, 0}, {828.1052, 0}, {829.811, 0},  {850.8873, 0}, {877.6751, 0},
}};

// Xe I.
constexpr std::array<LampLine, 14> kXenon{{
    {711.9614, 0},  {764.20124, 0}, {823.16305, 0}, {828.01113, 0}, {834.68112, 0}, {840.91843, 0}, {881.94029, 0},
    {895.22468, 0}, {904.54415, 0}, {916.26396, 0}, {951.33743, 0}, {968.53175, 0}, {971.81586, 0}, {979.96964, 0},
}};

constexpr std::array<Lamp, 5> kLamps{{
    {"neon", kNeon},
    {"argon", kArgon},
    {"mercury-argon", kMercuryArgon},
    {"krypton", kKrypton},
    {"xenon", kXenon},
}};

constexpr bool InOrder(std::span<const LampLine> lines) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!(lines[i - 1].wavelength < lines[i].wavelength)) return false;
  }
  return true;
}
static_assert(InOrder(kNeon) && InOrder(kArgon) && InOrder(kMercuryArgon) && InOrder(kKrypton) && InOrder(kXenon));

}  // namespace

std::span<const Lamp> Lamps() { return kLamps; }

std::optional<Lamp> LampNamed(std::string_view name) {
  for (const Lamp& l : kLamps) {
    if (l.name == name) return l;
  }
  return std::nullopt;
}

std::string_view LampNameList() { return "neon, argon, mercury-argon, krypton or xenon"; }

}  // namespace sorvane
