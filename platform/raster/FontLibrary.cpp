// Font matching over the bundled faces and the machine's, and the stock fonts.
#include "platform/raster/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QStringList>

#include "platform/raster/Cp1252Text.h"
#include "platform/raster/detail/FontImpl.h"
#include "resources/Cp1252.h"

namespace kestrawn::raster {

namespace {

// Horizontal shift per pixel of height for italics made by slanting an upright face:
// Font::TextOutline maps x to x - 0.2 * y with y growing downward, so a point 10 pixels above the
// baseline moves 2 pixels right.
constexpr double kSyntheticSlant = 0.2;
constexpr int kDefaultEmHeight = 16;
// CreateFont and HasFamily both cut a face name to this many characters before comparing, so the
// two agree on names that are longer.
constexpr std::size_t kFaceNameLimit = 31;

struct BundledFile {
  const char* family;
  bool bold;
  const char* resource;
  std::uint8_t pitchAndFamily;
};

constexpr BundledFile kBundledFiles[] = {
    {"DejaVu Sans", false, ":/kestrawn/fonts/DejaVuSans.ttf", kVariablePitch | kFamilySwiss},
    {"DejaVu Sans", true, ":/kestrawn/fonts/DejaVuSans-Bold.ttf", kVariablePitch | kFamilySwiss},
    {"DejaVu Sans Mono", false, ":/kestrawn/fonts/DejaVuSansMono.ttf", kFixedPitch | kFamilyModern},
    {"DejaVu Sans Mono", true, ":/kestrawn/fonts/DejaVuSansMono-Bold.ttf",
     kFixedPitch | kFamilyModern},
    {"DejaVu Serif", false, ":/kestrawn/fonts/DejaVuSerif.ttf", kVariablePitch | kFamilyRoman},
    {"DejaVu Serif", true, ":/kestrawn/fonts/DejaVuSerif-Bold.ttf", kVariablePitch | kFamilyRoman},
};

// The two names of the stock fonts, and the bundled families they draw with.
constexpr const char* kSystemFace = "System";
constexpr const char* kFixedFace = "Fixedsys";
constexpr const char* kSansFamily = "DejaVu Sans";
constexpr const char* kMonoFamily = "DejaVu Sans Mono";
constexpr const char* kSerifFamily = "DejaVu Serif";

// The sizes are compared first because std::equal takes its length from [a] alone and would read
// past a shorter [b].
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast is needed because std::tolower is undefined for negative values, which
           // Windows-1252 letters above 0x7F become where char is signed.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The cast gives null both when no application exists and when it is a plain QCoreApplication,
// which cannot serve fonts.
bool HaveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// Ascent, descent and line gap of a face per pixel of character height.
struct UnitMetrics {
  double ascent = 0;
  double descent = 0;
  double leading = 0;
};

// Sets the size to the units of the em, so that the measures come out in design units, and divides
// them back to a share of one pixel. [raw] is taken by value, which leaves the caller's font at
// its own size.
UnitMetrics UnitMetricsOf(QRawFont raw) {
  const double units = raw.unitsPerEm();
  raw.setPixelSize(units);
  return {raw.ascent() / units, raw.descent() / units, raw.leading() / units};
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

struct FontLibrary::Faces {
  struct Bundled {
    BundledFile file;
    QByteArray data;
  };
  std::vector<Bundled> bundled;
  // Filled by Stock, which is const, hence mutable.
  mutable std::map<StockFont, Font> stock;
  // The machine's families, read once: enumerating them costs time, and the
  // program adds none while it runs.
  mutable std::optional<QStringList> machineFamilies;

  const QStringList& MachineFamilies() const {
    // Callers check HaveGuiApplication first, since the font database needs the application
    // object.
    if (!machineFamilies) machineFamilies = QFontDatabase::families();
    return *machineFamilies;
  }

  // The machine's family of that name, as Qt spells it, when there is one.
  std::optional<QString> MachineFamily(std::string_view face) const {
    if (!HaveGuiApplication()) return std::nullopt;
    const QString wanted = ToQString(face);
    for (const QString& family : MachineFamilies())
      if (family.compare(wanted, Qt::CaseInsensitive) == 0) return family;
    return std::nullopt;
  }
};

namespace {

// The bytes of a compiled-in font; stored uncompressed, they are used in
// place without a copy.
QByteArray ResourceBytes(const char* path) {
  QResource resource(QString::fromLatin1(path));
  // An empty result tells the constructor to leave this face out.
  if (!resource.isValid()) return {};
  if (resource.compressionAlgorithm() == QResource::NoCompression)
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
  return resource.uncompressedData();
}

}  // namespace

FontLibrary::FontLibrary() : faces_(std::make_unique<Faces>()) {
  for (const BundledFile& file : kBundledFiles) {
    QByteArray data = ResourceBytes(file.resource);
    // A face whose resource is absent is skipped, so the later code searches only faces that have
    // data.
    if (!data.isEmpty()) faces_->bundled.push_back({file, std::move(data)});
  }
}

FontLibrary::~FontLibrary() = default;

// The heights are positive, so CreateFont takes them as whole cell heights, ascent plus descent.
// The face names lead it back to the bundled families.
LogFont FontLibrary::StockLogFont(StockFont kind) {
  LogFont log;
  if (kind == StockFont::System) {
    log.height = 16;
    log.weight = kWeightBold;
    log.pitchAndFamily = kVariablePitch | kFamilySwiss;
    log.faceName = kSystemFace;
  } else {
    log.height = 15;
    log.weight = kWeightNormal;
    log.pitchAndFamily = kFixedPitch | kFamilyModern;
    log.faceName = kFixedFace;
  }
  return log;
}

Font FontLibrary::Stock(StockFont kind) const {
  auto it = faces_->stock.find(kind);
  if (it != faces_->stock.end()) return it->second;
  auto font = CreateFont(StockLogFont(kind));
  // A failure is not stored, so a call made before the QGuiApplication exists does not keep later
  // calls from getting the real font.
  if (!font) return Font();
  faces_->stock.emplace(kind, *font);
  return *font;
}

std::optional<Font> FontLibrary::CreateFont(const LogFont& request) const {
  if (!HaveGuiApplication()) return std::nullopt;
  const std::string face = request.faceName.substr(0, kFaceNameLimit);
  // Weight 0 means the request leaves it open. Only two weights are drawn: from kWeightSemiBold up
  // the bold face is asked for, below it the normal one.
  const int weight = request.weight == 0 ? kWeightNormal : request.weight;
  const bool bold = weight >= kWeightSemiBold;

  // Which family answers: a stock name, a bundled family, the machine's
  // family, or the bundled family of the requested pitch and family.
  std::string family;
  std::string reportedFace;
  std::optional<QString> machine;
  if (SameName(face, kSystemFace)) {
    family = kSansFamily;
    reportedFace = kSystemFace;
  } else if (SameName(face, kFixedFace)) {
    family = kMonoFamily;
    reportedFace = kFixedFace;
  } else {
    for (const auto& b : faces_->bundled)
      if (SameName(face, b.file.family)) family = b.file.family;
    // The machine is asked only when no bundled family has the name, so an installed copy of a
    // bundled face never replaces it.
    if (family.empty() && !face.empty()) machine = faces_->MachineFamily(face);
    if (family.empty() && !machine) {
      // The low two bits hold the pitch and the high four the family. A fixed pitch wins over the
      // family: fixed pitch with Roman still gives the mono face.
      const std::uint8_t pitch = request.pitchAndFamily & 0x03;
      const std::uint8_t kind = request.pitchAndFamily & 0xF0;
      family = (pitch == kFixedPitch || kind == kFamilyModern) ? kMonoFamily
               : kind == kFamilyRoman                          ? kSerifFamily
                                                               : kSansFamily;
    }
    reportedFace = machine ? FromQString(*machine) : family;
  }

  QRawFont raw;
  std::uint8_t pitchAndFamily = 0;
  if (machine) {
    QFont qfont(*machine);
    // Size and weight go through QFont so that Qt picks the matching face; the size is provisional
    // and is replaced once the em is known.
    qfont.setWeight(bold ? QFont::Bold : QFont::Normal);
    qfont.setItalic(request.italic);
    qfont.setPixelSize(kDefaultEmHeight);
    raw = QRawFont::fromFont(qfont);
    pitchAndFamily = QFontDatabase::isFixedPitch(*machine) ? kFixedPitch : kVariablePitch;
  } else {
    const Faces::Bundled* chosen = nullptr;
    // The first face of the family is taken and then replaced by one of the wanted weight. If only
    // the other weight was loaded, that one answers instead of nothing.
    for (const auto& b : faces_->bundled)
      if (b.file.family == family && (chosen == nullptr || b.file.bold == bold)) chosen = &b;
    if (chosen == nullptr) return std::nullopt;
    raw = QRawFont(chosen->data, kDefaultEmHeight, QFont::PreferNoHinting);
    pitchAndFamily = chosen->file.pitchAndFamily;
  }
  if (!raw.isValid()) return std::nullopt;

  // Character height and cell measures from the request, in whole pixels.
  const UnitMetrics unit = UnitMetricsOf(raw);
  const double cellPerEm = unit.ascent + unit.descent;
  auto impl = std::make_shared<Font::Impl>();
  TextMetrics& m = impl->metrics;
  double em;
  // A positive height is the cell height. With ascent 0.9 and descent 0.3 an em, height 16 gives
  // em 16 / 1.2 = 13.33, ascent 12 and descent 4. The descent is the remainder, so that the two
  // always add up to the request.
  if (request.height > 0 && cellPerEm > 0) {
    em = request.height / cellPerEm;
    m.height = request.height;
    m.ascent = RoundToInt(request.height * unit.ascent / cellPerEm);
    m.descent = m.height - m.ascent;
  } else {
    // A negative height is the em itself: with the same face, -12 gives em 12, ascent 11, descent
    // 4 and height 15. Height 0 takes the default em.
    em = request.height < 0 ? -static_cast<double>(request.height) : kDefaultEmHeight;
    m.ascent = RoundToInt(em * unit.ascent);
    m.descent = RoundToInt(em * unit.descent);
    m.height = m.ascent + m.descent;
  }
  // Must come before the average width and the advances below are read, as they depend on the
  // size.
  raw.setPixelSize(em);
  m.internalLeading = std::max(0, m.height - RoundToInt(em));
  m.externalLeading = std::max(0, RoundToInt(em * unit.leading));
  m.aveCharWidth = RoundToInt(raw.averageCharWidth());
  // Weights between semi-bold and bold are reported as bold, the face asked for; heavier requests
  // keep their own number.
  m.weight = bold && weight < kWeightBold ? kWeightBold : weight;
  m.italic = request.italic;
  m.underlined = request.underline;
  m.struckOut = request.strikeOut;
  m.charSet = request.charSet;
  // The platform's fixed-pitch flag has the reverse sense of its name: it is set for variable
  // pitch and clear for fixed pitch.
  m.pitchAndFamily = static_cast<std::uint8_t>(
      (pitchAndFamily & 0xF0) | kTmpfVector | kTmpfTrueType |
      ((pitchAndFamily & 0x03) == kFixedPitch ? 0 : kTmpfFixedPitch));

  // Fills the tables for all 256 codes, so that measuring text is a plain lookup. A code without a
  // glyph gets index 0, and that glyph's advance.
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t cp = resources::Cp1252ToUnicode(static_cast<std::uint8_t>(ch));
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(char16_t(cp))));
    impl->glyphs[ch] = glyphs.isEmpty() ? 0 : glyphs.front();
    const QList<QPointF> advances =
        raw.advancesForGlyphIndexes(QList<quint32>{impl->glyphs[ch]}, QRawFont::UseDesignMetrics);
    // Design advances are rounded to whole pixels and negative ones become 0, so 7.6 gives 8.
    // Control codes below 0x20 do not count towards the widest character.
    impl->advances[ch] = advances.isEmpty() ? 0 : std::max(0, RoundToInt(advances.front().x()));
    if (ch >= 0x20) m.maxCharWidth = std::max(m.maxCharWidth, impl->advances[ch]);
  }

