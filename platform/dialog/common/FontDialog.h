// The common font dialog: a face, a style and a size in points, over the
// dialog engine, with the program's own template and hook.
//
// The faces are the families the raster core can draw (its bundled faces,
// the stock fonts and the machine's); the styles are regular, bold, italic
// and bold italic; sizes are whole points. The sample shows the current
// choice as it will be drawn. A template lays the controls out under the
// ids of CommonDialogIds.h; the hook sees every message first, as in the
// file dialogs (FileDialog.h): WM_INITDIALOG once the lists are filled,
// WM_COMMAND for IDOK from the OK button, from Enter, or sent by the hook
// itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/dialog/DialogTemplate.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/dialog/common/CommonDialogIds.h"
#include "platform/raster/LogFont.h"

namespace kestrawn::platform {

// Request flags.
// The dialog starts on the request's font instead of the default face.
inline constexpr std::uint32_t CF_INITTOLOGFONTSTRUCT = 0x0040;
inline constexpr std::uint32_t CF_SHOWHELP = 0x0004;

class FontDialog;
using FontDialogHook = std::function<std::optional<LResult>(FontDialog&, Message&)>;

struct ChooseFontRequest {
  Window* owner = nullptr;
  // In (with CF_INITTOLOGFONTSTRUCT) and out: the font; out its height is
  // the character height in pixels (negative), at 96 pixels an inch.
  raster::LogFont logFont;
  // Out: the size in tenths of a point.
  int pointSize = 0;
  std::uint32_t flags = 0;
  std::optional<DialogTemplate> dialogTemplate;
  FontDialogHook hook;
  // Out: why the dialog failed, 0 when it was cancelled.
  std::uint32_t error = 0;
};

// Runs the dialog modally; true when the user confirmed a font (then the
// request's font and size hold it), false when cancelled or failed (the
// request's font is left as it was).
bool ChooseFont(ChooseFontRequest& request);

DialogTemplate StandardFontTemplate();

class FontDialog : public TemplateDialog {
 public:
  explicit FontDialog(ChooseFontRequest& request);

  ChooseFontRequest& Request() { return request_; }
  // The font the controls describe now; nullopt while the face is not a
  // known one or the size is not a number from 1 to 999.
  std::optional<raster::LogFont> Current() const;
  std::optional<int> CurrentPoints() const;

  void SetupWindow() override;
  LResult DefaultHandler(Message& m) override;

 protected:
  Control* MakeControl(const ControlTemplate& t, const Rect& rect) override;

 private:
  LResult OwnHandling(Message& m);
  void Confirm();
  void UpdateSample();

  ChooseFontRequest& request_;
};

}  // namespace kestrawn::platform
