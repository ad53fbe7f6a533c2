// The button-edit dialog.
//
// The record's pictures are Logo values: the collector owns their bitmaps.
// The dialog only replaces or drops its reference to them, so a picture
// that a variable or another button still holds is never harmed by an
// edit.
#include "choosers/palette/ButtonEditDialog.h"

#include <algorithm>

#include "choosers/ChooserTemplates.h"
#include "choosers/maketurtle/MakeTurtleDialog.h"
#include "choosers/maketurtle/NumericEdit.h"
#include "choosers/maketurtle/ShapePreview.h"
#include "choosers/palette/ButtonPalette.h"
#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Roots.h"
#include "core/reader/Reader.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Masks.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"
#include "graphics/turtles/TurtleRecord.h"
#include "platform/dialog/Control.h"
#include "platform/system/Beep.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/SystemMetrics.h"
#include "platform/window/Dialog.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

constexpr MessageId kDrawPreviews = WM_USER + 103;
constexpr int kLabelBuffer = 32;
constexpr int kInstructionEditLimit = 63;
constexpr raster::ColorRef kPreviewGrey = 0x808080;

int PictureImages(core::Interp& L, core::Node picture) { return graphics::PictureLength(L, picture); }

}  // namespace

TButtonEditDialog::TButtonEditDialog(core::Interp& L, Window* parent, ButtonDef& def, int index,
                                     raster::Font systemFont)
    : TEditLineDialog(parent, ChooserTemplate("OTAZKABUT"), environment::DialogText(478) + " " + std::to_string(index),
                      environment::DialogText(479), label_, kLabelBuffer),
      L_(L),
      def_(def),
      font_(std::move(systemFont)),
      label_(def.label),
      pictureMode_(def.pictures != core::kNil),
      hiddenMode_(def.geometryGiven && def.w == 0),
      oldX_(def.x),
      oldY_(def.y),
      oldW_(def.w),
      oldH_(def.h) {}

const MessageTable& TButtonEditDialog::Table() {
  static const MessageTable table = MessageTable::Of<TButtonEditDialog>(
      &TBaseDialog::Table(), {{WM_COMMAND, &TButtonEditDialog::OnCommand},
                              {WM_PAINT, &TButtonEditDialog::OnPaint},
                              {kDrawPreviews, &TButtonEditDialog::OnDrawPreviews}});
  return table;
}

Control* TButtonEditDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  if (t.id == kLabel) return new TWouldBeEdit(this, t, rect, [this](const std::string& s) { return LabelFits(s); });
  return TEditLineDialog::MakeControl(t, rect);
}

bool TButtonEditDialog::LabelFits(const std::string& label) const {
  if (label.size() > kLabelLimit) return false;
  const std::optional<long> width = GetDlgItemInt(kWidth, true);
  return !width || font_.TextExtent(label).cx <= *width - 8;
}

void TButtonEditDialog::SetupWindow() {
  TEditLineDialog::SetupWindow();
  environment::SetItemTexts(*this, {{kShowAll, 53}, {117, 152}, {103, 153}, {kTextFace, 154}, {kPictureFace, 155},
                                    {kHidden, 156}, {kLoadPicture, 21}, {kEditPicture, 157}, {kFrame, 158},
                                    {109, 64}, {111, 65}, {105, 18}, {107, 19}});
  CheckDlgButton(hiddenMode_ ? kHidden : pictureMode_ ? kPictureFace : kTextFace, 1);
  if (pictureMode_ || hiddenMode_) {
    EnableItem(kShowAll, false);
  } else {
    // Folded: the dialog ends at the separator until "show the rest".
    fullRect_ = WindowRect();
    const Rect client = ClientRect();
    const int cut = client.Height() - Units().Y(70);
    Move(Rect::FromSize(fullRect_.left, fullRect_.top, fullRect_.Width(), fullRect_.Height() - cut));
    folded_ = true;
  }
  if (auto* e = ItemAs<EditControl>(kInstruction)) e->SetLimit(kInstructionEditLimit);
  std::string instruction = def_.instruction;
  if (!instruction.empty() && instruction.back() == '\r') instruction.pop_back();
  SetDlgItemText(kInstruction, instruction);
  SetDlgItemInt(kX, def_.x, true);
  SetDlgItemInt(kY, def_.y, true);
  SetDlgItemInt(kWidth, def_.w, true);
  SetDlgItemInt(kHeight, def_.h, true);
  if (hiddenMode_) HiddenMode();
  else if (pictureMode_) PictureMode();
  else TextMode();
}

void TButtonEditDialog::TextMode() {
  pictureMode_ = false;
  ShowItem(kUpPreview, false);
  ShowItem(kDownPreview, false);
  for (int id : {109, 110, 111, 112}) ShowItem(id, true);
  for (int id : {kLoadPicture, kEditPicture, kFrame}) EnableItem(id, false);
  EnableItem(kLabel, true);
}

