// The make-turtle dialog, its chooser text and the make-turtle command at a
// point of the graphics window.
#include "choosers/maketurtle/MakeTurtleDialog.h"

#include <algorithm>

#include "choosers/ChooserTemplates.h"
#include "choosers/LogoText.h"
#include "choosers/maketurtle/NumericEdit.h"
#include "choosers/maketurtle/ShapePreview.h"
#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/heap/Roots.h"
#include "core/values/Predicates.h"
#include "core/workspace/Workspace.h"
#include "environment/MainWindow.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"
#include "graphics/turtles/TurtleReal.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/dialog/Control.h"
#include "platform/system/Beep.h"
#include "platform/system/MessageQueue.h"
#include "platform/window/Dialog.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

// Collects a turtle's name, position, heading, states and shape in a dialog and turns them into an
// instruction text or directly into a turtle. Callers say in a MakeTurtleRequest what may be
// changed and pass starting values in a MakeTurtleValues, which the dialog updates as it goes, so
// the values count only when the answer is not a cancel. The shape travels as text: a file name,
// or a colon and a variable's name, with empty meaning the current picture. The angle and image
// choosers come from one shared set that SetMakeTurtleChoosers installs.
constexpr MessageId kDrawPreview = WM_USER + 100;
// Limits both what the name field accepts and what CanClose reads from it.
constexpr std::size_t kNameLimit = 16;
constexpr std::size_t kAngleTextLimit = 20;
// The variable that holds the phases chosen for the shape.
constexpr std::string_view kPhasesVariable = "intern.shape";

// The primitive codes whose names the chooser text uses.
enum : std::uint16_t {
  kCodePendown = 158,
  kCodePenup = 159,
  kCodeHideturtle = 162,
  kCodeShowturtle = 163,
  kCodeTell = 178,
  kCodeMaketurtle = 182,
  kCodeSetphasemode = 231,
  kCodeFalse = 267,
};

// The set is created at the first call, so it can be filled during start-up whatever the order of
// static initialisation.
MakeTurtleChoosers& Choosers() {
  static MakeTurtleChoosers choosers;
  return choosers;
}

}  // namespace

// Must run before a dialog opens, since SetupWindow enables the heading and shape buttons
// according to the choosers present at that moment.
void SetMakeTurtleChoosers(MakeTurtleChoosers choosers) { Choosers() = std::move(choosers); }

const MakeTurtleChoosers& MakeTurtleChoosersInUse() { return Choosers(); }

TMakeTurtleDialog::TMakeTurtleDialog(core::Interp& L, Window* parent, const MakeTurtleRequest& request,
                                     MakeTurtleValues& values)
    : TBaseDialog(parent, ChooserTemplate("CHMakeTurtle")), L_(L), request_(request), values_(values) {}

// Messages without an entry here fall through to the base dialog's table; handlers that only add
// to the base behaviour call Inherited themselves.
const MessageTable& TMakeTurtleDialog::Table() {
  static const MessageTable table = MessageTable::Of<TMakeTurtleDialog>(
      &TBaseDialog::Table(), {{WM_COMMAND, &TMakeTurtleDialog::OnCommand},
                              {WM_PAINT, &TMakeTurtleDialog::OnPaint},
                              {kDrawPreview, &TMakeTurtleDialog::OnDrawPreview},
                              {WM_LBUTTONDBLCLK, &TMakeTurtleDialog::OnDoubleClick}});
  return table;
}

Control* TMakeTurtleDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  if (t.id == kX || t.id == kY || t.id == kHeading) return new TNumericEdit(this, t, rect);
  return TBaseDialog::MakeControl(t, rect);
}

void TMakeTurtleDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  SetText(environment::DialogText(request_.captionText));
  environment::SetItemTexts(*this, {{300, 17}, {301, 18}, {302, 19}, {kHeadingChooser, 20}, {kShape, 21},
                                    {kPenDown, 22}, {kShown, 23}, {kTell, 24}, {kFixedPhase, 13}, {kRun, 3},
                                    {IDOK, 4}, {IDCANCEL, 2}, {kHelp, 5}});
  if (auto* name = ItemAs<EditControl>(kName)) name->SetLimit(static_cast<int>(kNameLimit));
  SetDlgItemText(kName, values_.name);
  // The three number texts are kept as shown so that CanClose can tell an edited field from an
  // untouched one.
  shownX_ = RealText(values_.x);
  shownY_ = RealText(values_.y);
  shownHeading_ = RealText(values_.heading);
  SetDlgItemText(kX, shownX_);
  SetDlgItemText(kY, shownY_);
  SetDlgItemText(kHeading, shownHeading_);
  CheckDlgButton(kPenDown, values_.penDown);
  CheckDlgButton(kShown, values_.shown);
  CheckDlgButton(kTell, values_.tell);
  CheckDlgButton(kFixedPhase, values_.phaseMode);
  if (!request_.nameEditable) {
    EnableItem(kName, false);
    // A member of the level cannot leave it here.
    if (values_.tell) EnableItem(kTell, false);
  }
  EnableItem(kRun, request_.runEnabled);
  EnableItem(IDOK, request_.okEnabled);
  // Without an image chooser the button would have nothing to open, so it is off, as it is when
  // the shape is locked.
  EnableItem(kShape, !request_.shapeLocked && Choosers().image != nullptr);
  EnableItem(kHeadingChooser, Choosers().angle != nullptr && !request_.shapeOnly);
  if (request_.shapeOnly) {
    // Disabled fields still hold their values, and CanClose reads them like the others.
    for (int id : {kX, kY, kHeading, kPenDown, kShown, kTell, kFixedPhase}) EnableItem(id, false);
  }
  // The program has no help viewer to show the topic in.
  EnableItem(kHelp, false);
  if (!request_.runEnabled) SetDefaultId(IDOK);
  environment::TrimSystemMenu(*this);
}

LResult TMakeTurtleDialog::OnPaint(Message& m) {
  LResult r = Inherited(TBaseDialog::Table(), m);
  // The preview is drawn once the dialog and its frame have been painted.
  Post(kDrawPreview);
  return r;
}

LResult TMakeTurtleDialog::OnDrawPreview(Message&) {
  // Paints still waiting for the controls are handled first, so that they do not cover the
  // preview. Other handlers may run inside this call.
  PumpPendingMessages();
  DrawShapePreview();
  return 0;
}

LResult TMakeTurtleDialog::OnDoubleClick(Message& m) {
  if (!request_.runEnabled || request_.shapeLocked) MessageBeep(0);
  return Inherited(TBaseDialog::Table(), m);
}

// Takes the picture from the first source that applies: the variable named after a colon, the
// shape file, or the first phase of the current picture when the shape text is empty. If none
// gives a picture, the box stays white.
void TMakeTurtleDialog::DrawShapePreview() {
  Control* frame = Item(kPreview);
  if (frame == nullptr || !frame->IsCreated()) return;
  graphics::TurtleWorld* W = graphics::FindWorld(L_);
  DrawIntoWindow(*frame, [&](raster::DeviceContext& dc) {
    const raster::Rect box = ToRaster(frame->ClientRect());
    // Leaves a one-pixel border of the frame untouched.
    dc.FillRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, raster::Brush::Solid(raster::kWhite));
    if (W == nullptr) return;
    graphics::ShapePreview preview;
    bool owned = false;
    bool found = false;
    const std::string& shape = values_.shape;
    if (!shape.empty() && shape[0] == ':') {
      found = graphics::PeekShapeVariable(L_, shape.substr(1), preview);
    } else if (!shape.empty()) {
      // Only a picture loaded from a file is owned here. Those of a variable or of the current
      // picture belong to the heap's pictures and must not be deleted below.
      found = owned = graphics::PeekShapeFile(L_, shape, preview, true);
    } else if (graphics::PictureLength(L_, request_.currentPicture) > 0) {
      graphics::ImageView v = graphics::ReadImage(L_, graphics::PictureImage(L_, request_.currentPicture, 0));
      preview.first.bitmap = v.bitmap;
      preview.first.mask = v.mask;
      preview.first.width = v.width;
      preview.first.height = v.height;
      found = true;
    }
    // A shape that cannot be read is no error for a preview, so no error state may remain for
    // later code to find.
    core::ClearErrorState(L_);
    if (found) {
      if (auto colour = W->gdi.Get(preview.first.bitmap)) {
        auto mask = W->gdi.Get(preview.first.mask);
        DrawPreviewImage(dc, box, *colour, mask.get(), preview.first.width, preview.first.height,
                         request_.shapeLocked);
      }
    }
    if (owned) {
      if (preview.first.bitmap) W->gdi.Delete(preview.first.bitmap);
      if (preview.first.mask) W->gdi.Delete(preview.first.mask);
    }
  });
}

