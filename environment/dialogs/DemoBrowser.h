// The demonstration-project browser: the projects of a directory as a grid
// of icons with their descriptions, one of which the user picks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "environment/dialogs/BaseDialog.h"
#include "platform/raster/ColorBitmap.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::environment {

// What a project file tells about itself before it is loaded.
struct DemoPreview {
  std::optional<raster::ColorBitmap> icon;
  std::string description;
};
// Reads the preview of the project file [path]; an empty preview for a
// file that has none or cannot be read.
using DemoPreviewReader = std::function<DemoPreview(const std::string& path)>;

// The reader of the project files' own previews: the description of the
// texts record, and the icon record shown over the list's colour.
DemoPreviewReader ProjectPreviewReader(core::Interp& L);

struct DemoEntry {
  std::string path;     // the file as it is named on disk, with its directory
  std::string display;  // the description, else the file name without ".lgp"
  std::optional<raster::ColorBitmap> icon;
};

// The ".lgp" files of [directory] (the extension in any case), in name
// order, each with its preview when [preview] is given.
std::vector<DemoEntry> FindDemonstrations(const std::string& directory, const DemoPreviewReader& preview);

// The list is sorted by the display texts; each item keeps the index of
// its entry, so that entries with the same text stay apart.
class TNewDemoDialog : public TBaseDialog {
 public:
  TNewDemoDialog(platform::Window* parent, std::vector<DemoEntry> entries, std::optional<std::string>& chosen);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnDrawItem(platform::Message& m);

 private:
  std::vector<DemoEntry> entries_;
  std::optional<std::string>& chosen_;
  raster::ColorBitmap logo_;
};

// Runs the browser over [entries]; the chosen entry's path, or nothing for
// cancel.
std::optional<std::string> RunNewDemo(platform::Window* owner, std::vector<DemoEntry> entries);

}  // namespace kestrawn::environment
