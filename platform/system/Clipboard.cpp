// The clipboard over QGuiApplication's.
#include "platform/system/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <map>

#include "resources/Cp1252.h"

namespace kestrawn::platform {

namespace {

// A registered format's number is this base plus its index in Names(): the first name gets 0xC000,
// the second 0xC001.
constexpr ClipboardFormat kFirstRegistered = 0xC000;
const QString kPrefix = QStringLiteral("application/x-kestrawn-");
// Outside the registered formats' prefix, so that no registered name can
// take it.
const QString kPaletteType = QStringLiteral("application/vnd.kestrawn.palette");

// Entries may only be appended. Removing or reordering one would change the meaning of numbers
// already handed out.
std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

// The cast yields null both without an application object and with a plain QCoreApplication. Every
// access to the clipboard goes through this check, because QGuiApplication::clipboard needs a GUI
// application.
QClipboard* Board() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  return QGuiApplication::clipboard();
}

bool IsImageType(const QString& mime) {
  return mime.startsWith(QStringLiteral("image/")) || mime == QStringLiteral("application/x-qt-image");
}

// The MIME type of a format number.
std::optional<QString> MimeOf(ClipboardFormat format) {
  // The standard formats have no registered name, so they get no MIME type here.
  auto name = GetClipboardFormatName(format);
  if (!name) return std::nullopt;
  QString n = QString::fromStdString(resources::Cp1252ToUtf8(*name));
  // Foreign types were registered under their MIME type itself.
  return n.contains('/') ? n : kPrefix + n;
}

// Takes ownership of data: the clipboard owns it after setMimeData, and without a clipboard it is
// deleted here. Callers must not touch it afterwards.
bool Publish(QMimeData* data) {
  QClipboard* board = Board();
  if (board == nullptr) {
    delete data;
    return false;
  }
  board->setMimeData(data);
  return true;
}

}  // namespace

ClipboardFormat RegisterClipboardFormat(std::string_view name) {
  auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return kFirstRegistered + static_cast<ClipboardFormat>(i);
  }
  names.emplace_back(name);
  return kFirstRegistered + static_cast<ClipboardFormat>(names.size() - 1);
}

std::optional<std::string> GetClipboardFormatName(ClipboardFormat format) {
  // The first test also keeps the unsigned subtraction from wrapping round for small numbers.
  if (format < kFirstRegistered || format - kFirstRegistered >= Names().size()) return std::nullopt;
  return Names()[format - kFirstRegistered];
}

// CR LF and a lone CR both become one LF, and a lone LF stays: "a\r\nb\rc" gives "a\nb\nc".
std::string ClipboardTextToUtf8(std::string_view cp1252) {
  std::string lf;
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    if (cp1252[i] == '\r') {
      if (i + 1 < cp1252.size() && cp1252[i + 1] == '\n') ++i;
      lf += '\n';
    } else {
      lf += cp1252[i];
    }
  }
  return resources::Cp1252ToUtf8(lf);
}

// CR, LF and CR LF each become one CR LF, so text that already has CR LF ends is not doubled.
std::string ClipboardTextFromUtf8(std::string_view utf8) {
  std::string text = resources::Utf8ToCp1252(utf8);
  std::string crlf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      crlf += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      crlf += "\r\n";
    } else {
      crlf += text[i];
    }
  }
  return crlf;
}

bool ClipboardAvailable() { return Board() != nullptr; }

// Listing has a side effect: a name or foreign MIME type not met before is registered, so that it
// has a number to report. IsClipboardFormatAvailable does the same through this call.
std::vector<ClipboardFormat> EnumClipboardFormats() {
  std::vector<ClipboardFormat> formats;
  QClipboard* board = Board();
  if (board == nullptr) return formats;
  // The clipboard keeps ownership of this object, so it is read here and never deleted.
  const QMimeData* data = board->mimeData();
  if (data == nullptr) return formats;
  // Several MIME types can map to one format: "text/plain" and "text/plain;charset=utf-8" are
  // listed as a single CF_TEXT, at the place of the first.
  auto add = [&](ClipboardFormat f) {
    if (std::find(formats.begin(), formats.end(), f) == formats.end()) formats.push_back(f);
  };
  for (const QString& mime : data->formats()) {
    if (mime == QStringLiteral("text/plain") || mime.startsWith(QStringLiteral("text/plain;"))) {
      add(CF_TEXT);
    } else if (IsImageType(mime)) {
      add(CF_BITMAP);
    } else if (mime == kPaletteType) {
      add(CF_PALETTE);
    } else if (mime.startsWith(kPrefix)) {
      // The reverse of MimeOf: with the prefix cut off, the number found is the one this process
      // already uses for that name.
      add(RegisterClipboardFormat(resources::Utf8ToCp1252(mime.mid(kPrefix.size()).toStdString())));
    } else {
      // A foreign type is registered under its full MIME type; the '/' in it later tells MimeOf
      // not to add the prefix.
      add(RegisterClipboardFormat(resources::Utf8ToCp1252(mime.toStdString())));
    }
  }
  // Catches an image that Qt can supply although no listed type was recognised as one; add drops
  // the repeat otherwise.
  if (data->hasImage()) add(CF_BITMAP);
  return formats;
}