// Hands the angle chooser the field's present content, converted to a number and back to text. An
// answer of 2, or no chooser, leaves the field's text alone.
void TMakeTurtleDialog::ChooseHeading() {
  values_.heading = RealFromText(GetDlgItemText(kHeading));
  std::string text = RealText(values_.heading);
  if (Choosers().angle && Choosers().angle(*this, text) != 2) {
    if (text.size() > kAngleTextLimit) text.resize(kAngleTextLimit);
    SetDlgItemText(kHeading, text);
  }
  SetFocusItem(kHeading);
}

void TMakeTurtleDialog::ChooseShape() {
  std::string name;
  std::vector<int> phases;
  const int answer = Choosers().image ? Choosers().image(*this, name, phases) : 2;
  // Runs before the cancel test, so the focus goes to the default button whatever the answer.
  SetFocusItem(request_.runEnabled ? kRun : IDOK);
  if (answer == 2) return;
  values_.shape = name;
  // From here on the shape text alone decides the picture.
  request_.currentPicture = core::kNil;
  if (!phases.empty()) {
    // The phases chosen make a picture of their own, which the shape text
    // names through a variable of the program's; one that cannot be read
    // gives the empty picture.
    core::Node picture = ShapePhases(L_, name, phases);
    core::Rooted roots(L_, picture);
    core::ClearErrorState(L_);
    if (picture == core::kNil) picture = graphics::World(L_).turtles.emptyImage;
    // Each choice with phases overwrites this one variable. The shape text becomes :intern.shape,
    // which DrawShapePreview then looks up like any other variable.
    core::SetBuriedVariable(L_, picture, kPhasesVariable);
    values_.shape = ":" + std::string(kPhasesVariable);
  }
  DrawShapePreview();
}

LResult TMakeTurtleDialog::OnCommand(Message& m) {
  if (CommandNotify(m) == BN_CLICKED) {
    switch (CommandId(m)) {
      case kRun:
        // EndDialog does not check anything by itself here, so CanClose is called first to
        // validate the name and store the fields in values_.
        if (CanClose()) EndDialog(kRun);
        return 0;
      case kHeadingChooser:
        ChooseHeading();
        return 0;
      case kShape:
        ChooseShape();
        return 0;
      default:
        break;
    }
  }
  return Inherited(TBaseDialog::Table(), m);
}

