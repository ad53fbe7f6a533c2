// The registry of loaded extension libraries and the context their services
// receive. Internal to core/extensions.
#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/Interp.h"
#include "core/extensions/Extensions.h"

namespace kestrawn::core {
struct ExtensionRegistry;
}

// The context every service and name callback receives: the registry of the
// interpreter that loaded the library.
struct kw_context {
  kestrawn::core::ExtensionRegistry* registry;
};

namespace kestrawn::core {

// One loaded library and its entry points.
struct Extension {
  void* module = nullptr;
  std::string fileName;
  std::uint16_t firstCode = 0;
  std::uint16_t lastCode = 0;
  decltype(&LOGODLLINIT) init = nullptr;
  decltype(&DOIT) doit = nullptr;
  decltype(&INITTABLE) initTable = nullptr;
  decltype(&INITTABLEVERZIA) initTableLocal = nullptr;
  decltype(&INITTABLETEST) initTableTest = nullptr;
  decltype(&INITMENU) initMenu = nullptr;
  decltype(&REACTMESSAGE) reactMessage = nullptr;
  decltype(&CHOOSERS) choosers = nullptr;
  bool hasHelp = false;
  decltype(&SAYERROR) sayError = nullptr;
  decltype(&GETERRORREC) errorRec = nullptr;
  decltype(&GETERRORTITLE) errorTitle = nullptr;
  decltype(&FINDLINE) findLine = nullptr;
  decltype(&HISTLINE) histLine = nullptr;

  bool Holds(std::uint16_t code) const { return code >= firstCode && code <= lastCode; }
};

struct ExtensionRegistry {
  explicit ExtensionRegistry(Interp& interp);
  ~ExtensionRegistry();
  ExtensionRegistry(const ExtensionRegistry&) = delete;
  ExtensionRegistry& operator=(const ExtensionRegistry&) = delete;

  void UnloadAll();

  Interp& L;
  kw_context context{this};
  kw_services services{};
  std::vector<Extension> loaded;
  std::vector<std::pair<std::string, ExtensionRefusal>> log;
  ExtensionWindowServices windows;

  // What a service caught while an entry point runs; thrown again when the
  // entry point returns.
  std::exception_ptr pending;
  // The library whose names are being registered, and in which language.
  const Extension* registering = nullptr;
  std::uint8_t registeringLanguage = 0;

  // Texts handed out zero-terminated; each stays valid until the next call
  // that fills it.
  std::string versionText;
  std::string titleText;
  std::string messageText;
  std::string detailText;
};

// The interpreter's registry, made on first use.
ExtensionRegistry& Registry(Interp& L);
// The registry when one was made, else nullptr.
ExtensionRegistry* RegistryIfAny(const Interp& L);

// Calls an entry point of a library. Temporary roots the library registered
// and did not drop are dropped when it returns (they point into its frames),
// and what a service caught while it ran is thrown again here.
template <class F>
auto CallEntry(ExtensionRegistry& r, F&& entry) {
  struct RootScope {
    Interp& L;
    std::size_t saved;
    ~RootScope() {
      if (L.roots.temp.size() > saved) L.roots.temp.resize(saved);
    }
  } scope{r.L, r.L.roots.temp.size()};
  if constexpr (std::is_void_v<decltype(entry())>) {
    entry();
    if (r.pending) std::rethrow_exception(std::exchange(r.pending, nullptr));
  } else {
    auto result = entry();
    if (r.pending) std::rethrow_exception(std::exchange(r.pending, nullptr));
    return result;
  }
}

// The five services handed to every library.
kw_services MakeServices(ExtensionRegistry& r);

}  // namespace kestrawn::core
