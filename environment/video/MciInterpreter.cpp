// The media command-string interpreter.
//
// A command is a verb, a device (for open) or an alias, and parts: keywords,
// some followed by values. "notify" and "wait" may stand anywhere after the
// alias. A play that asked for a notification keeps it waiting: it ends as
// successful when the play reaches its end, as superseded when a later
// command asks for a notification of its own, and as aborted when a stop,
// pause, seek, new play or close cuts the play short. Every other command
// that asks for one is notified as successful when it has run; a command
// that fails is not notified at all.
#include "environment/video/MciInterpreter.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <vector>

#include "platform/system/MessageQueue.h"
#include "platform/window/Window.h"
#include "resources/Cp1252.h"

namespace kestrawn::video {

namespace {

// Runs one command string at a time against the open media devices and answers with text or an
// error number. Run splits the string into parts, picks out notify and wait, and then either opens
// a file as a new device or finds an open one by its alias and drives it. The map of open devices
// is shared by the commands, with aliases keyed in lower case. A play answers at once unless it
// waits, and its notification is settled later, by the device's end callback or by a later
// command. Each play carries a number, so a callback from a play that has been replaced is
// ignored.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Splits at blanks; a part in double quotes may hold blanks.
bool Tokenize(std::string_view text, std::vector<std::string>& out) {
  // A quote counts only where a part begins: "a b"c gives the parts a b and c, while a"b c" gives
  // a"b and c". Empty quotes give an empty part.
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      out.emplace_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    out.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return true;
}

// The whole part must be a decimal number that fits 64 bits: "-5" passes, while "12x", "+5" and an
// empty part fail. The value may already be changed when this fails, as with "12x", so use it only
// after true.
bool Number(std::string_view s, std::int64_t& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

std::string ModeText(MciMode m) {
  switch (m) {
    case MciMode::NotReady: return "not ready";
    case MciMode::Stopped: return "stopped";
    case MciMode::Playing: return "playing";
    case MciMode::Paused: return "paused";
  }
  return "stopped";
}

MciResult Fail(std::uint32_t error) { return MciResult{error, {}}; }
MciResult Answer(std::string text) { return MciResult{0, std::move(text)}; }

}  // namespace

std::string MciErrorText(std::uint32_t error) {
  switch (error) {
    case kMciUnknownCommand: return "The media devices do not know this command.";
    case kMciNotOpen: return "No media device is open under this name.";
    case kMciNoFile: return "The media file cannot be found.";
    case kMciUnreadable: return "The media file cannot be read, or holds media of a kind that cannot be played.";
    case kMciAliasInUse: return "A media device is already open under this name.";
    case kMciMissingPart: return "The command lacks a part that it needs.";
    case kMciBadPart: return "A part of the command is not understood.";
    case kMciOutOfRange: return "A position lies outside the media.";
    case kMciNoPictures: return "This media device shows no pictures.";
    case kMciNoWindow: return "The window named for the pictures does not exist.";
    case kMciNotAFile: return "Only media files can be opened.";
    case kMciBadQuotes: return "A part in double quotes is not closed.";
    default: return {};
  }
}

struct MciInterpreter::Open {
  std::string alias;
  std::uint16_t id = 0;
  std::unique_ptr<MciDevice> device;
  // A play notification waits; the play it belongs to.
  bool pending = false;
  // Raised by every play, resume, stop, pause and seek; an end callback counts only while its own
  // number is still the current one.
  std::uint64_t play = 0;
  // The end of the latest play, kept so that resuming from a pause stops at the same place.
  std::uint32_t playTo = 0;
};

// Each function may be empty: without a factory every open fails as unreadable, without a notifier
// notifications are dropped, and without a wait break a waiting play runs until the device leaves
// the playing mode.
MciInterpreter::MciInterpreter(DeviceFactory factory, Notifier notifier, WaitBreak waitBreak)
    : factory_(std::move(factory)), notifier_(std::move(notifier)), waitBreak_(std::move(waitBreak)) {}

// Defined here because Open is complete only in this file, and the map's unique_ptr needs the
// complete type to delete it. Waiting notifications are not sent on destruction.
MciInterpreter::~MciInterpreter() = default;

std::string MciInterpreter::TypeOfFile(std::string_view path) {
  const std::string name = Lower(path);
  // Looking for the slash as well keeps a dot in a directory name from counting: "a.wav/clip"
  // finds the slash last and is "mpegvideo".
  const std::size_t dot = name.find_last_of("./");
  if (dot != std::string::npos && name[dot] == '.' && name.substr(dot) == ".wav") return "waveaudio";
  return "mpegvideo";
}

MciInterpreter::Open* MciInterpreter::Find(std::string_view alias) {
  auto it = open_.find(Lower(alias));
  return it == open_.end() ? nullptr : it->second.get();
}

void MciInterpreter::Notify(std::uint16_t status, std::uint16_t device) {
  if (notifier_) notifier_(status, device);
}

void MciInterpreter::EndPending(Open& open, std::uint16_t status) {
  if (!open.pending) return;
  // Cleared before the notifier runs, so a command sent from inside the notifier cannot end the
  // same notification twice.
  open.pending = false;
  Notify(status, open.id);
}

MciResult MciInterpreter::Send(std::string_view command, bool notify) { return Run(command, notify); }

MciResult MciInterpreter::Run(std::string_view command, bool notify) {
  std::vector<std::string> t;
  if (!Tokenize(command, t)) return Fail(kMciBadQuotes);
  if (t.empty()) return Fail(kMciUnknownCommand);
  const std::string verb = Lower(t[0]);
  bool askNotify = false;
  bool askWait = false;
  // The parts after the device or alias, without notify and wait.
  std::vector<std::string> parts;
  // Starts at 2 because t[0] is the verb and t[1] the device or alias, which may itself be called
  // notify or wait.
  for (std::size_t i = 2; i < t.size(); ++i) {
    const std::string w = Lower(t[i]);
    if (w == "notify") {
      // When the caller does not allow notifications the word is still taken out, so it never
      // turns up as a bad part.
      askNotify = notify;
    } else if (w == "wait") {
      askWait = true;
    } else {
      // Kept in its original case, since numbers, aliases and the like are read from here;
      // keywords are compared through part(), which lowers them and gives an empty string past the
      // end.
      parts.push_back(t[i]);
    }
  }
  auto part = [&](std::size_t i) { return i < parts.size() ? Lower(parts[i]) : std::string(); };
  static const char* const kVerbs[] = {"open", "close", "play", "stop", "pause", "resume", "seek",
                                       "status", "set", "where", "window", "put", "update", "realize"};
  if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) == std::end(kVerbs)) return Fail(kMciUnknownCommand);
  if (t.size() < 2) return Fail(kMciMissingPart);