// Stores the fields in values_ before the base class is asked. When the name is not editable, the
// name passed in stays as it is.
bool TMakeTurtleDialog::CanClose() {
  if (request_.nameEditable) {
    const std::string name = GetDlgItemText(kName, kNameLimit);
    const bool bad = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                       // Space and control characters sort below the exclamation mark and are
                       // refused. The cast keeps characters above 127 from counting as negative,
                       // and so as bad.
                       return static_cast<unsigned char>(c) < '!';
                     });
    if (bad) {
      MessageBeep(0);
      SetFocusItem(kName);
      return false;
    }
    values_.name = name;
  }
  values_.penDown = IsDlgButtonChecked(kPenDown) != 0;
  values_.shown = IsDlgButtonChecked(kShown) != 0;
  values_.tell = IsDlgButtonChecked(kTell) != 0;
  values_.phaseMode = IsDlgButtonChecked(kFixedPhase) != 0;
  // A number left as it was shown keeps its exact value: the text shows it
  // rounded to two decimals.
  auto read = [this](int id, const std::string& shown, long double& value) {
    const std::string text = GetDlgItemText(id, 18);
    // An x of 12.3456 shown as 12.35 stays 12.3456 if untouched; typing 12.3 over it stores 12.3.
    if (text != shown) value = RealFromText(text);
  };
  read(kX, shownX_, values_.x);
  read(kY, shownY_, values_.y);
  read(kHeading, shownHeading_, values_.heading);
  return TBaseDialog::CanClose();
}

// Writes the name and a bracketed list of numbers, states and shape. For a new turtle, pen down,
// hidden and phase mode off are left unsaid; for an existing one they are spelled out, since it
// may be in the opposite state.
std::string MakeTurtleText(core::Interp& L, const MakeTurtleValues& v, bool exists) {
  const std::uint8_t language = L.dict.language;
  auto name = [&](std::uint16_t code) { return " " + core::NameOfCode(L, code, language); };
  // The names go through the one escaper, so that the text reads back as
  // these names whatever characters they hold.
  std::string text = core::IsNumberString(L, v.name) ? v.name : QuotedWord(v.name);
  text += " [" + RealText(v.x) + " " + RealText(v.y) + " " + RealText(v.heading);
  if (!v.penDown) text += name(kCodePenup);
  else if (exists) text += name(kCodePendown);
  if (v.shown) text += name(kCodeShowturtle);
  else if (exists) text += name(kCodeHideturtle);
  // The colon is taken off before escaping and put back after, so that it still marks a variable.
  if (!v.shape.empty()) text += " " + (v.shape[0] == ':' ? ":" + EscapedName(v.shape.substr(1)) : QuotedWord(v.shape));
  if (v.tell) text += name(kCodeTell);
  if (v.phaseMode || exists) {
    text += name(kCodeSetphasemode);
    if (!v.phaseMode) text += name(kCodeFalse);
  }
  text += "]";
  if (text.size() > 255) text.resize(255);
  return text;
}

// Creates no turtle: the answer is only the text, or 2 with the text empty when cancelled. A
// turtle template, if there is one, supplies the picture for the preview.
int MakeTurtleChooser(core::Interp& L, Window* parent, std::string& text, bool runEnabled, bool okEnabled) {
  MakeTurtleValues values;
  MakeTurtleRequest request;
  request.captionText = 16;
  request.runEnabled = runEnabled;
  request.okEnabled = okEnabled;
  if (L.turtleTemplate != core::kNil) request.currentPicture = graphics::TurtleAt(L, L.turtleTemplate)->shape;
  core::Rooted roots(L, request.currentPicture);
  const int answer = ExecDialog(std::make_unique<TMakeTurtleDialog>(L, parent, request, values));
  if (answer != 1 && answer != 107) {
    text.clear();
    return 2;
  }
  // Looked up after the dialog, because the name is typed there and decides whether the text must
  // spell out every state.
  text = MakeTurtleText(L, values, graphics::FindTurtle(L, values.name) != core::kNil);
  return answer;
}