  impl->log = request;
  impl->face = reportedFace;
  // A face that is already italic is not slanted again.
  impl->slant = request.italic && raw.style() == QFont::StyleNormal ? kSyntheticSlant : 0;
  impl->raw = raw;
  // Tells Font::TextOutline to fit the outlines to the pixel grid, for bundled faces only.
  impl->gridFitted = !machine;
  return Font(std::move(impl));
}

std::vector<FontFamily> FontLibrary::EnumFontFamilies() const {
  std::vector<FontFamily> out;
  // The first entry of a name stays. The bold file of a family therefore adds no second entry, and
  // a bundled face keeps its flag when the machine has one of the same name.
  auto add = [&](FontFamily f) {
    for (const FontFamily& e : out)
      if (SameName(e.name, f.name)) return;
    out.push_back(std::move(f));
  };
  add({kSystemFace, kVariablePitch | kFamilySwiss, true});
  add({kFixedFace, kFixedPitch | kFamilyModern, true});
  for (const auto& b : faces_->bundled) add({b.file.family, b.file.pitchAndFamily, true});
  if (HaveGuiApplication()) {
    for (const QString& family : faces_->MachineFamilies()) {
      const std::string name = FromQString(family, '\0');
      if (name.find('\0') != std::string::npos) continue;  // not writable in Windows-1252
      add({name, static_cast<std::uint8_t>(QFontDatabase::isFixedPitch(family) ? kFixedPitch
                                                                              : kVariablePitch),
           false});
    }
  }
  // No two names are equal under this comparison, so the order does not depend on the order of
  // insertion.
  std::sort(out.begin(), out.end(), [](const FontFamily& a, const FontFamily& b) {
    return std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) <
                 std::tolower(static_cast<unsigned char>(y));
        });
  });
  return out;
}

// Follows the name lookup of CreateFont, but an unknown or empty name answers false here, where
// CreateFont falls back to a bundled family.
bool FontLibrary::HasFamily(std::string_view face) const {
  const std::string_view name = face.substr(0, std::min(face.size(), kFaceNameLimit));
  if (SameName(name, kSystemFace) || SameName(name, kFixedFace)) return true;
  for (const auto& b : faces_->bundled)
    if (SameName(name, b.file.family)) return true;
  return !name.empty() && faces_->MachineFamily(name).has_value();
}

}  // namespace kestrawn::raster
