// The file unit's dispatcher: paths, simple file operations, the windows
// that the host owns (chooser palette, task windows, the main window's
// place), running another program, screen coordinates and the 16-bit bit
// operations. The definition and loading codes of the unit are carried out
// by the workspace (core/workspace/Definitions.h).
#include "core/files/FilePrimitives.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/eval/Evaluator.h"
#include "core/files/FileNames.h"
#include "core/files/RunProgram.h"
#include "core/host/ChooserButtons.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/reader/Reader.h"
#include "core/text/StringUtil.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Editing.h"
#include "resources/Cp1252.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrNoSuchDirectory = 38;
constexpr std::uint16_t kErrTextTooLong = 0x1402;
constexpr std::uint16_t kErrBadCaption = 0x0C02;
constexpr std::uint16_t kErrBadCommand = 0x0B02;
constexpr int kInternalUnknownCode = 26;

// The keyword texts of the standard paths, in the order of the path table.
constexpr std::uint16_t kTextFirstPathKey = 523;
enum PathKey { kDemo, kImage, kProblem, kProject, kWave, kScreen, kPathKeys };
constexpr std::array<std::string_view, kPathKeys> kPathKeyWords = {"/demo", "/image", "/problem",
                                                                  "/project", "/wave", "/screen"};

// The platform's show commands by the modes 0..4 of runprogram, setlogosize
// and logosize: normal, minimised, maximised, shown without activation,
// minimised without activation.
constexpr std::array<std::uint8_t, 5> kShowModes = {1, 2, 3, 4, 7};

std::string& PathOf(Interp& L, int key) {
  FilesState& f = L.files;
  switch (key) {
    case kDemo: return f.demoPath;
    case kImage: return f.imagePath;
    case kProblem: return f.problemPath;
    case kProject: return f.projectPath;
    case kWave: return f.wavePath;
    default: return f.screenDir;
  }
}

std::string KeywordPath(const Interp& L, int key) {
  return WithHostSeparators(FetchText(L, static_cast<std::uint16_t>(kTextFirstPathKey + key)));
}

// The path key named by a word: its text lower-cased after a '/', compared
// with the keyword texts and with the English keys; -1 for none.
int PathKeyOf(const Interp& L, Node key) {
  std::string wanted = "/" + LowCaseText(WordText(L, key));
  for (int k = 0; k < kPathKeys; ++k)
    if (wanted == LowCaseText(KeywordPath(L, k)) || wanted == kPathKeyWords[k]) return k;
  return -1;
}

void SetPathOfKey(Interp& L, Node value, int key) {
  if (key != kScreen) {
    SetPathValue(L, value, PathOf(L, key));
    return;
  }
  // A relative name is taken from the screen path the user sees, which is
  // the project path while the screen folder does not exist.
  std::string path = L.files.screenPath;
  SetPathValue(L, value, path);
  if (L.errors.code == 0 && path != L.files.screenPath) L.files.screenDir = L.files.screenPath = path;
}

Node PathWord(Interp& L, const std::string& path) { return MakeTextWord(L, path); }

Node SetPath(Interp& L, std::uint8_t given) {
  if (CheckInputCount(L, given, 1, 2)) {
    DropValues(L, given);
    return kNil;
  }
  Node value = PopValue(L);
  if (given == 1) {
    SetPathValue(L, value, L.files.projectPath);
    return kNil;
  }
  Rooted roots(L, value);
  Node key = PopValue(L);
  if (CheckName(L, key)) return kNil;
  int k = PathKeyOf(L, key);
  if (k < 0) {
    SetError(L, kErrNoSuchDirectory, key);
    return kNil;
  }
  SetPathOfKey(L, value, k);
  return kNil;
}

Node Path(Interp& L, std::uint8_t given) {
  if (given == 0) return PathWord(L, L.files.projectPath);
  if (CheckInputCount(L, given, 0, 1)) {
    DropValues(L, given);
    return kNil;
  }
  Node key = PopValue(L);
  if (CheckName(L, key)) return kNil;
  int k = PathKeyOf(L, key);
  if (k < 0) {
    SetError(L, kErrNoSuchDirectory, key);
    return kNil;
  }
  return PathWord(L, k == kScreen ? L.files.screenPath : PathOf(L, k));
}

