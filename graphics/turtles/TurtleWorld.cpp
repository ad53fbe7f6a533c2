// Installing the turtle world: the dispatcher, the hooks of ask and each, and the start-up steps.
#include "graphics/turtles/TurtleWorld.h"

#include "core/Interp.h"
#include "core/dict/Dispatch.h"
#include "core/heap/Allocator.h"
#include "graphics/boxes/Boxes.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/ImageFiles.h"
#include "graphics/images/ImagePrimitive.h"
#include "graphics/project/ProjectRecords.h"
#include "graphics/turtles/TurtleDispatch.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

namespace {

// What the evaluator's ask and each reach: the tell levels of the turtle set.
class TellLevelHooks final : public core::TurtleWorldHooks {
 public:
  bool AllLevelsUsed(core::Interp& L) override { return AllTellLevelsUsed(L); }
  // The graphics:: prefix is needed wherever a free function shares the member's name: inside the
  // class the bare name finds the member first, and the call would recurse without end.
  void OpenAskLevel(core::Interp& L) override { graphics::OpenAskLevel(L); }
  void PopTellLevel(core::Interp& L) override { graphics::PopTellLevel(L); }
  void EachBegin(core::Interp& L) override { graphics::EachBegin(L); }
  void EachStep(core::Interp& L) override { graphics::EachStep(L); }
  // Reads the flag that the latest EachBegin or EachStep left, so the answer belongs to that step
  // and must be asked for before another one runs.
  bool NoActiveTurtle(core::Interp& L) override { return !TurtleSetOf(L).eachLevelOpen; }
  void RefreshBoxesOf(core::Interp& L, core::Node record) override { graphics::RefreshBoxesOf(L, record); }
  bool IsTextBox(core::Interp& L, std::string_view name) override { return graphics::IsTextBox(L, name); }
  bool MakeTextBox(core::Interp& L, std::string_view name) override { return graphics::MakeTextBox(L, name); }
};

}  // namespace

TurtleSetState& TurtleSetOf(core::Interp& L) { return World(L).turtles; }

TurtleEngineState& EngineOf(core::Interp& L) { return World(L).engine; }

void InitTurtleWorld(core::Interp& L) {
  TurtleSetState& S = TurtleSetOf(L);
  // The picture without images: a picture word with no data.
  S.emptyImage = core::NewWord(L, core::kPicture, 0);
  core::At<core::WordNode>(L, S.emptyImage)->length = 0;
  ApplyGeometryChange(L);
  // The shape goes into the template that new turtles are made from, so this step comes before
  // turtle "0" is made.
  LoadDefaultShape(L);
  MakeDefaultTurtle(L);
}

std::unique_ptr<TurtleWorld> InstallTurtleWorld(core::Interp& L, const TurtleWorldConfig& config,
                                                core::StartupHooks& hooks) {
  std::unique_ptr<TurtleWorld> world = MakeTurtleWorld(L, config);
  // This function has registered nothing yet at this point, so a null answer leaves the
  // dispatcher, the shape loaders and the hooks in both sets without an entry from here.
  if (!world) return nullptr;
  world->tellHooks = std::make_unique<TellLevelHooks>();
  core::RegisterDispatcher(L, core::Unit::Turtles, TurtlePrimitiveDispatch);
  InstallShapeLoaders(L);
  InstallProjectRecords(L);
  ResetImageEngine(L);
  InstallBoxes(L);

  // The hooks capture nothing and reach the world through the interpreter they are handed, so the
  // caller must keep the returned world alive as long as one of them can run. Turtle "0" does not
  // exist on return; it is made when buildWorld is called.
  hooks.buildWorld = [](core::Interp& L) { InitTurtleWorld(L); };
  hooks.afterError = [](core::Interp& L) { ResetTellLevel(L); };
  core::WorkspaceHooks& w = L.workspace.hooks;
  w.insideAskOrEach = [](core::Interp& L) { return InsideAskOrEach(L); };
  w.resetTellLevel = [](core::Interp& L) { ResetTellLevel(L); };
  w.resetTurtles = [](core::Interp& L) {
    ResetImageEngine(L);
    LoadDefaultShape(L);
    ResetGraphics(L);
  };
  // A workspace reset puts the program palette back where the display keeps
  // one.
  w.usesPalette = [](core::Interp& L) { return World(L).palette.PaletteDisplay(); };
  w.resetPalette = [](core::Interp& L) { ResetPalette(L, true); };
  return world;
}

}  // namespace kestrawn::graphics
