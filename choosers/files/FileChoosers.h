// The picture and wave file choosers, the directory chooser and the
// load-file dialog: the common file dialogs with the choosers' templates,
// their run and insert buttons, the picture preview and the play button.
//
// Each answers a chooser result: 107 for the run button (and for the
// dialog's own confirmation: Enter in the name field, a double click in the
// file list), 1 for the insert button, 2 when cancelled (the name then
// empty). Names are full paths, Windows-1252 with '/' separators; a
// project's picture is marked with a leading '#'.
#pragma once

#include <functional>
#include <string>

#include "platform/dialog/Control.h"
#include "platform/dialog/TemplateDialog.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::choosers {

inline constexpr int kChooserInsert = 1;
inline constexpr int kChooserCancel = 2;
inline constexpr int kChooserRun = 107;

// What a file chooser is given: its owner, the interpreter (options,
// variables, the turtle world's drawing objects) and which of its two
// answering buttons may be used. With neither (the main window's load
// command) one button stands in for both, labelled OK, and answers 107.
struct FileChooserSetting {
  platform::Window* parent = nullptr;
  core::Interp* L = nullptr;
  bool runEnabled = true;
  bool okEnabled = true;
  // Plays a wave file to its end (the wave dialog's play button); without
  // one the button is disabled.
  std::function<void(const std::string& name)> playWave;
};

int OpenPictureDialog(const FileChooserSetting& setting, std::string& name, const std::string& initialDirectory);
int SavePictureDialog(const FileChooserSetting& setting, std::string& name, const std::string& initialDirectory);
int OpenWaveDialog(const FileChooserSetting& setting, std::string& name, const std::string& initialDirectory);

// The set-path command's directory chooser: [path] is a file path whose
// directory is shown first; on 1 it is replaced by the chosen directory, on
// 2 it is left.
int ChooseDirectory(const FileChooserSetting& setting, std::string& path);

// The main window's load command: the open-picture dialog in [directory]
// with its one button; answers 1 or 2.
int ChooseFileToLoad(const FileChooserSetting& setting, std::string& name, const std::string& directory);

// The preview frame of a picture dialog (control 121): a black frame with
// the picture scaled down to fit inside it, never enlarged, centred on
// white; empty (white) when there is none.
class PicturePreview : public platform::StaticControl {
 public:
  using StaticControl::StaticControl;
  // Loads the picture of [name] (a bitmap file) and shows it; clears the
  // frame when it cannot be read. [L] gives the bitmap reader's options.
  void ShowFile(core::Interp& L, const std::string& name);
  void Clear();
  bool HasPicture() const { return picture_ != nullptr; }
  // Where the picture lies in the frame (client coordinates), empty when
  // there is none.
  platform::Rect PictureRect() const;

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;

 private:
  std::shared_ptr<raster::ColorBitmap> picture_;
};

}  // namespace kestrawn::choosers
