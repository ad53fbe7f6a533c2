// Loading extension libraries, and the calls into their entry points.
//
// Which files are loaded is a question of safety: a library runs with every
// right of the user. Only regular files named "*.so" (not hidden) in the
// program's own directory qualify, owned by root or the user and writable by
// nobody else, in a directory that is neither the current one nor writable
// by others. All required entry points are bound before the library's
// LOGODLLINIT runs, so a half-bound library never runs any code of ours.
#include "core/extensions/Registry.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/dict/Dictionary.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/io/OutputSink.h"
#include "core/text/Texts.h"

namespace kestrawn::core {

// The service table is built together with the registry, because Register hands its address to
// LOGODLLINIT and CallDllDoit passes it with each instruction.
ExtensionRegistry::ExtensionRegistry(Interp& interp) : L(interp) { services = MakeServices(*this); }

ExtensionRegistry::~ExtensionRegistry() { UnloadAll(); }

// Libraries are closed in the reverse of load order. Clearing the list drops the entry pointers
// that led into the closed modules, and makes a second call harmless: the destructor after
// UnloadExtensions finds nothing left to close.
void ExtensionRegistry::UnloadAll() {
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) dlclose(it->module);
  loaded.clear();
}

// Creates the registry on first use, so the window services can be set before anything is loaded.
// The heap object keeps its address for as long as L owns it, which the pointers given to
// libraries rely on.
ExtensionRegistry& Registry(Interp& L) {
  if (!L.extensions) L.extensions = std::make_unique<ExtensionRegistry>(L);
  return *L.extensions;
}

// Null until Registry has been called once. Callers that only ask use this one, so that a question
// creates no registry. The result is not const even for a const Interp, which lets CallDllErrorRec
// and CallDllErrorTitle enter a library.
ExtensionRegistry* RegistryIfAny(const Interp& L) { return L.extensions.get(); }

