// A reader of the PDF files the printouts write, enough to check what a
// page shows: the images it holds, decoded to their pixels, and the page's
// drawing instructions, uncompressed.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrawn::environment::testing {

struct PdfContents {
  // The image objects, as RGB images (8 bits a component, RGB colour).
  std::vector<QImage> images;
  // The uncompressed streams that are not images: the pages' instructions.
  std::vector<std::string> instructions;
  bool valid = false;
};

inline QByteArray Inflated(const std::string& data, std::size_t expected) {
  QByteArray input(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(expected), input.data());
  input.append(data.data(), static_cast<qsizetype>(data.size()));
  return qUncompress(input);
}

// The number after [key] in [dictionary], or -1.
inline int DictNumber(const std::string& dictionary, const std::string& key) {
  const std::size_t at = dictionary.find(key + " ");
  if (at == std::string::npos) return -1;
  return std::atoi(dictionary.c_str() + at + key.size() + 1);
}

// Where the instructions put the unit square of the first image they draw
// (the "Do" of an image): its corners in the page's points, the origin at
// the bottom left, as [left, bottom, right, top]; the transformations of
// "cm" are followed through "q" and "Q".
struct PdfBox {
  double left = 0, bottom = 0, right = 0, top = 0;
  bool found = false;
};
inline PdfBox FirstImagePlace(const std::string& instructions) {
  struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  };
  // [m] applied first, then [n].
  const auto times = [](const Matrix& m, const Matrix& n) {
    return Matrix{m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
                  m.c * n.b + m.d * n.d, m.e * n.a + m.f * n.c + n.e, m.e * n.b + m.f * n.d + n.f};
  };
  std::vector<Matrix> saved;
  Matrix ctm;
  std::vector<double> operands;
  std::size_t i = 0;
  while (i < instructions.size()) {
    while (i < instructions.size() && std::isspace(static_cast<unsigned char>(instructions[i]))) ++i;
    std::size_t j = i;
    while (j < instructions.size() && !std::isspace(static_cast<unsigned char>(instructions[j]))) ++j;
    const std::string token = instructions.substr(i, j - i);
    i = j;
    if (token.empty()) break;
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    if (end != token.c_str() && *end == '\0') {
      operands.push_back(value);
      continue;
    }
    if (token == "q") {
      saved.push_back(ctm);
    } else if (token == "Q" && !saved.empty()) {
      ctm = saved.back();
      saved.pop_back();
    } else if (token == "cm" && operands.size() >= 6) {
      const double* o = operands.data() + operands.size() - 6;
      ctm = times(Matrix{o[0], o[1], o[2], o[3], o[4], o[5]}, ctm);
    } else if (token == "Do") {
      const double x0 = ctm.e, y0 = ctm.f;
      const double x1 = ctm.a + ctm.c + ctm.e, y1 = ctm.b + ctm.d + ctm.f;
      return PdfBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), true};
    }
    operands.clear();
  }
  return {};
}

inline PdfContents ReadPdf(const std::string& pdf) {
  PdfContents out;
  if (pdf.rfind("%PDF-", 0) != 0 || pdf.find("%%EOF") == std::string::npos) return out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t start = pdf.find("stream\n", pos);
    if (start == std::string::npos) break;
    if (start >= 3 && pdf.compare(start - 3, 3, "end") == 0) {
      pos = start + 7;
      continue;
    }
    const std::size_t end = pdf.find("endstream", start + 7);
    if (end == std::string::npos) return out;
    const std::size_t dictStart = pdf.rfind(" obj", start);
    const std::string dictionary = pdf.substr(dictStart, start - dictStart);
    std::string data = pdf.substr(start + 7, end - start - 7);
    if (!data.empty() && data.back() == '\n') data.pop_back();
    const bool flate = dictionary.find("/FlateDecode") != std::string::npos;
    if (dictionary.find("/Subtype /Image") != std::string::npos) {
      const int w = DictNumber(dictionary, "/Width");
      const int h = DictNumber(dictionary, "/Height");
      const QByteArray pixels = flate ? Inflated(data, std::size_t(w) * h * 3) : QByteArray::fromStdString(data);
      if (w <= 0 || h <= 0 || dictionary.find("/DeviceRGB") == std::string::npos ||
          pixels.size() < qsizetype(w) * h * 3) {
        return out;
      }
      QImage image(w, h, QImage::Format_RGB32);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const auto* p = reinterpret_cast<const unsigned char*>(pixels.constData()) + (std::size_t(y) * w + x) * 3;
          image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
        }
      }
      out.images.push_back(image);
    } else {
      const QByteArray text = flate ? Inflated(data, 1 << 16) : QByteArray::fromStdString(data);
      out.instructions.push_back(text.toStdString());
    }
    pos = end;
  }
  out.valid = true;
  return out;
}

}  // namespace kestrawn::environment::testing