// The text of a name input, completed with a directory and an extension;
// false with the error set when the input is no name or the result would be
// too long.
bool CompletedName(Interp& L, Node v, std::string_view directory, std::string_view extension, std::string& name) {
  if (CheckName(L, v)) return false;
  name = WordText(L, v);
  if (!CompletePath(L, name, directory, extension)) {
    SetError(L, kErrFileFailed, v);
    return false;
  }
  return true;
}

// ---- dir ----

// A pattern of '*' and '?' matched without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || UpCaseChar(static_cast<std::uint8_t>(pattern[p])) ==
                                  UpCaseChar(static_cast<std::uint8_t>(name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct ListedFile {
  std::string name;  // Windows-1252
  std::uint64_t size;
};

// The files (no directories, no hidden files unless the pattern names them)
// of the directory of a completed pattern, in name order.
std::vector<ListedFile> FilesMatching(const std::string& pattern) {
  std::size_t slash = pattern.rfind('/');
  std::string directory = slash == std::string::npos ? "." : pattern.substr(0, slash == 0 ? 1 : slash);
  std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  // "*.*" is every file, names without a point included.
  if (mask == "*.*") mask = "*";
  std::vector<ListedFile> files;
  std::string osDirectory = OsFileName(directory);
  DIR* dir = ::opendir(osDirectory.c_str());
  if (dir == nullptr) return files;
  while (dirent* entry = ::readdir(dir)) {
    std::string osName = entry->d_name;
    if (osName[0] == '.' && (mask.empty() || mask[0] != '.')) continue;
    std::string name = resources::Utf8ToCp1252(osName);
    if (!MatchesPattern(name, mask)) continue;
    struct stat st;
    std::string full = osDirectory + (osDirectory.back() == '/' ? "" : "/") + osName;
    if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    files.push_back({name, static_cast<std::uint64_t>(st.st_size)});
  }
  ::closedir(dir);
  std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
  return files;
}

Node SizeWord(Interp& L, std::uint64_t size) {
  if (size <= static_cast<std::uint64_t>(INT32_MAX)) return LongintWord(L, static_cast<std::int32_t>(size));
  return RealWord(L, static_cast<long double>(size));
}

Node Dir(Interp& L, std::uint8_t given) {
  std::vector<std::string> patterns;
  if (given == 0) {
    patterns.push_back(JoinPath(L.files.projectPath, "*.*"));
  } else {
    // The inputs are read first to last from the stack.
    for (std::uint8_t i = 0; i < given; ++i) {
      std::string name;
      if (!CompletedName(L, PeekValue(L, given - 1 - i), L.files.projectPath, ".lgp", name)) break;
      patterns.push_back(name);
    }
    DropValues(L, given);
    if (L.errors.code != 0) return kNil;
  }
  ListBuilder list(L);
  for (const std::string& pattern : patterns) {
    for (const ListedFile& f : FilesMatching(pattern)) {
      PushValue(L, MakeTextWord(L, f.name));
      PushValue(L, SizeWord(L, f.size));
      list.Add(MakeListFromStack(L, 2));
    }
  }
  return list.FinishOrEmpty();
}

// ---- Files ----

Node EraseFilePrimitive(Interp& L, Node v) {
  std::string name;
  if (!CompletedName(L, v, L.files.projectPath, ".lgo", name)) return kNil;
  if (!FileExists(name) || EraseFile(name) != 0) SetError(L, kErrFileFailed, v);
  return kNil;
}

Node FileP(Interp& L, Node v) {
  std::string name;
  if (!CompletedName(L, v, L.files.projectPath, ".lgo", name)) return kNil;
  return TruthWord(L, FileExists(name));
}

Node LoadPathPrimitive(Interp& L, std::uint8_t given) {
  if (given == 0) return PathWord(L, L.files.loadPath);
  if (CheckInputCount(L, given, 0, 1)) {
    DropValues(L, given);
    return kNil;
  }
  Node v = PopValue(L);
  if (CheckNotPicture(L, v)) return kNil;
  std::string name = JoinPath(L.files.loadPath, WithHostSeparators(WordText(L, v)));
  if (name.size() > kFileNameMax) {
    SetError(L, kErrFileFailed, v);
    return kNil;
  }
  return PathWord(L, name);
}

// ---- Geometry lists ----

// An integer element of a geometry list, -32767..32767.
std::int16_t Coordinate(Interp& L, Node v) {
  return static_cast<std::int16_t>(IntegerInRange(L, v, -32767, 32767));
}

// The caption that may follow the place in a geometry list: a word that is
// no picture, or a list turned into text.
bool GivenCaption(Interp& L, Node v, Host::WindowGeometry& g) {
  if (IsList(L, v)) {
    g.caption = ValueToText(L, v);
    if (L.errors.code != 0) return false;
  } else if (!IsWord(L, v) || IsPicture(L, v)) {
    SetError(L, kErrBadCaption, v);
    return false;
  } else {
    g.caption = WordText(L, v);
  }
  g.captionGiven = true;
  return true;
}

// The elements of a geometry list of four to six elements: x, y, width,
// height and up to two more, which the caller reads.
bool GeometryElements(Interp& L, Node list, Node (&e)[6], std::uint32_t& n, Host::WindowGeometry& g) {
  if (CheckList(L, list)) return false;
  n = ListLength(L, list);
  if (n < 4 || n > 6) {
    SetError(L, kErrNotAQuadruple, list);
    return false;
  }
  std::uint32_t i = 0;
  for (Node c = list; c != kNil; c = At<ListNode>(L, c)->rest) e[i++] = At<ListNode>(L, c)->first;
  g.x = Coordinate(L, e[0]);
  g.y = Coordinate(L, e[1]);
  g.width = Coordinate(L, e[2]);
  g.height = Coordinate(L, e[3]);
  return L.errors.code == 0;
}

// A caption read back as a list: the shared empty list when there is none
// or it does not read.
Node CaptionList(Interp& L, const std::string& caption) {
  if (caption.empty()) return L.emptyList;
  Node list = ParseStringToList(L, caption);
  if (L.errors.code != 0) {
    L.errors.code = 0;
    L.errors.datum = kNil;
    return L.emptyList;
  }
  return list;
}

Node GeometryList(Interp& L, const Host::WindowGeometry& g, int extra, std::int32_t mode, bool withCaption) {
  ListBuilder list(L);
  list.Add(LongintWord(L, g.x));
  list.Add(LongintWord(L, g.y));
  list.Add(LongintWord(L, g.width));
  list.Add(LongintWord(L, g.height));
  if (extra > 0) list.Add(LongintWord(L, mode));
  if (withCaption) list.Add(CaptionList(L, g.caption));
  return list.FinishOrEmpty();
}

// ---- The chooser palette ----

Node SetButtons(Interp& L, std::uint8_t given) {
  if (CheckInputCount(L, given, 0, 2)) {
    DropValues(L, given);
    return kNil;
  }
  ChooserService* choosers = L.host.Choosers();
  if (given == 0) {
    if (choosers) choosers->SetChooserButtons(L, 0, L.emptyList);
    return kNil;
  }
  Node description = PopValue(L);
  Rooted roots(L, description);
  if (given == 1) {
    SetChooserButtons(L, description);
    return kNil;
  }
  std::int32_t index = PopIntegerInRange(L, 1, 30);
  if (L.errors.code != 0) return kNil;
  if (choosers) choosers->SetChooserButtons(L, static_cast<std::uint8_t>(index), description);
  return kNil;
}

Node Buttons(Interp& L, std::uint8_t given) {
  if (CheckInputCount(L, given, 0, 1)) {
    DropValues(L, given);
    return kNil;
  }
  if (given == 0) return GetChooserButtons(L);
  std::int32_t index = PopIntegerInRange(L, 1, 30);
  if (L.errors.code != 0) return kNil;
  ChooserService* choosers = L.host.Choosers();
  Node buttons = choosers ? choosers->ChooserButtons(L, static_cast<std::uint8_t>(index)) : kNil;
  if (L.errors.code != 0) return kNil;
  return buttons == kNil ? L.emptyList : buttons;
}

}  // namespace

Node SetButtonsSize(Interp& L, Node v) {
  ChooserService* choosers = L.host.Choosers();
  if (IsEmptyList(L, v)) {
    if (choosers) choosers->RebuildChooserPalette();
    return kNil;
  }
  Node e[6] = {};
  Rooted roots(L, v);
  std::uint32_t n = 0;
  Host::WindowGeometry g;
  if (!GeometryElements(L, v, e, n, g)) return kNil;
  if (n >= 5 && !GivenCaption(L, e[4], g)) return kNil;
  if (choosers) choosers->SetChooserPaletteGeometry(g);
  return kNil;
}

Node ButtonsSize(Interp& L) {
  ChooserService* choosers = L.host.Choosers();
  if (!choosers) return GeometryList(L, WindowGeometry{}, 0, 0, false);
  return GeometryList(L, choosers->ChooserPaletteGeometry(), 0, 0, choosers->ChooserPaletteShown());
}

namespace {

// ---- Task windows ----

Node LoadProblem(Interp& L, std::uint8_t given) {
  if (CheckInputCount(L, given, 1, 2)) {
    DropValues(L, given);
    return kNil;
  }
  Node geometry = given == 2 ? PopValue(L) : kNil;
  Rooted roots(L, geometry);
  Node v = PopValue(L);
  Host::TaskWindowRequest request;
  if (!CompletedName(L, v, L.files.problemPath, ".txt", request.name)) return kNil;
  if (!FileExists(request.name)) {
    SetError(L, kErrFileFailed, v);
    return kNil;
  }
  request.name = ExistingFileName(request.name);
  if (given == 2) {
    if (CheckFiveElementList(L, geometry)) return kNil;
    Node e[5] = {};
    std::uint32_t i = 0;
    for (Node c = geometry; c != kNil; c = At<ListNode>(L, c)->rest) e[i++] = At<ListNode>(L, c)->first;
    request.geometry.x = Coordinate(L, e[0]);
    request.geometry.y = Coordinate(L, e[1]);
    request.geometry.width = Coordinate(L, e[2]);
    request.geometry.height = Coordinate(L, e[3]);
    request.kind = static_cast<std::uint8_t>(IntegerInRange(L, e[4], 0, 3));
    if (L.errors.code != 0) return kNil;
    request.placed = true;
  }
  if (TaskWindowService* tasks = L.host.TaskWindows()) tasks->OpenTaskWindow(request);
  return kNil;
}

Node CloseProblem(Interp& L, Node v) {
  TaskWindowService* tasks = L.host.TaskWindows();
  if (IsEmptyList(L, v)) {
    if (tasks) tasks->CloseTaskWindow({});
    return kNil;
  }
  std::string name;
  if (!CompletedName(L, v, L.files.problemPath, ".txt", name)) return kNil;
  if (tasks) tasks->CloseTaskWindow(name);
  return kNil;
}

// ---- Programs and the main window ----

Node RunProgram(Interp& L, std::uint8_t given) {
  if (CheckInputCount(L, given, 1, 2)) {
    DropValues(L, given);
    return kNil;
  }
  // The mode is checked, but a program of this system has no window the
  // interpreter could show in a given way: it starts as it chooses.
  if (given == 2) PopIntegerInRange(L, 0, 4);
  Node command = PopValue(L);
  if (L.errors.code != 0) return kNil;
  std::string text;
  if (IsList(L, command)) {
    text = ValueToText(L, command);
    if (L.errors.code != 0) return kNil;
  } else if (IsWord(L, command) && !IsPicture(L, command)) {
    text = WordText(L, command);
  } else {
    SetError(L, kErrBadCommand, command);
    return kNil;
  }
  return LongintWord(L, static_cast<std::int32_t>(StartProgram(text)));
}

Node SetLogoSize(Interp& L, Node v) {
  WindowService* windows = L.host.Windows();
  if (IsEmptyList(L, v)) {
    if (windows) windows->MaximizeMainWindow();
    return kNil;
  }
  Node e[6] = {};
  Rooted roots(L, v);
  std::uint32_t n = 0;
  Host::WindowGeometry g;
  if (!GeometryElements(L, v, e, n, g)) return kNil;
  std::int32_t mode = n >= 5 ? IntegerInRange(L, e[4], 0, 5) : 0;
  if (L.errors.code != 0) return kNil;
  if (n == 6 && !GivenCaption(L, e[5], g)) return kNil;
  if (mode == 5) {
    // The whole screen without frame, caption and menu: the window is made
    // larger than the screen by exactly those.
    MetricsService* metrics = L.host.Metrics();
    auto metric = [&](std::uint16_t index) { return metrics ? metrics->SystemMetric(index) : 0; };
    std::int32_t frameX = metric(32), frameY = metric(33);
    std::int32_t y = -(frameY + metric(4) + metric(15));
    g.x = static_cast<std::int16_t>(-frameX);
    g.width = static_cast<std::int16_t>(metric(0) + 2 * frameX);
    g.y = static_cast<std::int16_t>(y);
    g.height = static_cast<std::int16_t>(metric(1) + frameY - y);
    mode = 0;
  }
  if (windows) windows->PlaceMainWindow(g, kShowModes[static_cast<std::size_t>(mode)]);
  return kNil;
}

Node LogoSize(Interp& L) {
  WindowService* windows = L.host.Windows();
  WindowGeometry g = windows ? windows->MainWindowGeometry() : WindowGeometry{};
  std::uint8_t show = windows ? windows->MainWindowShowCommand() : 0;
  std::int32_t mode = 0;
  for (std::size_t i = 0; i < kShowModes.size(); ++i)
    if (kShowModes[i] == show) mode = static_cast<std::int32_t>(i);
  return GeometryList(L, g, 1, mode, true);
}

// ---- Screen points ----

Node WindowsPos(Interp& L, Node v) {
  bool corner = IsEmptyList(L, v);
  NumberRecord x, y;
  if (!corner && GetNumberPair(L, v, x, y)) return kNil;
  WindowService* windows = L.host.Windows();
  std::optional<ScreenPoint> p;
  if (windows)
    p = windows->GraphicsToScreen(corner, corner ? 0.0 : static_cast<double>(x.AsReal()),
                                  corner ? 0.0 : static_cast<double>(y.AsReal()));
  if (!p) {
    SetError(L, kErrNotAvailable, v);
    return kNil;
  }
  return MakeNumberPair(L, NumberRecord::Integer(p->x), NumberRecord::Integer(p->y));
}

Node SetMousePos(Interp& L, Node v) {
  NumberRecord x, y;
  if (GetNumberPair(L, v, x, y)) return kNil;
  std::int32_t sx = NumberToLongint(L, x, v);
  std::int32_t sy = NumberToLongint(L, y, v);
  if (L.errors.code != 0) return kNil;
  if (WindowService* windows = L.host.Windows()) windows->SetMousePosition(sx, sy);
  return kNil;
}

// ---- Bit operations ----

Node BitOperation(Interp& L, std::uint16_t code, std::uint8_t given) {
  std::uint32_t result = code == kCodeDotAnd ? 0xFFFF : 0;
  for (std::uint8_t i = 0; i < given && L.errors.code == 0; ++i) {
    auto n = static_cast<std::uint32_t>(IntegerInRange(L, PeekValue(L, given - 1 - i), 0, 65535));
    if (code == kCodeDotAnd) result &= n;
    else if (code == kCodeDotOr) result |= n;
    else result ^= n;
  }
  DropValues(L, given);
  if (L.errors.code != 0) return kNil;
  return LongintWord(L, static_cast<std::int32_t>(result));
}

Node Carry(Interp& L, std::uint16_t code, std::uint8_t given) {
  if (IsDefinitionsCode(code)) return DefinitionsDispatch(L, code, given);
  switch (code) {
    case kCodeSetpath: return SetPath(L, given);
    case kCodePath: return Path(L, given);
    case kCodeDir: return Dir(L, given);
    case kCodeLoadpath: return LoadPathPrimitive(L, given);
    case kCodeSetbuttons: return SetButtons(L, given);
    case kCodeButtons: return Buttons(L, given);
    case kCodeLoadproblem: return LoadProblem(L, given);
    case kCodeRunprogram: return RunProgram(L, given);
    case kCodeDotAnd:
    case kCodeDotOr:
    case kCodeDotXor: return BitOperation(L, code, given);
    case kCodeIgnore:
    case kCodeDebug:
    case kCodePause:
      DropValues(L, given);
      return kNil;
    case kCodeShowbuttons:
    case kCodeHidebuttons:
      DropValues(L, given);
      if (ChooserService* choosers = L.host.Choosers()) choosers->ShowChooserPalette(code == kCodeShowbuttons);
      return kNil;
    case kCodeButtonssize: DropValues(L, given); return ButtonsSize(L);
    case kCodeLogosize: DropValues(L, given); return LogoSize(L);
    default: break;
  }
  // The rest take one input.
  if (CheckInputCount(L, given, 1, 1)) {
    DropValues(L, given);
    return kNil;
  }
  Node v = PopValue(L);
  Rooted roots(L, v);
  switch (code) {
    case kCodeErasefile: return EraseFilePrimitive(L, v);
    case kCodeEditfile: EditFile(L, v); return kNil;
    case kCodeFileP: return FileP(L, v);
    case kCodeSetdemopath: SetPathOfKey(L, v, kDemo); return kNil;
    case kCodeSetproblempath: SetPathOfKey(L, v, kProblem); return kNil;
    case kCodeSetimagepath: SetPathOfKey(L, v, kImage); return kNil;
    case kCodeSetwavepath: SetPathOfKey(L, v, kWave); return kNil;
    case kCodeSetscreenpath: SetPathOfKey(L, v, kScreen); return kNil;
    case kCodeSetbuttonssize: return SetButtonsSize(L, v);
    case kCodeCloseproblem: return CloseProblem(L, v);
    case kCodeSetlogosize: return SetLogoSize(L, v);
    case kCodeChooser: {
      ChooserService* choosers = L.host.Choosers();
      Node answer = choosers ? choosers->ChooserPrimitive(L, v) : kNil;
      if (answer == kNil && L.errors.code == 0) SetError(L, kErrNotAvailable, v);
      return answer;
    }
    case kCodeDotWindowspos: return WindowsPos(L, v);
    case kCodeDotSetmousepos: return SetMousePos(L, v);
    case kCodeDotNot: {
      std::int32_t n = IntegerInRange(L, v, 0, 65535);
      if (L.errors.code != 0) return kNil;
      return LongintWord(L, 65535 - n);
    }
    default: break;
  }
  // A code that is not the file unit's: the dispatch table is broken.
  PrintText(L, "??????");
  NewLine(L);
  FlushOutput(L);
  FatalError(L, kInternalUnknownCode);
}

}  // namespace

Node FileDispatch(Interp& L, std::uint16_t code, std::uint8_t given) {
  Node result = Carry(L, code, given);
  if (L.errors.code != 0 && L.errors.primitive == 0) L.errors.primitive = code;
  return result;
}

void InitFiles(Interp& L, std::string_view defaultDir) {
  std::string dir = WithHostSeparators(defaultDir);
  if (dir.empty()) {
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) != nullptr) dir = resources::Utf8ToCp1252(buffer);
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  L.files.defaultDir = dir;
  ResetPaths(L);
  RegisterDispatcher(L, Unit::Files, &FileDispatch);
}