namespace {

// "Extensions: " before the names of the loaded libraries.
constexpr std::uint16_t kTextExtensionsLoaded = 4950;

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

bool TrustedOwner(const struct stat& s) { return s.st_uid == 0 || s.st_uid == geteuid(); }

// Group write counts as well as write for all: mode 0775 is refused because of the group bit, 0755
// passes.
bool WritableByOthers(const struct stat& s) { return (s.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Whether a library may be loaded from [directory] at all.
bool TrustedDirectory(const std::string& directory) {
  // Both paths are resolved before they are compared, so the current directory is recognised
  // through a symbolic link or a spelling such as "." too. A path that cannot be resolved comes
  // back empty and is refused.
  std::string real = RealPath(directory);
  if (real.empty()) return false;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) != nullptr && RealPath(cwd) == real) return false;
  struct stat s{};
  if (stat(real.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) return false;
  return TrustedOwner(s) && !WritableByOthers(s);
}

bool LibraryName(const std::string& name) {
  // The size test asks for at least one character before the suffix: "a.so" passes, while ".so",
  // ".a.so" and "a.so.1" do not.
  return name.size() > 3 && name[0] != '.' && name.compare(name.size() - 3, 3, ".so") == 0;
}

ExtensionRefusal CheckFile(const std::string& path) {
  struct stat s{};
  // stat follows symbolic links, so a link is judged by the type, owner and mode of the file it
  // points to.
  if (stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return ExtensionRefusal::NotAFile;
  if (!TrustedOwner(s) || WritableByOthers(s)) return ExtensionRefusal::Permissions;
  return ExtensionRefusal::None;
}

// Looks up one entry point and casts it to the type of the field that receives it. A name the
// module lacks leaves the field null; for required entries the result matters, for optional ones
// the callers test the field before each call.
template <class F>
bool Bind(void* module, const char* name, F& entry) {
  entry = reinterpret_cast<F>(dlsym(module, name));
  return entry != nullptr;
}

// Loads one library; its refusal, or None when it was registered.
ExtensionRefusal Register(ExtensionRegistry& r, const std::string& directory, const std::string& name) {
  if (r.loaded.size() >= KW_MAX_EXTENSIONS) return ExtensionRefusal::TooMany;
  std::string path = directory + "/" + name;
  if (ExtensionRefusal refusal = CheckFile(path); refusal != ExtensionRefusal::None) return refusal;
  // RTLD_NOW resolves the library's undefined functions here, so an unresolved one shows up as
  // NotLoadable and not in the middle of a later call. RTLD_LOCAL keeps its symbols from serving
  // libraries loaded after it, so each can define the same entry names.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return ExtensionRefusal::NotLoadable;
  Extension x;
  x.module = module;
  x.fileName = name;
  bool bound = Bind(module, "LOGODLLINIT", x.init) && Bind(module, "DOIT", x.doit) &&
               Bind(module, "INITTABLE", x.initTable) && Bind(module, "INITTABLEVERZIA", x.initTableLocal) &&
               Bind(module, "INITTABLETEST", x.initTableTest) && Bind(module, "INITMENU", x.initMenu) &&
               Bind(module, "REACTMESSAGE", x.reactMessage) && Bind(module, "CHOOSERS", x.choosers);
  if (!bound) {
    dlclose(module);
    return ExtensionRefusal::MissingEntry;
  }
  x.hasHelp = dlsym(module, "HELP") != nullptr;
  // The results of these five are ignored on purpose: a library without them is still accepted.
  Bind(module, "SAYERROR", x.sayError);
  Bind(module, "GETERRORREC", x.errorRec);
  Bind(module, "GETERRORTITLE", x.errorTitle);
  Bind(module, "FINDLINE", x.findLine);
  Bind(module, "HISTLINE", x.histLine);
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  bool accepted = CallEntry(r, [&] { return x.init(&first, &last, &r.services); }) != 0;
  // The range includes both ends, so first equal to last claims a single code. Overlap with an
  // earlier library is not refused: if the first holds 1000 to 1999 and the next 1500 to 2500,
  // code 1700 goes to the first.
  if (!accepted || first > last) {
    dlclose(module);
    return ExtensionRefusal::Refused;
  }
  x.firstCode = first;
  x.lastCode = last;
  // Added only after it has accepted, so the loops over `loaded` never meet a refused library.
  r.loaded.push_back(std::move(x));
  return ExtensionRefusal::None;
}

// The name callback of INITTABLE and INITTABLEVERZIA: a name for a code of
// the registering library's own range above the built-in codes.
void RegisterName(kw_context* c, std::uint16_t code, std::uint8_t inputs, std::uint8_t kind, std::uint8_t argMask,
                  const char* name) {
  ExtensionRegistry& r = *c->registry;
  // After one failure the remaining names of this call are ignored, so the first exception is the
  // one that is kept. `registering` is set only while RegisterNames runs; at other times the
  // callback does nothing.
  if (r.pending || r.registering == nullptr || name == nullptr) return;
  std::string_view text(name);
  // The kind is checked before it is cast to PrimitiveKind below. A name with a space in it, an
  // empty one or one above 255 bytes is dropped silently, and the library is not told.
  bool valid = code >= kFirstExtensionCode && r.registering->Holds(code) && (kind == 1 || kind == 2) &&
               !text.empty() && text.size() <= 255 && text.find(' ') == std::string_view::npos;
  if (!valid) return;
  PrimitiveRow row{code, inputs, static_cast<PrimitiveKind>(kind), argMask, Unit::Extension, text, text};
  // This runs below the library's own frames, so the exception is stored here instead of leaving
  // the callback.
  try {
    AddPrimitiveName(r.L, row, text, r.registeringLanguage);
  } catch (...) {
    r.pending = std::current_exception();
  }
}

std::uint8_t NameConflicts(kw_context* c, const char* name) {
  ExtensionRegistry& r = *c->registry;
  if (name == nullptr) return 0;
  Node record = FindWordByName(r.L, name);
  // A word that merely exists is no conflict; it must also have a definition.
  return record != kNil && At<WordRecord>(r.L, record)->definition != kNil;
}

void RegisterNames(Interp& L, std::uint8_t language) {
  ExtensionRegistry& r = Registry(L);
  r.registeringLanguage = language;
  for (const Extension& x : r.loaded) {
    // RegisterName checks codes against this library's range, so it must be set before the library
    // is entered.
    r.registering = &x;
    CallEntry(r, [&] { (language == kEnglish ? x.initTable : x.initTableLocal)(&r.context, RegisterName); });
  }
  r.registering = nullptr;
}

bool NamesConflict(Interp& L, std::uint8_t language) {
  if (language != kLocal) return false;
  ExtensionRegistry& r = Registry(L);
  bool conflict = false;
  // An answer of 0 reports a conflict. The loop goes on after one, so every library gets to run
  // its test.
  for (const Extension& x : r.loaded)
    if (CallEntry(r, [&] { return x.initTableTest(&r.context, NameConflicts); }) == 0) conflict = true;
  return conflict;
}

}  // namespace

void LoadExtensions(Interp& L, const std::string& directory) {
  ExtensionRegistry& r = Registry(L);
  r.log.clear();
  // The dispatcher and both hooks are installed even when no library qualifies; they then loop
  // over an empty list.
  RegisterDispatcher(L, Unit::Extension, CallDllDoit);
  L.dict.extensions.registerNames = RegisterNames;
  L.dict.extensions.namesConflict = NamesConflict;

  std::vector<std::string> names;
  if (DIR* d = opendir(directory.c_str())) {
    while (const dirent* e = readdir(d))
      if (LibraryName(e->d_name)) names.emplace_back(e->d_name);
    closedir(d);
  }
  // readdir promises no order, and load order decides who wins a shared code. Byte order puts
  // "B.so" before "a.so".
  std::sort(names.begin(), names.end());
  // The directory is judged once for all candidates. If it fails, no file is opened and each name
  // is logged with Directory.
  bool trusted = !names.empty() && TrustedDirectory(directory);
  for (const std::string& name : names)
    r.log.emplace_back(name, trusted ? Register(r, directory, name) : ExtensionRefusal::Directory);
}

void ListLoadedExtensions(Interp& L) {
  std::vector<LoadedExtension> list = LoadedExtensions(L);
  if (list.empty()) return;
  std::string line = FetchText(L, kTextExtensionsLoaded);
  for (std::size_t i = 0; i < list.size(); ++i) line += (i == 0 ? "" : ", ") + list[i].fileName;
  PrintText(L, line);
  NewLine(L);
}

void UnloadExtensions(Interp& L) {
  if (ExtensionRegistry* r = RegistryIfAny(L)) r->UnloadAll();
}

std::vector<LoadedExtension> LoadedExtensions(const Interp& L) {
  std::vector<LoadedExtension> list;
  if (const ExtensionRegistry* r = RegistryIfAny(L))
    for (const Extension& x : r->loaded) list.push_back({x.fileName, x.firstCode, x.lastCode});
  return list;
}

std::vector<std::pair<std::string, ExtensionRefusal>> ExtensionLoadLog(const Interp& L) {
  const ExtensionRegistry* r = RegistryIfAny(L);
  return r ? r->log : std::vector<std::pair<std::string, ExtensionRefusal>>{};
}

void SetExtensionWindowServices(Interp& L, ExtensionWindowServices services) {
  Registry(L).windows = std::move(services);
}

Node CallDllDoit(Interp& L, std::uint16_t code, std::uint8_t given) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return kNil;
  // Ranges are tried in load order, and the search ends at the first match even if that library
  // answers nil.
  for (const Extension& x : r->loaded)
    if (x.Holds(code)) return CallEntry(*r, [&] { return x.doit(code, given, &r->services); });
  return kNil;
}

void CallDllInitMenu(Interp& L, const std::function<bool(std::uint16_t, std::string_view)>& append) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return;
  // The C callback cannot capture anything, so `owner` leads it back to this struct and the
  // caller's function. The struct lives on the stack: a library may use the menu only until its
  // INITMENU returns.
  struct Menu {
    kw_menu menu;
    const std::function<bool(std::uint16_t, std::string_view)>* append;
  } m{{nullptr, nullptr}, &append};
  m.menu.owner = &m;
  m.menu.append = [](kw_menu* menu, std::uint16_t command, const char* text) -> std::uint8_t {
    auto* self = static_cast<Menu*>(menu->owner);
    if (command < KW_FIRST_MENU_COMMAND || command > KW_LAST_MENU_COMMAND || text == nullptr) return 0;
    return (*self->append)(command, text);
  };
  for (const Extension& x : r->loaded) CallEntry(*r, [&] { x.initMenu(&m.menu); });
}

