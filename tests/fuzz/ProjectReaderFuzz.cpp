// The project reader over arbitrary bytes, with the turtle world's records
// (pictures, turtles, objects) and the settings applied: no input may crash
// it, hang it or make it use memory without bound.
#include <sys/mman.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/files/FilePrimitives.h"
#include "core/io/TextIo.h"
#include "core/project/Project.h"
#include "core/startup/TopLevel.h"
#include "core/workspace/Workspace.h"
#include "graphics/World.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/raster/GdiObjects.h"
#include "tests/support/TextHost.h"

namespace {

using namespace kestrawn;

// A host that forgets what is written, so that a long run keeps no output.
class QuietHost final : public test::TextHost {
 public:
  void WriteText(std::string_view) override {}
  void ShowErrorDialog(std::string_view, std::string_view, std::string_view) override {}
};

// An interpreter with the turtle world on a small canvas.
struct Session {
  Session() : L(host, core::HeapConfig::FromEnvironment()) {
    core::LoadEnglishNames(L);
    core::RegisterTextIo(L);
    core::RegisterWorkspace(L);
    core::RegisterDataUnit(L);
    core::InitFiles(L, "");
    core::InstallProjectFiles(L);
    graphics::TurtleWorldConfig config;
    config.gdi = &gdi;
    config.canvasWidth = 64;
    config.canvasHeight = 48;
    world = graphics::InstallTurtleWorld(L, config, hooks);
    if (!world) std::abort();
    graphics::InitTurtleWorld(L);
    L.savedRootCount = L.roots.Count();
  }
  QuietHost host;
  core::Interp L;
  raster::GdiObjects gdi;
  core::StartupHooks hooks;
  std::unique_ptr<graphics::TurtleWorld> world;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept to the end of the process: fonts are released only while it lives.
  new QGuiApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh workspace now and then, so that the names the inputs define do
  // not pile up over a long run.
  // The last one is left to the end of the process, after the application.
  static Session* session = nullptr;
  static unsigned runs = 0;
  if (session == nullptr || ++runs % 200 == 0) {
    delete session;
    session = new Session;
  }
  int fd = memfd_create("project", MFD_CLOEXEC);
  if (fd < 0) return 0;
  for (std::size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  core::Interp& L = session->L;
  // Strict and tolerant loads, both applying the settings.
  for (std::uint8_t flags : {std::uint8_t(core::kLoadSettings), std::uint8_t(core::kLoadSettings | core::kLoadTolerant)}) {
    lseek(fd, 0, SEEK_SET);
    core::LoadProject(L, "fuzz.lgp", flags, 0, fd);
    core::ClearErrorState(L);
  }
  close(fd);
  return 0;
}
