// The universal chooser.
#include "choosers/UniversalChooser.h"

#include "choosers/ChooserTemplates.h"
#include "choosers/LogoText.h"
#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "platform/system/Beep.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

// Asks for the one or two inputs of a primitive or a user procedure and joins them into one piece
// of Logo text. RunUniversalChooser looks up the word, works out a kind and a label for each input
// and opens the dialog only if there is something to ask. The labels tell the user what is wanted,
// while the kinds decide in CanClose how the typed text is turned into a literal. Until CanClose
// succeeds the request's text stays empty.
constexpr int kLabel1 = 201, kEdit1 = 202, kLabel2 = 203, kEdit2 = 204;
constexpr std::uint16_t kProcedureHelpTopic = 720;
constexpr std::size_t kMaxAnswer = 255;
constexpr std::size_t kMaxCaption = 39;

// The label of a procedure's parameter: its name and a colon, at most 29
// characters.
std::optional<std::string> ParameterLabel(const core::Interp& L, core::Node parameter) {
  if (parameter == core::kNil || !core::IsWord(L, parameter)) return std::nullopt;
  std::string name = core::WordText(L, parameter);
  if (name.empty()) return std::nullopt;
  std::string label = name.substr(0, 30) + ":";
  // The colon counts towards the limit: a 28-character name keeps it, while a longer name fills
  // all 29 places and loses it.
  if (label.size() > 29) label.resize(29);
  return label;
}

}  // namespace

std::optional<std::string> InputKindLabel(std::uint8_t kind) {
  if (kind > 16) return std::nullopt;
  // Labels are numbered by kind, so kind 5 uses text 905. An empty text or one beginning with @
  // means that the kind has no label.
  std::string text = environment::DialogText(static_cast<std::uint16_t>(900 + kind));
  if (text.empty() || text[0] == '@') return std::nullopt;
  return text;
}

std::int16_t RunUniversalChooser(ChooserContext& context, ChooserRequest& request, std::int16_t procedureAnswer) {
  core::Interp& L = context.L;
  TUniversalChooser::Input first, second;
  core::Node record = core::kNil;
  if (request.code == 0) {
    // Code 0 means a procedure, whose name arrives in the request's text; it has to be looked up
    // before that text is cleared for the answer.
    record = core::FindWordByName(L, request.text);
    request.text.clear();
    if (record == core::kNil) return crNothingToAsk;
    const auto* r = core::At<core::WordRecord>(L, record);
    if (r->definition == core::kNil) return crNothingToAsk;
    // The dialog has two edits, so a procedure that takes more inputs gets the caller's chosen
    // answer instead.
    if ((r->flags & core::kFlagExtraInputs) != 0 || r->inputs > 2) return procedureAnswer;
    // A procedure does not declare kinds for its inputs. Kind 2 accepts either form: a b becomes
    // the list [a b], and a alone becomes a quoted word.
    first.kind = second.kind = 2;
    core::Node parameters = core::ListFirst(L, r->definition);
    if (parameters != core::kNil && core::IsList(L, parameters)) {
      first.label = ParameterLabel(L, core::ListFirst(L, parameters));
      core::Node rest = core::At<core::ListNode>(L, parameters)->rest;
      if (rest != core::kNil) second.label = ParameterLabel(L, core::ListFirst(L, rest));
    }
  } else {
    request.text.clear();
    record = core::EntryOfCode(L, request.code, core::PrimitiveLanguage(L));
    if (record == core::kNil) return crNothingToAsk;
    const std::uint8_t mask = core::PrimitiveArgMask(request.code);
    if (mask == core::kNoChooser) return crNothingToAsk;
    // The mask packs two kinds into one byte, the first input in the high half: 0x25 gives kind 2,
    // then kind 5.
    first.kind = mask >> 4;
    second.kind = mask & 0x0F;
    first.label = InputKindLabel(first.kind);
    second.label = InputKindLabel(second.kind);
  }
  // Without a first label there is no input to ask for. A missing second label does not stop the
  // dialog; the record's input count decides whether the second edit is shown.
  if (!first.label) return crNothingToAsk;
  const auto* r = core::At<core::WordRecord>(L, record);
  std::string name(core::RecordName(L, record));
  return ExecChooser(std::make_unique<TUniversalChooser>(request.parent, request, std::move(name), r->inputs,
                                                         std::move(first), std::move(second)));
}

TUniversalChooser::TUniversalChooser(Window* parent, ChooserRequest& request, std::string name,
                                     std::uint8_t inputCount, Input first, Input second)
    : TChooserDialog(parent, ChooserTemplate("CH_Universal"), request,
                     request.code != 0 ? request.code : kProcedureHelpTopic),
      name_(std::move(name)),
      inputCount_(inputCount),
      first_(std::move(first)),
      second_(std::move(second)) {}

void TUniversalChooser::SetupWindow() {
  TChooserDialog::SetupWindow();
  std::string caption = name_.substr(0, kMaxCaption);
  // Only ASCII letters are raised, by the fixed distance of 32: f (102) becomes F (70). The change
  // is made on a copy, so name_ keeps its case.
  if (!caption.empty() && caption[0] >= 'a' && caption[0] <= 'z') caption[0] = static_cast<char>(caption[0] - 32);
  SetText(caption);
  if (auto* e = ItemAs<EditControl>(kEdit1)) e->SetLimit(kEditLimit);
  SetDlgItemText(kLabel1, first_.label.value_or(""));
  if (inputCount_ < 2) {
    ShowItem(kLabel2, false);
    ShowItem(kEdit2, false);
  } else {
    if (auto* e = ItemAs<EditControl>(kEdit2)) e->SetLimit(kEditLimit);
    SetDlgItemText(kLabel2, second_.label.value_or(""));
  }
  SetupButtons();
}

bool TUniversalChooser::CanClose() {
  auto read = [&](int id, std::uint8_t kind, std::string& out) {
    // Both an empty edit and text with unbalanced brackets come back empty, so one test refuses
    // either and puts the focus on the edit at fault.
    out = NormaliseInputText(GetDlgItemText(id, kEditLimit), kind);
    if (!out.empty()) return true;
    MessageBeep(0);
    SetFocusItem(id);
    return false;
  };
  std::string answer;
  if (!read(kEdit1, first_.kind, answer)) return false;
  // A hidden second edit is not read; its empty text would make every one-input dialog impossible
  // to close.
  if (inputCount_ > 1) {
    std::string second;
    if (!read(kEdit2, second_.kind, second)) return false;
    answer += " " + second;
  }
  // An answer is at most 255 characters: a longer one is refused whole
  // rather than cut into different Logo text.
  if (answer.size() > kMaxAnswer) {
    MessageBeep(0);
    return false;
  }
  if (!TChooserDialog::CanClose()) return false;
  ResultText() = std::move(answer);
  return true;
}

}  // namespace kestrawn::choosers