bool OfferDllMessage(Interp& L, kw_message& message) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return false;
  for (const Extension& x : r->loaded)
    if (CallEntry(*r, [&] { return x.reactMessage(&message); }) != 0) return true;
  return false;
}

std::optional<std::int16_t> CallDllChoosers(Interp& L, std::uint32_t owner, std::uint16_t code, std::string& text,
                                            const std::array<std::uint8_t, 5>& options) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return std::nullopt;
  for (const Extension& x : r->loaded) {
    // The buffer is filled afresh for each library, so changes made by one that declined do not
    // reach the next. Text longer than the buffer is cut.
    kw_string buffer{};
    buffer.length = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), sizeof buffer.text));
    std::memcpy(buffer.text, text.data(), buffer.length);
    std::uint8_t done = 0;
    std::int16_t result = CallEntry(*r, [&] { return x.choosers(owner, code, &buffer, options.data(), &done); });
    // `done`, not the result, tells whether the request was handled; until then the caller's text
    // stays as it was.
    if (done != 0) {
      text.assign(buffer.text, buffer.length);
      return result;
    }
  }
  return std::nullopt;
}

bool CallDllSayError(Interp& L, std::uint8_t reportMode, std::uint16_t code, std::uint8_t kind,
                     std::uint16_t topic) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return false;
  for (const Extension& x : r->loaded) {
    if (x.sayError == nullptr) continue;
    bool handled = CallEntry(*r, [&] {
      return x.sayError(L.errors.inDialog, reportMode, nullptr, 0, code, kind, topic);
    }) != 0;
    if (handled) return true;
  }
  return false;
}