bool IsClipboardFormatAvailable(ClipboardFormat format) {
  auto formats = EnumClipboardFormats();
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

bool SetClipboardText(std::string_view cp1252) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(ClipboardTextToUtf8(cp1252)));
  return Publish(data);
}

std::optional<std::string> GetClipboardText() {
  QClipboard* board = Board();
  if (board == nullptr) return std::nullopt;
  const QMimeData* data = board->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return ClipboardTextFromUtf8(data->text().toStdString());
}

bool SetClipboardBitmap(const raster::ColorBitmap& bitmap, const std::vector<raster::ColorRef>* palette) {
  auto* data = new QMimeData;
  data->setImageData(bitmap.ToQImage());
  // The palette goes into the same QMimeData as the picture, because a second Publish would
  // replace the first.
  if (palette != nullptr) {
    QByteArray colours;
    for (raster::ColorRef c : *palette) {
      colours.append(static_cast<char>(raster::RedOf(c)));
      colours.append(static_cast<char>(raster::GreenOf(c)));
      colours.append(static_cast<char>(raster::BlueOf(c)));
      // The fourth byte is padding that keeps each colour at four bytes; GetClipboardPalette steps
      // by four and skips it.
      colours.append('\0');
    }
    data->setData(kPaletteType, colours);
  }
  return Publish(data);
}

std::optional<raster::ColorBitmap> GetClipboardBitmap() {
  QClipboard* board = Board();
  if (board == nullptr) return std::nullopt;
  const QMimeData* data = board->mimeData();
  if (data == nullptr || !data->hasImage()) return std::nullopt;
  QImage image = qvariant_cast<QImage>(data->imageData());
  // The cast gives a null image when the data cannot be turned into a QImage.
  if (image.isNull()) return std::nullopt;
  return raster::ColorBitmap::FromQImage(image);
}

std::optional<std::vector<raster::ColorRef>> GetClipboardPalette() {
  QClipboard* board = Board();
  if (board == nullptr) return std::nullopt;
  const QMimeData* data = board->mimeData();
  if (data == nullptr || !data->hasFormat(kPaletteType)) return std::nullopt;
  const QByteArray bytes = data->data(kPaletteType);
  std::vector<raster::ColorRef> colours;
  // An incomplete group at the end is ignored: 10 bytes give two colours. Data of that type with
  // no bytes gives an empty list, not nullopt.
  for (qsizetype i = 0; i + 3 < bytes.size(); i += 4) {
    colours.push_back(raster::Rgb(static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(bytes[i + 1]),
                                  static_cast<std::uint8_t>(bytes[i + 2])));
  }
  return colours;
}

bool SetClipboardData(ClipboardFormat format, const std::vector<std::uint8_t>& bytes) {
  // Text has to take this path to get its line ends and encoding converted; other formats travel
  // as raw bytes.
  if (format == CF_TEXT) return SetClipboardText(std::string(bytes.begin(), bytes.end()));
  auto mime = MimeOf(format);
  // CF_BITMAP and CF_PALETTE end here with false and leave the clipboard untouched; they go
  // through SetClipboardBitmap.
  if (!mime) return false;
  auto* data = new QMimeData;
  // This QByteArray constructor copies the bytes, so the caller's vector need not outlive the
  // call.
  data->setData(*mime, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  return Publish(data);
}

std::optional<std::vector<std::uint8_t>> GetClipboardData(ClipboardFormat format) {
  if (format == CF_TEXT) {
    auto text = GetClipboardText();
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
  }
  QClipboard* board = Board();
  // As in SetClipboardData, CF_BITMAP and CF_PALETTE have no type here and give nullopt; they have
  // getters of their own.
  auto mime = MimeOf(format);
  if (board == nullptr || !mime) return std::nullopt;
  const QMimeData* data = board->mimeData();
  if (data == nullptr || !data->hasFormat(*mime)) return std::nullopt;
  QByteArray bytes = data->data(*mime);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool EmptyClipboard() {
  QClipboard* board = Board();
  if (board == nullptr) return false;
  board->clear();
  return true;
}

}  // namespace kestrawn::platform