void TButtonEditDialog::PictureMode() {
  pictureMode_ = true;
  ShowItem(kUpPreview, true);
  ShowItem(kDownPreview, true);
  for (int id : {109, 110, 111, 112}) ShowItem(id, false);
  // Loading and editing both choose the shape through the image dialog.
  const bool chooser = MakeTurtleChoosersInUse().image != nullptr;
  EnableItem(kLoadPicture, chooser);
  EnableItem(kEditPicture, chooser);
  EnableItem(kFrame, true);
  EnableItem(kLabel, false);
  Post(kDrawPreviews);
}

void TButtonEditDialog::HiddenMode() {
  ShowItem(kUpPreview, false);
  ShowItem(kDownPreview, false);
  for (int id : {109, 110, 111, 112}) ShowItem(id, true);
  for (int id : {kLoadPicture, kEditPicture, kFrame, kLabel}) EnableItem(id, false);
}

void TButtonEditDialog::Unfold() {
  if (folded_) Move(fullRect_);
  folded_ = false;
  EnableItem(kShowAll, false);
}

void TButtonEditDialog::LoadPicture() {
  std::string name;
  std::vector<int> phases;
  const auto& image = MakeTurtleChoosersInUse().image;
  if (!image || image(*this, name, phases) == 2 || name.empty()) return;
  std::sort(phases.begin(), phases.end());
  TakePicture(name, phases);
}

// The faces are edited in the make-turtle dialog, which serves as the shape
// editor: it opens on the record's pictures (the default turtle shape when
// there are none) under the buried name intern.edit, with only its shape
// button, OK and Cancel to use. What it can do there is choose another
// shape, a file or a variable (phases of either come back in the variable
// intern.shape), and see it in its preview; after OK that shape is loaded
// as button 115 loads a file. The pictures themselves are not changed
// there.
void TButtonEditDialog::EditPicture() {
  core::Node pictures = def_.pictures;
  if (pictures == core::kNil && L_.turtleTemplate != core::kNil)
    pictures = graphics::TurtleAt(L_, L_.turtleTemplate)->shape;
  core::Rooted roots(L_, pictures);
  const std::optional<std::string> shape = EditShape(L_, this, "intern.edit", pictures);
  SetFocusItem(kEditPicture);
  if (shape) TakePicture(*shape, {});
}

void TButtonEditDialog::TakePicture(const std::string& shape, const std::vector<int>& phases) {
  // The first two of the phases chosen become the faces (one is taken
  // twice).
  core::Node picture = ShapePhases(L_, shape, phases);
  core::Rooted roots(L_, picture);
  // A picture that cannot be read leaves the record's pictures as they were.
  if (L_.errors.code != 0 || PictureImages(L_, picture) == 0) {
    MessageBeep(0);
    core::ClearErrorState(L_);
    return;
  }
  core::Node faces = LoadButtonPicture(L_, picture);
  if (faces == core::kNil) {
    core::ClearErrorState(L_);
    return;
  }
  def_.pictures = faces;
  UpdatePreviews();
}

void TButtonEditDialog::MakeFrame() {
  if (PictureImages(L_, def_.pictures) == 0) return;
  graphics::TurtleWorld& W = graphics::World(L_);
  const int n = PictureImages(L_, def_.pictures);
  graphics::ImageView up = graphics::ReadImage(L_, graphics::PictureImage(L_, def_.pictures, 0));
  graphics::ImageView down = graphics::ReadImage(L_, graphics::PictureImage(L_, def_.pictures, n > 1 ? 1 : 0));
  raster::BitmapHandle faces[2] = {up.bitmap, down.bitmap};
  int width = 0, height = 0;
  if (!graphics::MakeButtonFaces(W.guarded, width, height, faces, up.width, up.height, true)) {
    MessageBeep(0);
    return;
  }
  // The new faces belong to new images; the old pictures stay as they are.
  graphics::OwnedBitmaps upFace(W.gdi, faces[0], {}), downFace(W.gdi, faces[1], {});
  core::Node images[2] = {core::kNil, core::kNil};
  core::Rooted roots(L_, images[0], images[1]);
  images[0] = graphics::NewImageNode(L_, upFace, 0, 0, width, height);
  images[1] = graphics::NewImageNode(L_, downFace, 0, 0, width, height);
  def_.pictures = graphics::NewPictureOf(L_, images);
  UpdatePreviews();
}

LResult TButtonEditDialog::OnPaint(Message& m) {
  LResult r = Inherited(TBaseDialog::Table(), m);
  Post(kDrawPreviews);
  return r;
}

LResult TButtonEditDialog::OnDrawPreviews(Message&) {
  PumpPendingMessages();
  UpdatePreviews();
  return 0;
}