bool CallDllErrorRec(const Interp& L, std::uint16_t code, ErrorText& text) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return false;
  for (const Extension& x : r->loaded) {
    if (x.errorRec == nullptr) continue;
    // Both pointers start null, so a text the library leaves unset becomes an empty string.
    kw_error_text record{nullptr, nullptr};
    if (CallEntry(*r, [&] { return x.errorRec(&record, code); }) != 0) {
      text.message = record.message != nullptr ? record.message : "";
      text.detail = record.detail != nullptr ? record.detail : "";
      return true;
    }
  }
  return false;
}

bool CallDllErrorTitle(const Interp& L, std::uint8_t kind, std::string& title) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return false;
  for (const Extension& x : r->loaded) {
    if (x.errorTitle == nullptr) continue;
    const char* text = nullptr;
    // A library that claims the title but supplies no text is passed over, and the next one is
    // asked.
    if (CallEntry(*r, [&] { return x.errorTitle(&text, kind); }) != 0 && text != nullptr) {
      title = text;
      return true;
    }
  }
  return false;
}

std::optional<std::uint16_t> CallDllFindLine(Interp& L, const FindLineQuestion& q) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return std::nullopt;
  for (const Extension& x : r->loaded) {
    if (x.findLine == nullptr) continue;
    std::uint8_t done = 0;
    std::uint16_t line = CallEntry(*r, [&] {
      return x.findLine(q.previousClass, q.fetchingNext, q.currentCell, q.linePosition, q.pendingLines,
                        L.stacks.frames, q.skip, &done);
    });
    if (done != 0) return line;
  }
  return std::nullopt;
}

void CallDllHistLine(Interp& L, std::string_view line) {
  ExtensionRegistry* r = RegistryIfAny(L);
  if (r == nullptr) return;
  // A string_view need not end in a zero byte, which the C entry point expects, hence the copy.
  std::string text(line);
  for (const Extension& x : r->loaded)
    if (x.histLine != nullptr) CallEntry(*r, [&] { x.histLine(text.c_str()); });
}

}  // namespace kestrawn::core