// Edits the turtle under the point, with its name fixed, or sets up a new one at that place. Both
// end in DefineTurtle, which receives the position and heading as the turtle's home.
void MakeTurtleAtPoint(core::Interp& L, Window* parent, int x, int y) {
  MakeTurtleValues values;
  MakeTurtleRequest request;
  request.runEnabled = true;
  request.okEnabled = false;
  graphics::TurtleWorld& W = graphics::World(L);
  core::Node turtle = graphics::TurtleAtPoint(L, x, y);
  // Rooted before the dialog runs, since a collection may happen while it is open.
  core::Rooted roots(L, turtle, request.currentPicture);
  if (turtle != core::kNil) {
    const graphics::TurtleRecord* t = graphics::TurtleAt(L, turtle);
    // The length is bounded because a name that fills the whole field may have no terminating
    // zero.
    values.name.assign(t->name, strnlen(t->name, graphics::kTurtleNameMax));
    values.x = graphics::Real6Value(t->x);
    values.y = graphics::Real6Value(t->y);
    values.heading = graphics::Real6Value(t->heading);
    values.penDown = t->penState != graphics::kPenUp;
    values.shown = t->visible != 0;
    // Checked when the turtle belongs to the current tell level; SetupWindow then locks the box.
    values.tell = (t->tellMask & W.turtles.tellLevel) != 0;
    values.phaseMode = t->phaseMode != 0;
    request.currentPicture = t->shape;
    request.shapeLocked = t->boxByte != 0;
    request.nameEditable = false;
    request.captionText = 14;
  } else {
    // Window coordinates grow downward and turtle coordinates upward, so y is flipped: with the
    // origin at 200, 150 a click at 250, 100 gives x 50 and y 50.
    values.x = x - W.geometry.originX;
    values.y = W.geometry.originY - y;
    if (L.turtleTemplate != core::kNil) request.currentPicture = graphics::TurtleAt(L, L.turtleTemplate)->shape;
  }
  const int answer = ExecDialog(std::make_unique<TMakeTurtleDialog>(L, parent, request, values));
  if (answer != 1 && answer != 107) return;
  graphics::TurtleDefinition d;
  d.name = values.name;
  d.homeX = values.x;
  d.homeY = values.y;
  d.homeHeading = values.heading;
  d.penDown = values.penDown;
  d.visible = values.shown;
  d.phaseMode = values.phaseMode;
  d.join = values.tell;
  d.shapeSource = values.shape;
  graphics::DefineTurtle(L, d);
  // The error is shown in a box under the command's own name and then cleared. The early return
  // keeps a failed definition from marking the workspace as modified.
  if (L.errors.code != 0) {
    L.errors.name = core::NameOfCode(L, kCodeMaketurtle, L.dict.language);
    core::ReportErrorInBox(L, 0, core::TitleKind::Automatic, kCodeMaketurtle);
    core::ClearErrorState(L);
    return;
  }
  L.workspace.environmentModified = true;
}

// Lends the picture to the dialog through a variable called name, so the preview can find it as a
// colon and that name. Answers the new shape text, or nothing when the dialog was cancelled or the
// shape was left alone.
std::optional<std::string> EditShape(core::Interp& L, Window* parent, std::string_view name, core::Node picture) {
  const std::string own = ":" + std::string(name);
  core::SetBuriedVariable(L, picture, name);
  MakeTurtleValues values;
  values.name = std::string(name);
  values.shape = own;
  MakeTurtleRequest request;
  request.captionText = 14;
  request.nameEditable = false;
  request.runEnabled = false;
  request.okEnabled = true;
  request.shapeOnly = true;
  const int answer = ExecDialog(std::make_unique<TMakeTurtleDialog>(L, parent, request, values));
  // Runs after every outcome, so the variable does not keep holding the picture once the dialog
  // has ended.
  core::SetBuriedVariable(L, core::kNil, name);
  if (answer != IDOK || values.shape == own) return std::nullopt;
  return values.shape;
}

void InstallMakeTurtleCommand(core::Interp& L, environment::TMainWindow& main) {
  // The command keeps references to both objects, so they must live as long as it can be called.
  main.SetMakeTurtleCommand([&L, &main](int x, int y) { MakeTurtleAtPoint(L, &main, x, y); });
}

}  // namespace kestrawn::choosers
