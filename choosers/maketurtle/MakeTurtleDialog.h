// The make-turtle dialog: a new turtle's name, home, heading, pen,
// visibility, tell-level membership, phase mode and shape, as the input
// chooser of maketurtle (handing back the text of its inputs) and as the
// graphics window's editor of the turtle at a point.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/heap/NodeLayout.h"
#include "environment/dialogs/BaseDialog.h"

namespace kestrawn::core {
struct Interp;
}
namespace kestrawn::environment {
class TMainWindow;
}

namespace kestrawn::choosers {

// What the dialog shows on opening and, after OK or Run, what it holds.
struct MakeTurtleValues {
  std::string name;
  long double x = 0;
  long double y = 0;
  long double heading = 0;
  bool penDown = true;
  bool shown = true;
  bool tell = true;
  bool phaseMode = false;
  // Empty, a shape file's name, or ":" and a variable's name.
  std::string shape;
};

struct MakeTurtleRequest {
  // Text 16 for a new turtle, 14 for an existing one.
  std::uint16_t captionText = 16;
  // A new turtle: its name is typed here.
  bool nameEditable = true;
  // A box: its shape cannot be chosen.
  bool shapeLocked = false;
  // The picture the preview shows while no shape text is given; the caller
  // roots it.
  core::Node currentPicture = core::kNil;
  bool runEnabled = true;
  bool okEnabled = true;
  // Only the shape is asked (the dialog as a shape editor): the shape
  // button, OK and Cancel act, every other control is disabled.
  bool shapeOnly = false;
};

// The choosers the dialog opens, provided by the chooser dispatch; a button
// whose chooser is missing stays disabled.
struct MakeTurtleChoosers {
  // The heading: [text] holds it and receives the answer; answers the
  // chooser's result (2 when cancelled).
  std::function<int(platform::Window& parent, std::string& text)> angle;
  // The shape: a file name or ":" and a variable's name into [name], and
  // the phases chosen (empty: all); answers the chooser's result.
  std::function<int(platform::Window& parent, std::string& name, std::vector<int>& phases)> image;
};
void SetMakeTurtleChoosers(MakeTurtleChoosers choosers);
// The choosers in use; the button-edit dialog loads its pictures through
// the same image dialog.
const MakeTurtleChoosers& MakeTurtleChoosersInUse();

class TMakeTurtleDialog : public environment::TBaseDialog {
 public:
  TMakeTurtleDialog(core::Interp& L, platform::Window* parent, const MakeTurtleRequest& request,
                    MakeTurtleValues& values);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

  // Control ids.
  enum : int {
    kName = 200,
    kX = 201,
    kY = 202,
    kHeading = 203,
    kPenDown = 204,
    kShown = 205,
    kShape = 206,
    kTell = 207,
    kHeadingChooser = 208,
    kFixedPhase = 209,
    kPreview = 121,
    kRun = 107,
    kHelp = 132,
  };

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnPaint(platform::Message& m);
  platform::LResult OnDrawPreview(platform::Message& m);
  platform::LResult OnDoubleClick(platform::Message& m);

 private:
  void DrawShapePreview();
  void ChooseHeading();
  void ChooseShape();

  core::Interp& L_;
  MakeTurtleRequest request_;
  MakeTurtleValues& values_;
  // The texts shown on opening: a number whose text is unchanged keeps its
  // exact value.
  std::string shownX_, shownY_, shownHeading_;
};

// The maketurtle chooser: answers 2 (the text emptied), 1 or 107 with the
// text of maketurtle's two inputs in [text].
int MakeTurtleChooser(core::Interp& L, platform::Window* parent, std::string& text, bool runEnabled,
                      bool okEnabled);

// The text of maketurtle's inputs for [values]; [exists] says whether a
// turtle of that name exists already.
std::string MakeTurtleText(core::Interp& L, const MakeTurtleValues& values, bool exists);

// The graphics window's command at canvas pixel (x, y): edits the turtle
// there, or a new one placed there, and applies the result at once.
void MakeTurtleAtPoint(core::Interp& L, platform::Window* parent, int x, int y);
// The make-turtle dialog as the shape editor of [picture]: the picture
// goes into the buried variable [name] and the dialog opens on the shape
// ":" [name], showing the name, with only the shape button, OK and Cancel
// to use. After OK, the shape chosen (":" and a variable's name, or a shape
// file's name); nullopt after Cancel or when no other shape was chosen. The
// variable is erased again.
std::optional<std::string> EditShape(core::Interp& L, platform::Window* parent, std::string_view name,
                                     core::Node picture);

// Makes MakeTurtleAtPoint, over [main], the main window's make-turtle
// command.
void InstallMakeTurtleCommand(core::Interp& L, environment::TMainWindow& main);

}  // namespace kestrawn::choosers
