// The turtle world's construction and the link through which the interpreter reaches it.
#include "graphics/World.h"

#include "core/heap/Allocator.h"

#include "core/heap/Collector.h"
#include "core/errors/Fatal.h"
#include "graphics/images/ImagePrimitive.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {
namespace {

// L.eval.turtleWorld points here: the evaluator sees the hooks of ask and
// each, and the graphics code finds its world through the back pointer.
class WorldLink final : public core::TurtleWorldHooks {
 public:
  explicit WorldLink(TurtleWorld& world) : world(world) {}

  // Until tellHooks is set, the forwards act as in a world without a turtle set: steps do nothing
  // and questions get a fixed answer, here that levels are still free.
  bool AllLevelsUsed(core::Interp& L) override {
    return world.tellHooks ? world.tellHooks->AllLevelsUsed(L) : false;
  }
  void OpenAskLevel(core::Interp& L) override {
    if (world.tellHooks) world.tellHooks->OpenAskLevel(L);
  }
  void PopTellLevel(core::Interp& L) override {
    if (world.tellHooks) world.tellHooks->PopTellLevel(L);
  }
  void EachBegin(core::Interp& L) override {
    if (world.tellHooks) world.tellHooks->EachBegin(L);
  }
  void EachStep(core::Interp& L) override {
    if (world.tellHooks) world.tellHooks->EachStep(L);
  }
  bool NoActiveTurtle(core::Interp& L) override {
    // The one fallback that is true: without a turtle set no turtle can be active.
    return world.tellHooks ? world.tellHooks->NoActiveTurtle(L) : true;
  }
  void RefreshBoxesOf(core::Interp& L, core::Node record) override {
    if (world.tellHooks) world.tellHooks->RefreshBoxesOf(L, record);
  }
  // Goes straight to the graphics function, so it works before tellHooks is set. The graphics::
  // qualifier is needed, since the bare name would find this method and recurse.
  core::Node ImagePrimitive(core::Interp& L, std::uint8_t given) override {
    return graphics::ImagePrimitive(L, given);
  }
  bool IsTextBox(core::Interp& L, std::string_view name) override {
    return world.tellHooks ? world.tellHooks->IsTextBox(L, name) : false;
  }
  bool MakeTextBox(core::Interp& L, std::string_view name) override {
    return world.tellHooks ? world.tellHooks->MakeTextBox(L, name) : false;
  }

  TurtleWorld& world;
};

}  // namespace

// Members are built in the order World.h declares them: guarded before palette, and both before
// canvas, which takes references to them. config.gdi must not be null.
TurtleWorld::TurtleWorld(core::Interp& interp, const TurtleWorldConfig& config)
    : L(interp),
      gdi(*config.gdi),
      guarded(*config.gdi, [&interp] { core::BigClean(interp); }),
      palette(guarded, config.paletteDisplay, config.devicePaletteSize, raster::kStandardColors),
      canvas(guarded, palette) {
  canvas.defaultWidth = config.canvasWidth;
  canvas.defaultHeight = config.canvasHeight;
  canvas.SetBigClean([&interp] { core::BigClean(interp); });
  // The collector deletes the bitmaps of the images it finds dead.
  interp.heap.deleteBitmap = [&gdi = gdi](std::uint16_t handle, bool mask) {
    // The heap passes a bare 16-bit handle, so the mask flag alone decides which handle type it is
    // deleted as.
    if (mask) gdi.Delete(raster::MaskHandle{handle});
    else gdi.Delete(raster::BitmapHandle{handle});
  };
}

TurtleWorld::~TurtleWorld() {
  // The images still alive give their bitmaps back before the drawing
  // objects go; the heap outlives the world.
  core::DeleteAllImageBitmaps(L);
  L.heap.deleteBitmap = nullptr;
  // Clears the pointer only while it is this world's own link; another world's link installed
  // since then stays.
  if (L.eval.turtleWorld == link.get()) L.eval.turtleWorld = nullptr;
}

TurtleWorld* FindWorld(core::Interp& L) {
  // The cast gives null both for no hooks at all and for hooks of another class.
  auto* link = dynamic_cast<WorldLink*>(L.eval.turtleWorld);
  return link ? &link->world : nullptr;
}

TurtleWorld& World(core::Interp& L) {
  TurtleWorld* world = FindWorld(L);
  // The dereference below relies on FatalError not returning.
  if (!world) core::FatalError(L, 191);
  return *world;
}

std::unique_ptr<TurtleWorld> MakeTurtleWorld(core::Interp& L, const TurtleWorldConfig& config) {
  auto world = std::make_unique<TurtleWorld>(L, config);
  // On failure the world is destroyed before it was linked, so L.eval.turtleWorld keeps its old
  // value.
  if (!world->canvas.Setup(config.canvasWidth, config.canvasHeight)) return nullptr;
  world->canvas.AttachWindow(config.window);
  // Bounds are inclusive: 640 by 480 gives right 639, bottom 479 and, by integer division, the
  // origin 319, 239.
  world->geometry = GraphGeometry{0,
                                  0,
                                  world->canvas.Width() - 1,
                                  world->canvas.Height() - 1,
                                  (world->canvas.Width() - 1) / 2,
                                  (world->canvas.Height() - 1) / 2};
  // Linked last, so the evaluator cannot reach a half-built world. The link's reference stays good
  // when the unique_ptr is moved, because the world itself does not move.
  world->link = std::make_unique<WorldLink>(*world);
  L.eval.turtleWorld = world->link.get();
  return world;
}

}  // namespace kestrawn::graphics
