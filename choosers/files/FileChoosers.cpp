// The picture and wave file choosers, the directory chooser and the
// load-file dialog, over the common file dialogs.
//
// Each dialog's hook keeps its state in a record of its own run, so
// nothing is shared between two dialogs: in particular the preview takes
// the file type from the dialog it belongs to, not from the type the last
// dialog closed with.
#include "choosers/files/FileChoosers.h"

#include <algorithm>
#include <filesystem>

#include "choosers/files/FileChooserParts.h"
#include "choosers/files/FileChooserTemplates.h"
#include "core/files/FileNames.h"
#include "core/project/Project.h"
#include "graphics/World.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/images/Pictures.h"
#include "platform/dialog/common/FileDialog.h"
#include "resources/Cp1252.h"

namespace kestrawn::choosers {

using namespace platform;
using environment::DialogText;

namespace {

constexpr int kInsertButton = 113;
constexpr int kPlayButton = 112;
constexpr int kPreviewBox = 122;
constexpr int kPreviewFrame = 121;

// The length test comes first because the iterator arithmetic below would otherwise start before
// the beginning of s. An empty end matches everything.
bool EndsWithNoCase(std::string_view s, std::string_view end) {
  if (s.size() < end.size()) return false;
  // Each char goes through unsigned char because std::tolower is undefined for negative values,
  // which the upper half of Windows-1252 gives where char is signed.
  return std::equal(end.begin(), end.end(), s.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// The first pattern of a type ("*.bmp;*.lgp" gives "*.bmp").
std::string FirstPattern(const std::string& patterns) {
  // Without a semicolon find gives npos, and substr then takes the whole text, so a single pattern
  // needs no case of its own.
  std::string p = patterns.substr(0, patterns.find(';'));
  while (!p.empty() && p.front() == ' ') p.erase(p.begin());
  return p;
}

// The type's extension to give a typed name that has none: the pattern
// from its second character, unless the pattern ends in a star ("*.*").
std::string TypeExtension(const FileDialog& d, const OpenFileName& request) {
  // The answer is an extension with its dot, or empty when there is none to give. The selection of
  // the type list indexes request.filters, so the two must keep the same order.
  const auto* types = d.ItemAs<ComboBoxControl>(kFileTypeCombo);
  // A dialog without a type list falls back to the first filter. A list with nothing selected
  // gives a negative index, which the range test turns into no extension.
  const int index = types != nullptr ? types->CurSel() : 0;
  if (index < 0 || index >= static_cast<int>(request.filters.size())) return {};
  const std::string p = FirstPattern(request.filters[static_cast<std::size_t>(index)].pattern);
  // "*.bmp" passes and gives ".bmp". "*.*" fails on its third character, and "*.b?p" fails on the
  // wildcard found after the first star.
  if (p.size() < 3 || p[2] == '*' || p.find_first_of("*?", 1) != std::string::npos) return {};
  return p.substr(1);
}

// Both slash kinds end a directory part, since a typed name may hold either. A name that ends in a
// slash gives an empty leaf.
std::string Leaf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Only the leaf is searched, so a dot in a directory does not count: "v1.2/house" has no
// extension, "v1.2/house.bmp" has one.
bool HasNoExtension(std::string_view name) { return Leaf(name).find('.') == std::string::npos; }

// The picture dialogs: a typed name without extension takes the shown
// type's, so that "house" with the bitmaps shown opens house.bmp.
void GiveTypeExtension(FileDialog& d) {
  // The completed name is written back into the name field rather than returned, so this has to
  // run before the dialog itself handles OK. Names with wildcards stay as typed, as do names that
  // already have a dot in the leaf.
  const std::string typed = d.GetDlgItemText(kFileNameEdit);
  if (typed.empty() || typed.find_first_of("*?") != std::string::npos || !HasNoExtension(typed)) return;
  if (typed.back() == '/' || typed.back() == '\\') return;
  // A directory of that name is opened, not taken as a file.
  std::string full = typed.front() == '/' ? typed : d.Directory() + "/" + typed;
  // The error_code overload reports a failed lookup as false instead of throwing, so an unreadable
  // path is treated like a name that is no directory.
  std::error_code ec;
  if (std::filesystem::is_directory(core::OsFileName(full), ec)) return;
  const std::string extension = TypeExtension(d, d.Request());
  if (!extension.empty()) d.SetDlgItemText(kFileNameEdit, typed + extension);
}

// The state of one picture-open, picture-save or wave dialog.
struct FileHook {
  FileChooserSetting setting;
  ChooserHookState state;
  bool preview = false;
  bool wave = false;
};

// The name in the name field as a full path in the shown directory.
std::string FullName(FileDialog& d, const std::string& typed) {
  if (typed.empty()) return typed;
  std::string s = typed;
  std::replace(s.begin(), s.end(), '\\', '/');
  return s.front() == '/' ? s : d.Directory() + "/" + s;
}

// Works out which file the name field means and hands it to the preview frame. It runs on each
// change of the name, so half-typed names are normal here and merely leave the frame empty when
// nothing can be read.
void ShowPicturePreview(FileHook& hook, FileDialog& d) {
  auto* frame = d.ItemAs<PicturePreview>(kPreviewFrame);
  if (frame == nullptr) return;
  // The interpreter is dereferenced at the end of this function, so a setting without one has to
  // leave here, just as an unchecked box does.
  if (!d.IsDlgButtonChecked(kPreviewBox) || hook.setting.L == nullptr) {
    frame->Clear();
    return;
  }
  const std::string typed = d.GetDlgItemText(kFileNameEdit, 255);
  if (typed.empty() || typed.find_first_of("*?") != std::string::npos) {
    frame->Clear();
    return;
  }
  std::string name = FullName(d, typed);
  std::error_code ec;
  // A file that exists under exactly the typed name wins, even without an extension. Only a
  // missing bare name is completed, so "house.bm" is passed on unchanged.
  if (!std::filesystem::exists(core::OsFileName(name), ec) && HasNoExtension(name)) {
    // The type shown in this dialog decides what a bare name means.
    const auto* types = d.ItemAs<ComboBoxControl>(kFileTypeCombo);
    // The first entry of the type list stands for bitmaps and any later one for projects; a
    // missing list counts as bitmaps.
    const bool projects = types != nullptr && types->CurSel() >= 1;
    const std::string lower = projects ? ".lgp" : ".bmp";
    const std::string upper = projects ? ".LGP" : ".BMP";
    // The upper-case spelling is used only when such a file exists, because names may differ by
    // case on disk. "house" becomes house.BMP if that is there and house.bmp otherwise, whether or
    // not the latter exists.
    name += std::filesystem::exists(core::OsFileName(name + upper), ec) ? upper : lower;
  }
  frame->ShowFile(*hook.setting.L, name);
}

// An empty optional leaves the message to the dialog's own handling, while a value ends it here.
// The shared chooser handling gets the first look, and what it answers is not examined again.
std::optional<LResult> FileHookProc(FileHook& hook, FileDialog& d, Message& m) {
  if (auto answer = CommonHookMessage(hook.state, d, m)) return answer;
  switch (m.id) {
    case WM_COMMAND: {
      const int id = CommandId(m);
      const std::uint16_t code = CommandNotify(m);
      // The extension is added while OK is still on its way: the function later returns nullopt
      // for this command, and the dialog then reads the completed name. Wave names are left out,
      // as their request carries a default extension.
      if (id == IDOK && !hook.wave) GiveTypeExtension(d);
      if (hook.preview && id == kPreviewBox && code == BN_CLICKED) {
        ShowPicturePreview(hook, d);
        return 1;
      }
      // The change is only observed. Returning nullopt keeps the dialog's own reaction to an
      // edited name, unlike the preview box, which belongs to this hook alone.
      if (hook.preview && id == kFileNameEdit && code == EN_CHANGE) {
        ShowPicturePreview(hook, d);
        return std::nullopt;
      }
      if (hook.wave && id == kPlayButton && code == BN_CLICKED) {
        const std::string typed = d.GetDlgItemText(kFileNameEdit, 255);
        // playWave may be an empty std::function, and calling that would throw. An empty name or a
        // wildcard pattern plays nothing, but the click still counts as handled.
        if (hook.setting.playWave && !typed.empty() && typed.find_first_of("*?") == std::string::npos) {
          hook.setting.playWave(FullName(d, typed));
        }
        return 1;
      }
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

enum class FileKind { OpenPicture, SavePicture, Wave };

// Shared body of the three file dialogs; kind picks the texts, template, flags and hook features.
// The name is written only after the dialog has closed: the chosen path on success, empty on
// cancel. What it held on entry is not used to open the dialog.
int RunFileChooser(const FileChooserSetting& setting, std::string& name, const std::string& initialDirectory,
                   FileKind kind) {
  // The closure holds its own reference to the record, and this one stays valid after the dialog
  // is gone, which the result read at the end relies on.
  auto hook = std::make_shared<FileHook>();
  hook->setting = setting;
  hook->preview = kind == FileKind::OpenPicture;
  hook->wave = kind == FileKind::Wave;

  OpenFileName request;
  request.owner = setting.parent;
  request.filters = ParseFilterText(DialogText(kind == FileKind::Wave ? 498 : 497), '\xFF');
  request.filterIndex = 1;
  request.initialDirectory = initialDirectory;
  // Saving must accept a name that does not exist yet, so only the opening kinds ask for an
  // existing file.
  request.flags = kind == FileKind::SavePicture ? OFN_HIDEREADONLY : (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
  if (kind == FileKind::Wave) request.defaultExtension = "wav";
  request.dialogTemplate = FileChooserTemplate(kind == FileKind::OpenPicture   ? "FILEOPENG"
                                               : kind == FileKind::SavePicture ? "SAVEG31"
                                                                               : "CHWAVE");
  request.controls = [](FileDialog& d, const ControlTemplate& t, const Rect& r) -> Control* {
    // Only the static control with the preview's id is replaced by the drawing class. The id alone
    // is not enough, since ShowPicturePreview looks the control up by its type as well.
    if (t.id == kPreviewFrame && t.kind == ControlKind::Static) return new PicturePreview(&d, t, r);
    return nullptr;
  };
  request.hook = [hook, kind](FileDialog& d, Message& m) -> std::optional<LResult> {
    // Set-up is answered here and does not reach FileHookProc, so anything the shared handler
    // should know at the start has to be done in this branch.
    if (m.id == WM_INITDIALOG) {
      switch (kind) {
        case FileKind::OpenPicture:
          d.SetText(DialogText(43));
          d.SetDlgItemText(kFileTypeLabel, DialogText(50));
          d.SetDlgItemText(kPreviewBox, DialogText(37));
          // The preview starts switched off, so no file is read until the user checks the box.
          d.CheckDlgButton(kPreviewBox, 0);
          break;
        case FileKind::SavePicture:
          d.SetText(DialogText(73));
          d.SetDlgItemText(kFileTypeLabel, DialogText(15));
          break;
        case FileKind::Wave:
          d.SetText(DialogText(41));
          d.SetDlgItemText(kFileTypeLabel, DialogText(50));
          d.SetDlgItemText(kPlayButton, DialogText(42));
          d.EnableItem(kPlayButton, static_cast<bool>(hook->setting.playWave));
          break;
      }
      d.SetDlgItemText(kFileNameLabel, DialogText(48));
      d.SetDlgItemText(kFileDirectoryLabel, DialogText(49));
      SetUpAnswerButtons(hook->setting.runEnabled, hook->setting.okEnabled, d);
      TrimSystemMenuOf(d);
      return 1;
    }
    return FileHookProc(*hook, d, m);
  };

  // The guard has to be a named local: a temporary would end at the semicolon and not last while
  // the dialog runs. It stays in force until this function returns.
  OtherWindowsDisabled disabled(setting.parent);
  const bool ok = kind == FileKind::SavePicture ? GetSaveFileName(request) : GetOpenFileName(request);
  if (!ok) {
    name.clear();
    return kChooserCancel;
  }
  name = request.file;
  // The mark goes on after the dialog has produced the path: "/work/House.LGP" becomes
  // "#/work/House.LGP". Callers that want the plain file name must take the first character off
  // again.
  if (kind != FileKind::Wave && EndsWithNoCase(name, ".lgp")) name = "#" + name;
  return hook->state.result;
}

}  // namespace

void PicturePreview::Clear() {
  picture_.reset();
  Invalidate();
}

// Dropping the old picture first means that each way of failing, no world, an unreadable file or a
// project without a stored picture, leaves an empty frame instead of the previous image. The
// redraw is requested in every case.
void PicturePreview::ShowFile(core::Interp& L, const std::string& name) {
  picture_.reset();
  graphics::TurtleWorld* world = graphics::FindWorld(L);
  if (world != nullptr) {
    graphics::BmpBitmap read;
    if (EndsWithNoCase(name, ".lgp")) {
      // A project's screen picture, read without loading the project.
      if (std::optional<core::ProjectPicture> stored = core::ReadProjectPicture(L, name, false)) {
        // The stored picture is an ordinary bitmap file held as bytes, so it goes through the same
        // reader as a file on disk, by way of a memory stream.
        graphics::MemoryStream in(std::vector<std::uint8_t>(stored->bmp.begin(), stored->bmp.end()));
        read = graphics::ReadBmp(in, world->guarded, world->palette, graphics::PictureOptions(L));
      }
    } else {
      read = graphics::LoadBitmapFile(core::OsFileName(name), world->guarded, world->palette,
                                      graphics::PictureOptions(L));
    }
    // A monochrome result is turned into a colour bitmap first, because picture_ holds only the
    // colour kind. Should both handles be set, the colour one below replaces this picture.
    if (read.mono) {
      if (auto mono = world->gdi.Get(read.mono)) {
        raster::BitmapHandle colour = graphics::ColourOfMono(world->guarded, *mono);
        picture_ = world->gdi.Get(colour);
        // The handles are given back at once, while picture_ keeps a shared reference to the
        // bitmap itself. Skipping a Delete would leave an entry behind for each file previewed.
        world->gdi.Delete(colour);
      }
      world->gdi.Delete(read.mono);
    }
    if (read.color) {
      picture_ = world->gdi.Get(read.color);
      world->gdi.Delete(read.color);
    }
  }
  Invalidate();
}

Rect PicturePreview::PictureRect() const {
  // The sizes are divisors below, so an empty picture must leave here with an empty rectangle.
  if (!picture_ || picture_->Width() <= 0 || picture_->Height() <= 0) return {};
  const Rect c = ClientRect();
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  const double sx = double(c.Width() - 2 * bx) / picture_->Width();
  const double sy = double(c.Height() - 2 * by) / picture_->Height();
  // The smaller ratio keeps the proportions, and the 1.0 stops small pictures from growing. With a
  // 104 by 84 client area and borders of 1, a 200 by 100 picture has ratios 0.51 and 0.82, so it
  // is drawn 102 by 51 at x 1, y 16.
  const double scale = std::min({sx, sy, 1.0});
  const int w = static_cast<int>(std::lround(picture_->Width() * scale));
  const int h = static_cast<int>(std::lround(picture_->Height() * scale));
  const int x = bx + (c.Width() - 2 * bx - w) / 2;
  const int y = by + (c.Height() - 2 * by - h) / 2;
  return Rect::FromSize(x, y, w, h);
}

// The layers build up in order: background, white inside, picture, and the frame line last so that
// nothing covers it.
void PicturePreview::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  const raster::Rect r = ToRaster(ClientRect());
  dc.FillRect(r, background);
  const raster::Rect inside{1, 1, r.right - 1, r.bottom - 1};
  dc.FillRect(inside, raster::Brush::Solid(GetSysColor(COLOR_WINDOW)));
  if (picture_) {
    const Rect p = PictureRect();
    // The picture is combined with kSrcPaint, an OR with what is already there. Over black that
    // gives the picture's own colours; over the white just painted it would give white only.
    dc.FillRect(ToRaster(p), raster::Brush::Solid(raster::kBlack));
    raster::DeviceContext source(picture_);
    const raster::StretchMode old = dc.SetStretchBltMode(raster::StretchMode::BlackOnWhite);
    dc.StretchBlt(p.left, p.top, p.Width(), p.Height(), source, 0, 0, picture_->Width(), picture_->Height(),
                  raster::kSrcPaint);
    // The device context belongs to the caller, so its stretch mode is put back.
    dc.SetStretchBltMode(old);
  }
  dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWFRAME)));
  // Rectangle fills with the current brush, and the null brush keeps it from painting over the
  // picture.
  dc.SelectBrush(raster::Brush::Null());
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

int OpenPictureDialog(const FileChooserSetting& setting, std::string& name, const std::string& initialDirectory) {
  return RunFileChooser(setting, name, initialDirectory, FileKind::OpenPicture);
}

int SavePictureDialog(const FileChooserSetting& setting, std::string& name, const std::string& initialDirectory) {
  return RunFileChooser(setting, name, initialDirectory, FileKind::SavePicture);
}

int OpenWaveDialog(const FileChooserSetting& setting, std::string& name, const std::string& initialDirectory) {
  return RunFileChooser(setting, name, initialDirectory, FileKind::Wave);
}

int ChooseFileToLoad(const FileChooserSetting& setting, std::string& name, const std::string& directory) {
  // The setting is const, so the two buttons are switched off in a copy. With both off, the dialog
  // shows its single button.
  FileChooserSetting one = setting;
  one.runEnabled = false;
  one.okEnabled = false;
  const int result = OpenPictureDialog(one, name, directory);
  // The single button answers as the run button does, but the callers of this command expect 1 for
  // a confirmed choice. Cancel passes through unchanged.
  return result == kChooserRun ? kChooserInsert : result;
}

int ChooseDirectory(const FileChooserSetting& setting, std::string& path) {
  std::string shown = path;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  const std::size_t slash = shown.find_last_of('/');
  // "/work/a.lgw" shows "/work", "/a.lgw" keeps the root as "/", and a name without a slash gives
  // an empty initial directory.
  shown = slash == std::string::npos ? std::string() : shown.substr(0, slash == 0 ? 1 : slash);

  auto state = std::make_shared<ChooserHookState>();
  // The chosen directory travels in its own shared string, so path stays untouched until the
  // dialog is known to have been confirmed.
  auto chosen = std::make_shared<std::string>();
  OpenFileName request;
  request.owner = setting.parent;
  request.filters = {{DialogText(3240), "*.lgp;*.lgo;*.lgw;*.bmp"}};
  request.initialDirectory = shown;
  request.defaultExtension = "lgp";
  request.flags = OFN_HIDEREADONLY;
  request.dialogTemplate = FileChooserTemplate("SETPATH31");
  request.hook = [state, chosen](FileDialog& d, Message& m) -> std::optional<LResult> {
    switch (m.id) {
      case WM_INITDIALOG:
        d.SetText(DialogText(75));
        d.SetDlgItemText(kFileNameLabel, DialogText(55));
        d.SetDlgItemText(kFileDirectoryLabel, DialogText(49));
        d.SetDlgItemText(kFileDirectoryCaption, DialogText(54));
        d.SetDlgItemText(132, DialogText(5));
        d.EnableItem(132, false);
        d.SetDlgItemText(IDOK, DialogText(1));
        d.SetDlgItemText(IDCANCEL, DialogText(2));
        d.SetDlgItemText(kFileNameEdit, "x");
        TrimSystemMenuOf(d);
        return 1;
      case WM_COMMAND:
        // OK takes the directory shown, whatever the name field or the
        // file list hold; Enter in the directory list still opens one.
        if (CommandId(m) == IDOK) {
          if (Control* focus = d.FocusItem(); focus != nullptr && focus->ControlId() == kFileDirectoryList) {
            return std::nullopt;
          }
          // Ending the dialog directly bypasses its checks of the name field, which do not matter
          // for choosing a directory.
          d.EndDialog(IDOK);
          return 1;
        }
        return std::nullopt;
      case WM_DESTROY:
        // The directory exactly as shown: names differ by letter case here.
        *chosen = d.GetDlgItemText(kFileCurrentDirectory);
        return std::nullopt;
      default:
        return CommonHookMessage(*state, d, m);
    }
  };
  OtherWindowsDisabled disabled(setting.parent);
  if (!GetSaveFileName(request)) return kChooserCancel;
  path = *chosen;
  return kChooserInsert;
}

}  // namespace kestrawn::choosers
