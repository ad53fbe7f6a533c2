// The image engine's insides, shared by its operations: operands and their stack, the work image's pixels, and the steps every operation uses.
//
// Ownership is the invariant to keep in mind. An image operand either
// comes from an input picture (created = false: its bitmaps belong to that
// picture and are never deleted here) or was made in this call of image
// (created = true: the operand owns its bitmaps). An operation pops its
// operands into the stack's consumed list and pushes its result; after the
// operation the stack deletes every consumed bitmap of its own that the
// result does not hold, also when the operation failed. Whatever is still
// owned when the call ends, by a return or a resume at a catch frame, is
// deleted by the stack's destructor. A bitmap made by an operation is held
// by an OwnedBitmaps until it is pushed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/heap/NodeLayout.h"
#include "core/heap/Roots.h"
#include "core/values/Numbers.h"
#include "graphics/images/ImageState.h"
#include "graphics/images/Pictures.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/MonoBitmap.h"

namespace kestrawn::graphics {

struct TurtleWorld;

// The error of the engine: the parts of the instruction cannot be carried
// out in this order (too few operands, an operand of the wrong kind, a full
// stack, an output of mixed kinds).
inline constexpr std::uint16_t kErrImageOrder = 0x0805;
// A bitmap could not be made.
inline constexpr std::uint16_t kErrNoResources = 0x0105;
// A list that is no [red green blue] colour.
inline constexpr std::uint16_t kErrNotAColour = 0x1602;

struct ImageColour;
// Reads [r g b] (integers 0..255; elements after the third are ignored).
bool ReadColourList(core::Interp& L, core::Node list, ImageColour& out);

struct EngineImage {
  raster::BitmapHandle bitmap;
  raster::MaskHandle mask;
  int hotX = 0;
  int hotY = 0;
  int width = 0;
  int height = 0;
  bool created = false;
  // The input picture it was taken from; nil for an image made here.
  core::Node picture = core::kNil;
  bool Empty() const { return !bitmap; }
};

enum class OperandKind : std::uint8_t { Number, Value, Image };

struct Operand {
  OperandKind kind = OperandKind::Number;
  core::NumberRecord number;
  core::Node value = core::kNil;
  EngineImage image;
};

class OperandStack {
 public:
  static constexpr int kCapacity = 40;

  explicit OperandStack(core::Interp& L);
  ~OperandStack();
  OperandStack(const OperandStack&) = delete;
  OperandStack& operator=(const OperandStack&) = delete;

  int Size() const { return size_; }
  Operand& At(int i) { return slots_[std::size_t(i)]; }

  // Each push answers false with error 0x0805 when the stack is full.
  bool Push(const Operand& operand);
  bool PushImage(const EngineImage& image);
  bool PushNumber(const core::NumberRecord& number);

  // Each pop answers false with 0x0805 (nothing consumed) when the stack is
  // empty or the top operand is of another kind; the readers' own errors
  // come after the operand was consumed.
  bool PopImage(EngineImage& out);
  bool PopValue(core::Node& out);
  bool PopNumberOperand(core::NumberRecord& out);
  // A number clipped to lo..hi.
  bool PopInteger(int low, int high, int& out);
  bool PopReal(long double& out);
  // A colour: a number (-2 inverted, -1 transparent, 0..15 a standard
  // colour; clipped) or a list [r g b].
  bool PopColour(ImageColour& out);
  // A list of 0, 2 or 4 integers -32767..32767 (another length: 0x0002 with
  // the list); [exact] asks for that many (0x0805 otherwise).
  bool PopIntegerList(std::vector<int>& out, int exact = -1);

  // After an operation: deletes the consumed bitmaps of this call that
  // [result] (null for none) does not hold.
  void Settle(const EngineImage* result);
  // Empties every operand that holds one of these bitmaps.
  void ForgetBitmaps(const std::vector<std::uint16_t>& bitmaps, const std::vector<std::uint16_t>& masks);
  // Deletes the bitmaps of an image made in this call.
  void Release(EngineImage& image);

 private:
  void Consume(const EngineImage& image);