  if (verb == "open") {
    std::string element = t[1];
    std::string type;
    // The form type!file: "mpegvideo!clip.avi" gives the type mpegvideo and the file clip.avi. A
    // type keyword later in the command overrides it.
    const std::size_t bang = element.find('!');
    if (bang != std::string::npos) {
      type = Lower(element.substr(0, bang));
      element = element.substr(bang + 1);
    }
    // Without an alias keyword the device is known by its file name as written, taken before the
    // backslashes are replaced, so later commands must spell it with the same slashes.
    std::string alias = element;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string w = part(i);
      if ((w == "type" || w == "alias") && i + 1 < parts.size()) {
        (w == "type" ? type : alias) = w == "type" ? Lower(parts[i + 1]) : parts[i + 1];
        ++i;
      } else if (w != "shareable") {
        return Fail(w == "type" || w == "alias" ? kMciMissingPart : kMciBadPart);
      }
    }
    std::replace(element.begin(), element.end(), '\\', '/');
    const std::string path = resources::Cp1252ToUtf8(element);
    // With an error code the file test does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      // A bare device name, with nothing that makes it a path.
      if (element.find_first_of("./") == std::string::npos) return Fail(kMciNotAFile);
      return Fail(kMciNoFile);
    }
    if (alias.empty()) return Fail(kMciMissingPart);
    if (Find(alias) != nullptr) return Fail(kMciAliasInUse);
    if (type.empty()) type = TypeOfFile(element);
    std::unique_ptr<MciDevice> device = factory_ ? factory_(path, type) : nullptr;
    if (!device) return Fail(kMciUnreadable);
    auto open = std::make_unique<Open>();
    open->alias = alias;
    open->id = nextId_++;
    open->device = std::move(device);
    // Copied before the move in the next step, which leaves the local pointer null.
    const std::uint16_t id = open->id;
    open_[Lower(alias)] = std::move(open);
    if (askNotify) Notify(kNotifySuccessful, id);
    return Answer(std::to_string(id));
  }

  if (verb == "close" && Lower(t[1]) == "all") {
    // Notifications go out while the devices still exist; the command succeeds even when nothing
    // is open.
    for (auto& [key, open] : open_) EndPending(*open, kNotifyAborted);
    open_.clear();
    return Answer({});
  }
  Open* open = Find(t[1]);
  if (open == nullptr) return Fail(kMciNotOpen);
  MciDevice& device = *open->device;
  const std::uint16_t id = open->id;
  // A command that asks for its own notification supersedes the waiting
  // one.
  auto finish = [&](MciResult r) {
    // Used by commands that complete at once. Without notify a waiting play notification is left
    // alone, so a status query does not disturb it. After stop, pause or seek nothing is waiting
    // any more, and only the successful one is sent.
    if (r.error == 0 && askNotify) {
      EndPending(*open, kNotifySuperseded);
      Notify(kNotifySuccessful, id);
    }
    return r;
  };
  const bool pictures = device.VideoSize().has_value();

  if (verb == "close") {
    EndPending(*open, kNotifyAborted);
    // This destroys the Open and its device, so from here on only the copied id may be used, and
    // finish, which reads the Open, may not.
    open_.erase(Lower(t[1]));
    if (askNotify) Notify(kNotifySuccessful, id);
    return Answer({});
  }
  if (verb == "play" || verb == "resume") {
    const std::uint32_t length = device.Length();
    // A device standing at its end starts over: with length 1000, position 1000 plays from 0 and
    // position 400 from 400.
    std::int64_t from = device.Position() >= length ? 0 : device.Position();
    // A play to 500 that was paused at 300 resumes from 300 to 500; otherwise the default end is
    // the end of the media.
    std::int64_t to = verb == "resume" && device.Mode() == MciMode::Paused ? open->playTo : length;
    // Parts come in pairs of keyword and value, in either order; resume skips this loop and
    // ignores its parts.
    for (std::size_t i = 0; i < parts.size() && verb == "play"; i += 2) {
      std::int64_t n = 0;
      const std::string w = part(i);
      if (w != "from" && w != "to") return Fail(kMciBadPart);
      if (i + 1 >= parts.size()) return Fail(kMciMissingPart);
      if (!Number(parts[i + 1], n)) return Fail(kMciBadPart);
      if (n < 0 || n > length) return Fail(kMciOutOfRange);
      (w == "from" ? from : to) = n;
    }
    // Also catches a default start: "play to 200" at position 400 fails. All checks come before
    // the state changes, so a refused play leaves the current one and its notification as they
    // were.
    if (from > to) return Fail(kMciOutOfRange);
    EndPending(*open, askNotify ? kNotifySuperseded : kNotifyAborted);
    open->pending = askNotify;
    open->playTo = static_cast<std::uint32_t>(to);
    const std::uint64_t play = ++open->play;
    const std::string key = Lower(t[1]);
    // The callback holds the alias and the play number instead of a pointer to the Open, which a
    // close may have destroyed by the time it runs.
    device.Play(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to), [this, key, play] {
      Open* o = Find(key);
      if (o != nullptr && o->play == play) EndPending(*o, kNotifySuccessful);
    });
    if (askWait) {
      // Wakes at least about every 20 ms to look at the mode and the wait break again. A break
      // ends only the waiting: the device is not stopped here and the command still succeeds.
      while (device.Mode() == MciMode::Playing && !(waitBreak_ && waitBreak_())) {
        platform::WaitForEvents(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
      }
    }
    // Does not go through finish, because a play's notification is due at its end, not now.
    return Answer({});
  }
  if (verb == "stop" || verb == "pause") {
    EndPending(*open, kNotifyAborted);
    // Makes the end callback of the play being cut short out of date.
    ++open->play;
    verb == "stop" ? device.Stop() : device.Pause();
    return finish(Answer({}));
  }
  if (verb == "seek") {
    std::int64_t to = 0;
    const std::string w = part(1);
    if (part(0) != "to") return Fail(parts.empty() ? kMciMissingPart : kMciBadPart);
    if (w == "start") {
      to = 0;
    } else if (w == "end") {
      to = device.Length();
    } else if (!Number(w, to)) {
      return Fail(w.empty() ? kMciMissingPart : kMciBadPart);
    } else if (to < 0 || to > device.Length()) {
      return Fail(kMciOutOfRange);
    }
    // Reached only with a valid target, so a refused seek leaves the play and its notification
    // untouched.
    EndPending(*open, kNotifyAborted);
    ++open->play;
    device.Seek(static_cast<std::uint32_t>(to));
    return finish(Answer({}));
  }
  if (verb == "status") {
    std::string item;
    // Joins the parts with single blanks, so that items of two or more words, such as "time
    // format", can be compared as one string.
    for (const std::string& p : parts) item += (item.empty() ? "" : " ") + Lower(p);
    if (item.empty()) return Fail(kMciMissingPart);
    if (item == "length") return finish(Answer(std::to_string(device.Length())));
    if (item == "position") return finish(Answer(std::to_string(device.Position())));
    if (item == "mode") return finish(Answer(ModeText(device.Mode())));
    if (item == "ready" || item == "media present") return finish(Answer("true"));
    if (item == "time format") return finish(Answer("milliseconds"));
    if (item == "number of tracks") return finish(Answer("1"));
    return Fail(kMciBadPart);
  }
  if (verb == "set") {
    // Milliseconds are the only unit, so accepting this format changes nothing.
    if (parts.size() == 3 && part(0) == "time" && part(1) == "format" &&
        (part(2) == "milliseconds" || part(2) == "ms"))
      return finish(Answer({}));
    return Fail(parts.empty() ? kMciMissingPart : kMciBadPart);
  }

  // The commands of the picture devices.
  if (!pictures) return Fail(kMciNoPictures);
  const PictureSize size = *device.VideoSize();
  if (verb == "where") {
    platform::Rect r{0, 0, size.width, size.height};
    if (part(0) == "destination") {
      r = device.Destination();
    } else if (part(0) != "source") {
      return Fail(parts.empty() ? kMciMissingPart : kMciBadPart);
    }
    // The answer is left, top, width and height, not the right and bottom edges: the source of a
    // 320 by 240 picture is "0 0 320 240".
    return finish(Answer(std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.Width()) +
                         " " + std::to_string(r.Height())));
  }
  if (verb == "window") {
    if (part(0) == "handle" && part(1) == "default") {
      device.SetWindow(nullptr);
      return finish(Answer({}));
    }
    if (part(0) == "handle") {
      std::int64_t n = 0;
      if (!Number(part(1), n)) return Fail(parts.size() < 2 ? kMciMissingPart : kMciBadPart);
      // The range is checked before the cast, as a larger number could be cut down to the id of a
      // different window.
      platform::Window* w = n > 0 && n <= UINT32_MAX ? platform::Window::FromId(static_cast<platform::WindowId>(n)) : nullptr;
      if (w == nullptr) return Fail(kMciNoWindow);
      device.SetWindow(w);
      return finish(Answer({}));
    }
    return Fail(parts.empty() ? kMciMissingPart : kMciBadPart);
  }
  if (verb == "put") {
    if (part(0) != "destination") return Fail(parts.empty() ? kMciMissingPart : kMciBadPart);
    if (parts.size() == 1) {
      // Without "at" the pictures go back to their own size at the top left corner of the window.
      device.SetDestination({0, 0, size.width, size.height});
      return finish(Answer({}));
    }
    std::int64_t v[4];
    // Six parts are destination, at, and four numbers: "at 10 20 320 240" places a 320 by 240
    // picture at 10, 20. They are all parsed before the destination is set, so a bad one leaves
    // the old place.
    if (parts.size() != 6 || part(1) != "at") return Fail(kMciBadPart);
    for (int i = 0; i < 4; ++i)
      if (!Number(parts[2 + i], v[i])) return Fail(kMciBadPart);
    device.SetDestination(platform::Rect::FromSize(static_cast<int>(v[0]), static_cast<int>(v[1]),
                                                   static_cast<int>(v[2]), static_cast<int>(v[3])));
    return finish(Answer({}));
  }
  if (verb == "update") {
    if (part(0) != "paint") return Fail(parts.empty() ? kMciMissingPart : kMciBadPart);
    device.Repaint();
    return finish(Answer({}));
  }
  // realize: the display has true colour, so there is nothing to realise.
  if (part(0) != "normal" && part(0) != "background") return Fail(parts.empty() ? kMciMissingPart : kMciBadPart);
  // Only realize gets this far, since the other verbs in kVerbs have all returned above; a verb
  // added to that list needs its own branch before this point.
  return finish(Answer({}));
}

}  // namespace kestrawn::video
