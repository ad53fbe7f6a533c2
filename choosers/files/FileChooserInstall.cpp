// The file, font, image-file and phase choosers as the dispatch runs them:
// each takes its directory, the current turtle's font or shape, and the
// request's buttons, and answers as the dispatch's text rules expect (a
// file chooser the chosen file's full path, an image chooser also the range
// text of its phases).
#include "choosers/files/FileChooserInstall.h"

#include "choosers/ChooserDispatch.h"
#include "choosers/LogoText.h"
#include "choosers/files/FileChoosers.h"
#include "choosers/files/FontChooser.h"
#include "choosers/files/ImageFileDialog.h"
#include "choosers/files/PhaseChooser.h"
#include "core/Interp.h"
#include "core/files/FileNames.h"
#include "core/host/SoundService.h"
#include "environment/MainWindow.h"
#include "graphics/turtles/TurtleGetters.h"

namespace kestrawn::choosers {

namespace {

// Runs the file, font and phase dialogs behind one call shape, so the dispatch can treat them
// alike. InstallFileChoosers enters the Run functions by primitive code; each takes its parent
// window, buttons and interpreter from SettingOf, opens its dialog and narrows the result to a
// 16-bit answer. The playWave callback is set only when the host has a sound service, and it keeps
// a pointer to the interpreter, which must outlive it.
FileChooserSetting SettingOf(ChooserContext& context, const ChooserRequest& request) {
  FileChooserSetting s;
  s.parent = request.parent != nullptr ? request.parent : context.main;
  s.L = &context.L;
  s.runEnabled = request.flags.runEnabled;
  s.okEnabled = request.flags.okEnabled;
  core::Interp* L = &context.L;
  if (L->host.Sound() != nullptr) {
    s.playWave = [L](const std::string& name) {
      // Asked for again at each play, since the service found while the setting was made may be
      // gone by then.
      if (core::SoundService* sound = L->host.Sound()) sound->PlayWave(core::OsFileName(name), false);
    };
  }
  return s;
}

std::int16_t RunWave(ChooserContext& c, ChooserRequest& r) {
  return static_cast<std::int16_t>(OpenWaveDialog(SettingOf(c, r), r.text, c.L.files.wavePath));
}

std::int16_t RunLoadScreen(ChooserContext& c, ChooserRequest& r) {
  return static_cast<std::int16_t>(OpenPictureDialog(SettingOf(c, r), r.text, c.L.files.screenPath));
}

std::int16_t RunSaveScreen(ChooserContext& c, ChooserRequest& r) {
  return static_cast<std::int16_t>(SavePictureDialog(SettingOf(c, r), r.text, c.L.files.screenPath));
}

// Serves codes 173, 184, 186 and 235 and passes the code on; the flag before the phases is true
// for 235 alone.
std::int16_t RunImage(ChooserContext& c, ChooserRequest& r) {
  PhaseSet phases;
  const int result =
      OpenImageDialog(SettingOf(c, r), r.text, r.code, c.L.files.imagePath, r.code == 235, phases);
  // Assigned on every run, so phases left from earlier do not survive a choice without any.
  r.phases = phases.Empty() ? std::string() : PhaseRangeText(phases);
  return static_cast<std::int16_t>(result);
}

std::int16_t RunFont(ChooserContext& c, ChooserRequest& r) {
  const graphics::TurtleFont current = graphics::CurrentFont(c.L);
  TurtleFont font{current.name, current.size, current.weight, current.italic, current.option1 ? 1 : 0,
                  current.option2 ? 1 : 0};
  const int result = ChooseTurtleFont(SettingOf(c, r), font);
  // Cancelling empties the text instead of leaving what the request came with; any other result
  // builds it from font.
  r.text = result == kChooserCancel ? std::string()
                                    : FontChooserText(font.face, font.size, font.weight, font.italic,
                                                      font.opaque, font.baseline);
  return static_cast<std::int16_t>(result);
}

std::int16_t RunPhase(ChooserContext& c, ChooserRequest& r) {
  std::uint8_t phase = 1;
  const core::Node shape = graphics::CurrentShape(c.L, phase);
  // Without a shape there are no phases to show, so no dialog opens and the request's text stays
  // as it was.
  if (shape == core::kNil) return crNothingToAsk;
  return static_cast<std::int16_t>(RunPhaseChooser(SettingOf(c, r), r.text, shape, phase));
}

}  // namespace

void InstallFileChoosers(ChooserDispatch& dispatch) {
  dispatch.Register(140, RunWave);
  dispatch.Register(173, RunImage);
  dispatch.Register(184, RunImage);
  dispatch.Register(186, RunImage);
  dispatch.Register(212, RunFont);
  dispatch.Register(215, RunSaveScreen);
  dispatch.Register(216, RunLoadScreen);
  dispatch.Register(229, RunPhase);
  dispatch.Register(235, RunImage);
}

}  // namespace kestrawn::choosers