  core::Interp& L_;
  std::array<Operand, kCapacity> slots_;
  int size_ = 0;
  std::array<EngineImage, 4> consumed_;
  int consumedCount_ = 0;
  core::Rooted roots_;
};

// The pixels of an image: its colour bitmap and its mask (null when the
// image is opaque).
struct Pixels {
  std::shared_ptr<raster::ColorBitmap> colour;
  std::shared_ptr<raster::MonoBitmap> mask;
  bool Bit(int x, int y) const { return mask && mask->Contains(x, y) && mask->Bit(x, y); }
};

// What every operation works with.
struct Engine {
  core::Interp& L;
  TurtleWorld& W;
  OperandStack& stack;
  ImageEngineSettings& settings;

  Pixels PixelsOf(const EngineImage& image);
  // Error 0x0105 unless the drawing resources suffice for an operation.
  bool Begin();
  // Pops the one image an operation works on: false when that fails, when
  // the image is empty (it is pushed back as it is) or when Begin fails.
  bool PopImageToChange(EngineImage& image);
  // A new image of [width] x [height] (each at least 1) held by [owned],
  // black, with a mask (all opaque) when [withMask]; false with 0x0105 when
  // it cannot be made.
  bool NewBitmaps(OwnedBitmaps& owned, int width, int height, bool withMask);
  // Gives [image] a mask (all opaque) when it has none.
  bool AddMask(OwnedBitmaps& owned, int width, int height);
  // Fills with the right colour, with a mask when the right colour is
  // transparent or [forceMask]: transparent everywhere for a transparent
  // right colour, opaque otherwise.
  bool Clear(OwnedBitmaps& owned, int width, int height, bool forceMask);
  // New bitmaps holding a copy of [image].
  bool Duplicate(const EngineImage& image, OwnedBitmaps& owned);
  // The smallest box holding every pixel that is not the right colour (at
  // most 255 wide and high); true when it is smaller than the image.
  bool ForegroundBox(const EngineImage& image, int& left, int& top, int& right, int& bottom);
  // A new image of the rectangle (left, top)..(right, bottom) of [image]
  // (which may reach outside it: that part comes out in the right colour).
  bool Crop(const EngineImage& image, int left, int top, int right, int bottom, EngineImage& out,
            OwnedBitmaps& owned);
  // Crops [image] (held by [owned]) to its foreground when that is smaller.
  bool Trim(EngineImage& image, OwnedBitmaps& owned);
  // Pushes an image made from [owned]'s bitmaps; the stack owns them then.
  void PushMade(OwnedBitmaps& owned, int hotX, int hotY, int width, int height);
  void PushUnchanged(const EngineImage& image) { result = image; stack.PushImage(image); }

  // The image the operation pushed, for Settle.
  std::optional<EngineImage> result;
};

// The operations by keyword index; each pops its operands and pushes its
// result.
void OpSetLeftColour(Engine& E);
void OpSetRightColour(Engine& E);
void OpSetRaster(Engine& E);
void OpSetTransparentPut(Engine& E);
void OpSetFont(Engine& E);
void OpSetPenWidth(Engine& E);
void OpSetBevelWidth(Engine& E);
void OpSetDiagonalFill(Engine& E);
void OpDestroy(Engine& E);
void OpNew(Engine& E);
void OpReplace(Engine& E);
void OpReduce(Engine& E);
void OpHorizontalFlip(Engine& E);
void OpVerticalFlip(Engine& E);
void OpUpButton(Engine& E);
void OpDownButton(Engine& E);
void OpClear(Engine& E);
void OpText(Engine& E);
void OpPut(Engine& E);
void OpUnionPut(Engine& E);
void OpResize(Engine& E);
void OpCopy(Engine& E);
void OpRotate(Engine& E);
void OpTilt(Engine& E);
void OpHotSpot(Engine& E);
void OpFill(Engine& E);
void OpGet(Engine& E);
void OpRectangle(Engine& E);
void OpEllipse(Engine& E);
void OpLine(Engine& E);

// A new image made by NEW's rules from an integer list ([] [w h] [x y w h]).
void PushNewImage(Engine& E, const std::vector<int>& list);

}  // namespace kestrawn::graphics
