// turtleshape OUTPUT.cpp: draws the program's default turtle shape and writes it as a shape file in a C++ array.
//
// The turtle is drawn here from a few ellipses (shell, head, four legs and
// a tail) seen from above, once for every 10 degrees of heading, so that
// the phase that follows the heading always shows the turtle pointing where
// it goes. Each phase is a 4-bit bitmap file with a 1-bit mask (1 =
// transparent, and the image black there), as shape files hold them; the
// hot spot is the centre pixel. The tool needs nothing but the standard
// library, so it builds before the program's own libraries.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

constexpr int kSide = 25;
constexpr int kCentre = kSide / 2;
constexpr int kPhases = 36;

// Standard colour numbers used by the drawing.
constexpr int kTransparent = -1;
constexpr int kBlack = 0;
constexpr int kDarkGreen = 2;
constexpr int kGreen = 10;
constexpr int kYellow = 14;

// The colour of a point of the turtle in its own frame: x to the right, y
// towards the tail, the head pointing to negative y.
int TurtleColour(double x, double y) {
  auto inEllipse = [](double x, double y, double cx, double cy, double rx, double ry) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v;
  };
  const double shell = inEllipse(x, y, 0, 0.8, 6.2, 7.6);
  if (shell <= 1.0) {
    if (shell > 0.72) return kDarkGreen;
    // The plates of the shell: a ring and a cross of darker lines.
    const double plates = inEllipse(x, y, 0, 0.8, 3.3, 4.2);
    if (std::abs(plates - 1.0) < 0.22) return kDarkGreen;
    return kGreen;
  }
  const double head = inEllipse(x, y, 0, -8.6, 2.7, 3.0);
  if (head <= 1.0) {
    // Two eyes near the front of the head.
    if (inEllipse(std::abs(x), y, 1.25, -9.6, 0.7, 0.7) <= 1.0) return kBlack;
    return kYellow;
  }
  for (int sx = -1; sx <= 1; sx += 2) {
    for (double ly : {-4.0, 5.4}) {
      if (inEllipse(x, y, sx * 6.1, ly, 2.1, 1.7) <= 1.0) return kYellow;
    }
  }
  if (y > 7.5 && y < 10.5 && std::abs(x) < (10.5 - y) * 0.45) return kYellow;
  return kTransparent;
}

// The phase for a heading (degrees clockwise from north): pixel centres are
// turned back into the turtle's frame.
std::vector<int> DrawPhase(double heading) {
  const double a = heading * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  std::vector<int> pixels(kSide * kSide);
  for (int py = 0; py < kSide; ++py) {
    for (int px = 0; px < kSide; ++px) {
      const double dx = px - kCentre, dy = py - kCentre;
      const double x = dx * c + dy * s;
      const double y = -dx * s + dy * c;
      pixels[py * kSide + px] = TurtleColour(x, y);
    }
  }
  return pixels;
}

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A bitmap file of kSide x kSide at [bits] (1 or 4) from pixel values that
// index [table] (RGB triples).
std::vector<std::uint8_t> BitmapFile(const std::vector<int>& values, int bits,
                                     const std::vector<std::uint32_t>& table) {
  const int rowBytes = ((kSide * bits + 31) / 32) * 4;
  const std::uint32_t offBits = 14 + 40 + 4 * std::uint32_t(table.size());
  const std::uint32_t size = offBits + std::uint32_t(rowBytes * kSide);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, size);
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, kSide);
  Put32(out, kSide);
  Put16(out, 1);
  Put16(out, unsigned(bits));
  Put32(out, 0);
  Put32(out, std::uint32_t(rowBytes * kSide));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, std::uint32_t(table.size()));
  Put32(out, 0);
  for (std::uint32_t rgb : table) {
    out.push_back(std::uint8_t(rgb));        // blue
    out.push_back(std::uint8_t(rgb >> 8));   // green
    out.push_back(std::uint8_t(rgb >> 16));  // red
    out.push_back(0);
  }
  for (int y = kSide - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(std::size_t(rowBytes), 0);
    for (int x = 0; x < kSide; ++x) {
      const int v = values[y * kSide + x];
      if (bits == 4) row[x / 2] |= std::uint8_t((x & 1) ? v : v << 4);
      else if (v) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> ShapeFile() {
  // The 16 standard colours as RGB (red in the high byte here).
  const std::vector<std::uint32_t> standard = {
      0x000000, 0x0000BF, 0x00BF00, 0x00BFBF, 0xBF0000, 0xBF00BF, 0xBFBF00, 0xC0C0C0,
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  const std::vector<std::uint32_t> mono = {0x000000, 0xFFFFFF};
  std::vector<std::uint8_t> out;
  Put16(out, kPhases);
  for (int k = 0; k < kPhases; ++k) {
    const std::vector<int> phase = DrawPhase(k * 360.0 / kPhases);
    std::vector<int> colours(phase.size()), mask(phase.size());
    for (std::size_t i = 0; i < phase.size(); ++i) {
      const bool transparent = phase[i] == kTransparent;
      colours[i] = transparent ? kBlack : phase[i];
      mask[i] = transparent ? 1 : 0;
    }
    const std::vector<std::uint8_t> image = BitmapFile(colours, 4, standard);
    const std::vector<std::uint8_t> maskFile = BitmapFile(mask, 1, mono);
    Put16(out, unsigned(8 + image.size() + maskFile.size()));
    out.push_back(std::uint8_t(kCentre));
    out.push_back(std::uint8_t(kCentre));
    out.push_back(std::uint8_t(kSide));
    out.push_back(std::uint8_t(kSide));
    Put16(out, unsigned(image.size()));
    out.insert(out.end(), image.begin(), image.end());
    out.insert(out.end(), maskFile.begin(), maskFile.end());
  }
  // The title: a length byte and up to 7 characters.
  const char title[] = "turtle";
  out.push_back(std::uint8_t(sizeof title - 1));
  out.insert(out.end(), title, title + sizeof title - 1);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: turtleshape OUTPUT.cpp\n";
    return 2;
  }
  const std::vector<std::uint8_t> bytes = ShapeFile();
  std::ostringstream out;
  out << "// Generated by turtleshape; do not edit.\n"
         "#include <cstddef>\n#include <cstdint>\n\n"
         "namespace kestrawn::resources {\n"
         "extern const std::uint8_t kTurtleShapeData[];\n"
         "extern const std::size_t kTurtleShapeSize;\n"
         "const std::uint8_t kTurtleShapeData[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out << "\n ";
    out << ' ' << unsigned(bytes[i]) << ',';
  }
  out << "\n};\nconst std::size_t kTurtleShapeSize = " << bytes.size() << ";\n}\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  return file ? 0 : 1;
}