void TButtonEditDialog::UpdatePreviews() {
  if (!pictureMode_ || IsDlgButtonChecked(kHidden)) return;
  graphics::TurtleWorld* W = graphics::FindWorld(L_);
  const int n = PictureImages(L_, def_.pictures);
  for (int i = 0; i < 2; ++i) {
    Control* frame = Item(i == 0 ? kUpPreview : kDownPreview);
    if (frame == nullptr || !frame->IsCreated()) continue;
    // The faces are opaque: their masks are not drawn.
    graphics::ImageView face;
    std::shared_ptr<raster::ColorBitmap> pixels;
    if (W != nullptr && i < n) {
      face = graphics::ReadImage(L_, graphics::PictureImage(L_, def_.pictures, i));
      pixels = W->gdi.Get(face.bitmap);
    }
    DrawIntoWindow(*frame, [&](raster::DeviceContext& dc) {
      const raster::Rect box = ToRaster(frame->ClientRect());
      dc.FillRect({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, raster::Brush::Solid(kPreviewGrey));
      if (pixels) DrawPreviewImage(dc, box, *pixels, nullptr, face.width, face.height, false);
    });
  }
}

LResult TButtonEditDialog::OnCommand(Message& m) {
  if (CommandNotify(m) == BN_CLICKED) {
    switch (CommandId(m)) {
      case kTextFace: TextMode(); return 0;
      case kPictureFace: PictureMode(); return 0;
      case kHidden: HiddenMode(); return 0;
      case kShowAll: Unfold(); return 0;
      case kLoadPicture: LoadPicture(); return 0;
      case kEditPicture: EditPicture(); return 0;
      case kFrame: MakeFrame(); return 0;
      default: break;
    }
  }
  return Inherited(TBaseDialog::Table(), m);
}

bool TButtonEditDialog::Refuse(int id) {
  MessageBeep(0);
  core::ClearErrorState(L_);
  SetFocusItem(id);
  return false;
}

bool TButtonEditDialog::CanClose() {
  if (!TEditLineDialog::CanClose()) return false;
  ButtonDef out = def_;
  core::Rooted outRoots(L_, out.pictures);
  // The instruction as the reader reads it, printed back.
  std::string instruction;
  {
    core::Node list = core::ParseStringToList(L_, GetDlgItemText(kInstruction, kInstructionEditLimit));
    core::Rooted roots(L_, list);
    if (L_.errors.code != 0 || !PrintWithin(L_, list, kInstructionLimit, instruction)) return Refuse(kInstruction);
    if (!instruction.empty()) instruction += '\r';
  }
  std::int16_t values[4];
  const int ids[4] = {kX, kY, kWidth, kHeight};
  for (int i = 0; i < 4; ++i) {
    const std::optional<long> v = GetDlgItemInt(ids[i], true);
    if (!v || *v < -32768 || *v > 32767) return Refuse(ids[i]);
    values[i] = static_cast<std::int16_t>(*v);
  }
  out.instruction = instruction;
  out.x = values[0];
  out.y = values[1];
  out.w = values[2];
  out.h = values[3];
  if (!out.geometryGiven)
    out.geometryGiven = out.x != oldX_ || out.y != oldY_ || out.w != oldW_ || out.h != oldH_;
  bool picture = pictureMode_;
  if (IsDlgButtonChecked(kHidden)) {
    out.geometryGiven = true;
    out.x = out.y = out.w = out.h = 0;
    picture = false;
  }
  out.label.clear();
  if (IsDlgButtonChecked(kTextFace)) {
    core::Node list = core::ParseStringToList(L_, label_);
    core::Rooted roots(L_, list);
    std::string printed;
    if (L_.errors.code != 0 || !PrintWithin(L_, list, kLabelLimit, printed)) return Refuse(kLabel);
    if (font_.TextExtent(printed).cx > out.w - 8) return Refuse(kLabel);
    out.label = printed;
  }
  if (picture) {
    if (PictureImages(L_, out.pictures) > 0) {
      graphics::ImageView first = graphics::ReadImage(L_, graphics::PictureImage(L_, out.pictures, 0));
      out.w = static_cast<std::int16_t>(first.width);
      out.h = static_cast<std::int16_t>(first.height);
      out.geometryGiven = true;
    }
  } else {
    // Only the reference goes: the pictures may still be shown elsewhere.
    out.pictures = core::kNil;
  }
  def_ = out;
  core::ClearErrorState(L_);
  return true;
}

bool RunButtonEditDialog(core::Interp& L, Window* parent, ButtonDef& def, int index, const raster::Font& systemFont) {
  return ExecDialog(std::make_unique<TButtonEditDialog>(L, parent, def, index, systemFont)) == IDOK;
}

}  // namespace kestrawn::choosers
