// The demonstration-project browser: finding the projects, the owner-drawn
// grid of icons and descriptions, and the choice.
#include "environment/dialogs/DemoBrowser.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/Interp.h"
#include "core/files/FileNames.h"
#include "core/project/Project.h"
#include "graphics/World.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/bmp/ByteStream.h"
#include "graphics/images/Masks.h"
#include "environment/ProgramBitmaps.h"
#include "environment/dialogs/DialogTemplates.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/raster/Cursor.h"
#include "platform/raster/DeviceContext.h"
#include "resources/Cp1252.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Turns a directory of project files into entries and lets the user pick one in a modal grid. The
// finder filters the file names and asks a reader for the icon and description of those that
// remain; the dialog then owns the entries. The list box sorts its items by text, so each item
// carries the index of its entry, and both drawing and closing go through that index. The choice
// is written to a variable of the calling function and counts only when the dialog ends with OK.
constexpr int kProjectList = 100;
constexpr int kColumnWidth = 64;
constexpr int kIconLeft = 16;
constexpr int kIconTop = 8;
// Height kept for the icon above the text line: with a font 13 high and no external leading, an
// item is 13 + 48 = 61 high.
constexpr int kIconBand = 48;

bool EndsWithLgp(const std::string& name) {
  // At least one character must stand before the extension: ".lgp" has four characters and is
  // refused, "a.lgp" has five and goes on.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  // Just A to Z are folded, so the result does not depend on the locale.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return ext == ".lgp";
}

// The icon as it shows over [background]: where the mask is set, the
// background XOR-ed with the image, elsewhere the image.
raster::ColorBitmap OverBackground(const raster::IconImage& icon, raster::ColorRef background) {
  raster::ColorBitmap out = *raster::ColorBitmap::Create(icon.Width(), icon.Height(), background);
  for (int y = 0; y < icon.Height(); ++y) {
    for (int x = 0; x < icon.Width(); ++x) {
      const raster::ColorRef image = icon.xorPlane.Pixel(x, y);
      // A pixel outside the mask counts as unmasked. Over white (0xFFFFFF) a masked black pixel
      // gives 0xFFFFFF, the background showing through, and a masked white one gives 0, the
      // background inverted.
      const bool masked = icon.andPlane.Contains(x, y) && icon.andPlane.Bit(x, y);
      out.SetPixel(x, y, masked ? (background ^ image) : image);
    }
  }
  return out;
}

}  // namespace

DemoPreviewReader ProjectPreviewReader(core::Interp& L) {
  // The reader holds a reference to the interpreter and must not outlive it. It cuts the last four
  // characters off the path, so the path has to end in the extension, as those from
  // FindDemonstrations do.
  return [&L](const std::string& path) {
    DemoPreview preview;
    // The reader adds the extension; the name on disk is found whatever
    // the case of its extension.
    core::ProjectPreview read = core::ReadProjectPreview(L, path.substr(0, path.size() - 4));
    preview.description = std::move(read.description);
    if (!read.icon.empty()) {
      graphics::TurtleWorld& W = graphics::World(L);
      graphics::MemoryStream in(std::vector<std::uint8_t>(read.icon.begin(), read.icon.end()));
      raster::IconHandle icon = graphics::BmpToIcon(W.guarded, W.palette, in, graphics::BmpOptionsOf(L));
      // The result is a bitmap of the preview's own, so the handle can be deleted right after.
      // Without an image the icon stays empty and the dialog draws the logo instead.
      if (auto image = W.gdi.Get(icon)) preview.icon = OverBackground(*image, GetSysColor(COLOR_WINDOW));
      W.gdi.Delete(icon);
    }
    return preview;
  };
}

std::vector<DemoEntry> FindDemonstrations(const std::string& directory, const DemoPreviewReader& preview) {
  std::vector<DemoEntry> entries;
  if (directory.empty()) return entries;
  std::error_code ec;
  std::filesystem::directory_iterator it(core::OsFileName(directory), ec), end;
  // A directory that cannot be opened gives an empty list; an error while stepping ends the search
  // with the entries found so far.
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = resources::Utf8ToCp1252(it->path().filename().string());
    if (name.empty() || name[0] == '.' || !EndsWithLgp(name)) continue;
    DemoEntry e;
    e.path = core::JoinPath(directory, name);
    e.display = name.substr(0, name.size() - 4);
    if (preview) {
      DemoPreview p = preview(e.path);
      e.icon = std::move(p.icon);
      if (!p.description.empty()) e.display = p.description;
    }
    entries.push_back(std::move(e));
  }
  // The paths share one directory, so this is the byte order of the file names: "B.lgp" comes
  // before "a.lgp".
  std::sort(entries.begin(), entries.end(), [](const DemoEntry& a, const DemoEntry& b) { return a.path < b.path; });
  return entries;
}