void ResetPaths(Interp& L) {
  for (int k = 0; k < kPathKeys; ++k) {
    std::string key = KeywordPath(L, k);
    std::string& path = PathOf(L, k);
    path = L.files.defaultDir + (key.empty() || key[0] == '/' ? key : "/" + key);
    // A standard folder that was never made is the default directory itself,
    // so that a relative name lands where the user started the program. The
    // screen folder falls back on the project path below instead.
    if (k != kScreen && !DirExists(path)) path = L.files.defaultDir;
  }
  L.files.screenPath = DirExists(L.files.screenDir) ? L.files.screenDir : L.files.projectPath;
  L.files.loadPath = L.files.projectPath;
}

void SetPathValue(Interp& L, Node value, std::string& path) {
  if (CheckName(L, value)) return;
  std::string name = WordText(L, value);
  if (name.empty()) return;
  if (!CompletePath(L, name, path, "") || !DirExists(name)) {
    SetError(L, kErrNoSuchDirectory, value);
    return;
  }
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  path = name;
}

const std::string& GetProblemOrDemoPath(const Interp& L, bool problems) {
  return problems ? L.files.problemPath : L.files.demoPath;
}

std::string ValueToText(Interp& L, Node value) {
  // The text is printed into the string sink; whatever the sink was doing
  // before is put back afterwards.
  OutputSink& o = L.out;
  std::uint8_t mode = o.mode;
  std::string saved = o.string;
  std::uint16_t limit = o.limit, fold = o.foldWidth, column = o.column;
  Separator separator = o.separator;
  BeginStringOutput(L);
  o.limit = static_cast<std::uint16_t>(kOutputStringMax + 1);
  o.separator = Separator::None;
  if (IsList(L, value)) PrintListContents(L, value);
  else PrintValue(L, value);
  bool tooLong = o.string.size() > 254;
  std::string text = EndStringOutput(L);
  o.mode = mode;
  o.string = std::move(saved);
  o.limit = limit;
  o.foldWidth = fold;
  o.column = column;
  o.separator = separator;
  if (tooLong) {
    SetError(L, kErrTextTooLong, value);
    return {};
  }
  return text;
}

}  // namespace kestrawn::core
