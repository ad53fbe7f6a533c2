// The turtle-text font chooser over the common font dialog.
#include "choosers/files/FontChooser.h"

#include <cstdio>
#include <memory>

#include "choosers/files/FileChooserParts.h"
#include "choosers/files/FileChooserTemplates.h"
#include "platform/dialog/common/FontDialog.h"
#include "platform/raster/DisplayModel.h"
#include "platform/raster/FontLibrary.h"
#include "platform/window/MessageBox.h"

namespace kestrawn::choosers {

using namespace platform;
using environment::DialogText;

namespace {

constexpr int kOpaqueBox = 110;
constexpr int kBaselineBox = 111;

// State of one font dialog, shared by the hook and ChooseTurtleFont. extraFlags carries the two
// boxes in both directions: in as their first state, out as the confirmed one, so 3 means both are
// checked.
struct FontHook {
  FileChooserSetting setting;
  ChooserHookState state;
  // Bit 0 the opaque box, bit 1 the baseline box.
  int extraFlags = 0;
};

std::optional<LResult> FontHookProc(FontHook& hook, FontDialog& d, Message& m) {
  // Only the colour part of the shared chooser handling is used here. The run and insert buttons
  // are handled below, because they have to pass through the font dialog's own OK.
  if (auto grey = GreyControlColour(hook.state, m)) return grey;
  switch (m.id) {
    case WM_INITDIALOG:
      d.SetText(DialogText(138));
      d.SetDlgItemText(kFontFaceLabel, DialogText(139));
      d.SetDlgItemText(kFontStyleLabel, DialogText(140));
      d.SetDlgItemText(kFontSizeLabel, DialogText(141));
      d.SetDlgItemText(kFontSampleLabel, DialogText(142));
      d.SetDlgItemText(kOpaqueBox, DialogText(177));
      d.SetDlgItemText(kBaselineBox, DialogText(178));
      d.CheckDlgButton(kOpaqueBox, hook.extraFlags & 1);
      d.CheckDlgButton(kBaselineBox, (hook.extraFlags >> 1) & 1);
      {
        // The default button comes from the template.
        const int defaultId = d.DefaultId();
        SetUpAnswerButtons(hook.setting.runEnabled, hook.setting.okEnabled, d);
        if (hook.setting.runEnabled || hook.setting.okEnabled) d.SetDefaultId(defaultId);
      }
      TrimSystemMenuOf(d);
      return 1;
    case WM_COMMAND: {
      const int id = CommandId(m);
      // Plain OK answers 1. The boxes are read now, while their controls exist, and nullopt lets
      // the font dialog go on to collect the font itself.
      if (id == IDOK) {
        hook.state.result = 1;
        hook.extraFlags = d.IsDlgButtonChecked(kOpaqueBox) + 2 * d.IsDlgButtonChecked(kBaselineBox);
        return std::nullopt;
      }
      if ((id == 107 || id == 113) && CommandNotify(m) == BN_CLICKED) {
        Control* ok = d.Item(IDOK);
        // Both answering buttons are sent round as OK, so the branch above and the dialog's own
        // confirmation run before this call returns.
        d.Send(WM_COMMAND, CommandWParam(IDOK, BN_CLICKED), ok != nullptr ? static_cast<LParam>(ok->Id()) : 0);
        // This must follow the Send, because the OK branch sets the result to 1 and would
        // overwrite an earlier 107.
        if (id == 107) hook.state.result = 107;
        return 1;
      }
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace

// The font is copied into the request and written back only after success, which is what leaves it
// unchanged on cancel or failure.
int ChooseTurtleFont(const FileChooserSetting& setting, TurtleFont& font) {
  auto hook = std::make_shared<FontHook>();
  hook->setting = setting;
  hook->extraFlags = (font.opaque ? 1 : 0) + (font.baseline ? 2 : 0);

  ChooseFontRequest request;
  request.owner = setting.parent;
  if (!font.face.empty()) {
    // A negative height asks for the character height without internal leading, the usual way to
    // express a point size in a logical font.
    request.logFont.height = -raster::PointsToPixels(font.size);
    request.logFont.weight = font.weight;
    request.logFont.italic = font.italic != 0;
    request.logFont.charSet = 1;
    request.logFont.faceName = font.face;
  } else {
    request.logFont = raster::FontLibrary::StockLogFont(raster::StockFont::System);
  }
  request.flags = CF_INITTOLOGFONTSTRUCT;
  request.dialogTemplate =
      FileChooserTemplate(setting.runEnabled || !setting.okEnabled ? "CHFONT" : "CHFONTW");
  request.hook = [hook](FontDialog& d, Message& m) { return FontHookProc(*hook, d, m); };

  OtherWindowsDisabled disabled(setting.parent);
  if (!ChooseFont(request)) {
    // A false answer covers both cancelling and failing; only a nonzero error tells them apart,
    // and a plain cancel shows no box.
    if (request.error != 0) {
      char code[16];
      std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(request.error));
      ShowMessageBox(setting.parent, {code, DialogText(3230), MessageBoxKind::Warning, MessageBoxButtons::Ok});
    }
    return kChooserCancel;
  }
  font.face = request.logFont.faceName.substr(0, 255);
  font.weight = request.logFont.weight;
  font.italic = request.logFont.italic ? 1 : 0;
  // The dialog reports tenths of a point, and the division drops the fraction: 120 gives 12, and
  // 125 gives 12 as well.
  font.size = request.pointSize / 10;
  font.opaque = hook->extraFlags & 1;
  font.baseline = (hook->extraFlags >> 1) & 1;
  return hook->state.result;
}

}  // namespace kestrawn::choosers