TNewDemoDialog::TNewDemoDialog(Window* parent, std::vector<DemoEntry> entries, std::optional<std::string>& chosen)
    : TBaseDialog(parent, DialogTemplateNamed("NEWDEMO")),
      entries_(std::move(entries)),
      chosen_(chosen),
      logo_(LogoBitmap()) {}

const MessageTable& TNewDemoDialog::Table() {
  static const MessageTable table = MessageTable::Of<TNewDemoDialog>(
      &TBaseDialog::Table(), {{WM_COMMAND, &TNewDemoDialog::OnCommand}, {WM_DRAWITEM, &TNewDemoDialog::OnDrawItem}});
  return table;
}

void TNewDemoDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(70));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  auto* list = ItemAs<ListBoxControl>(kProjectList);
  if (list == nullptr) return;
  const raster::TextMetrics tm = list->ControlFont().Metrics();
  list->SetColumnWidth(kColumnWidth);
  list->SetItemHeight(tm.height + tm.externalLeading + kIconBand);
  // The sorted list may show entry 2 first, so the position in the list says nothing about the
  // entry; the index stored with the item does.
  for (std::size_t i = 0; i < entries_.size(); ++i) list->AddString(entries_[i].display, i);
  if (list->Count() > 0) list->SetCurSel(0);
  SetFocusItem(kProjectList);
}

LResult TNewDemoDialog::OnCommand(Message& m) {
  if (CommandId(m) == kProjectList && CommandNotify(m) == LBN_DBLCLK) {
    // The choice is not recorded here but in CanClose.
    Ok();
    return 0;
  }
  return Inherited(TBaseDialog::Table(), m);
}

LResult TNewDemoDialog::OnDrawItem(Message& m) {
  auto* item = reinterpret_cast<DrawItem*>(m.lParam);
  // An owner-drawn list that is empty can ask for item -1, for which there is no entry.
  if (item == nullptr || item->dc == nullptr || item->itemId < 0 || item->itemData >= entries_.size()) return 0;
  const DemoEntry& e = entries_[item->itemData];
  raster::DeviceContext& dc = *item->dc;
  const raster::Rect r = item->item;
  const raster::ColorBitmap& icon = e.icon ? *e.icon : logo_;
  raster::DeviceContext source(std::make_shared<raster::ColorBitmap>(icon));
  dc.FillRect(r, raster::Brush::Solid(GetSysColor(COLOR_WINDOW)));
  // A larger icon is cut off at the right and bottom, not scaled.
  dc.BitBlt(r.left + kIconLeft, r.top + kIconTop, std::min(icon.Width(), kLogoBitmapSide),
            std::min(icon.Height(), kLogoBitmapSide), source, 0, 0, raster::kSrcCopy);
  const raster::TextMetrics tm = dc.GetTextMetrics();
  const bool selected = item->itemState & ODS_SELECTED;
  // The highlight fills just this strip under the icon. The icon was composed over the window
  // colour, which would show as a box on a highlighted ground.
  const raster::Rect band{r.left, r.bottom - (tm.height + tm.externalLeading), r.right, r.bottom};
  dc.FillRect(band, raster::Brush::Solid(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW)));
  dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextAlign(raster::kTaCenter | raster::kTaTop);
  dc.TextOut((band.left + band.right) / 2, band.top, e.display);
  return 1;
}

bool TNewDemoDialog::CanClose() {
  auto* list = ItemAs<ListBoxControl>(kProjectList);
  // With no current item, as in an empty list, OK leaves the dialog open.
  if (list == nullptr || list->Caret() < 0) return false;
  const std::uintptr_t index = list->ItemData(list->Caret());
  if (index >= entries_.size()) return false;
  // This is set before the base class has agreed to close, which does no harm because RunNewDemo
  // reads it only after IDOK.
  chosen_ = entries_[index].path;
  return TBaseDialog::CanClose();
}

std::optional<std::string> RunNewDemo(Window* owner, std::vector<DemoEntry> entries) {
  std::optional<std::string> chosen;
  if (ExecDialog(std::make_unique<TNewDemoDialog>(owner, std::move(entries), chosen)) != IDOK) return std::nullopt;
  return chosen;
}

}  // namespace kestrawn::environment
