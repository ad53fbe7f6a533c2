// The five services handed to extension libraries: primitive calls, names,
// memory, strings and the interpreter's state.
//
// Each service runs the interpreter's own routines on the fields of a
// request record. Nothing thrown inside may reach the library's frames: a
// service catches it, keeps it in the registry, answers a zero result, and
// does nothing more until the entry point has returned (CallEntry throws it
// again there).
#include <algorithm>
#include <cstring>

#include "core/dict/Dictionary.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/eval/Evaluator.h"
#include "core/extensions/Registry.h"
#include "core/heap/Allocator.h"
#include "core/heap/Collector.h"
#include "core/heap/Stacks.h"
#include "core/io/TextIo.h"
#include "core/values/Checks.h"
#include "core/values/NumberFormat.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Workspace.h"

namespace kestrawn::core {

namespace {

std::string_view Text(const kw_string& s) { return {s.text, s.length}; }

void SetText(kw_string& s, std::string_view text) {
  s.length = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), sizeof s.text));
  std::memcpy(s.text, text.data(), s.length);
}

NumberRecord FromKw(const kw_number& n) {
  NumberRecord r;
  r.kind = n.kind;
  std::memcpy(r.value, n.value, sizeof r.value);
  return r;
}

kw_number ToKw(const NumberRecord& r) {
  kw_number n;
  n.kind = r.kind;
  std::memcpy(n.value, r.value, sizeof n.value);
  return n;
}

std::int16_t Sign(int c) { return static_cast<std::int16_t>(c < 0 ? -1 : c > 0 ? 1 : 0); }

// Runs [body] for a service request unless a resume is already pending;
// whatever the interpreter throws is kept for CallEntry.
template <class F>
void Serve(kw_context* c, F&& body) {
  ExtensionRegistry& r = *c->registry;
  if (r.pending) return;
  try {
    body(r, r.L);
  } catch (...) {
    r.pending = std::current_exception();
  }
}

kw_node CallPrimitive(kw_context* c, std::uint16_t code, std::uint8_t given) {
  kw_node result = kNil;
  Serve(c, [&](ExtensionRegistry&, Interp& L) {
    if (code >= kFirstExtensionCode || code == 302 || code == 303) {
      result = CallDllDoit(L, code, given);
      return;
    }
    Dispatcher d = UnitOfCode(code) == Unit::Internal ? nullptr : DispatcherOf(L, code);
    if (d == nullptr) {
      SetError(L, 5);  // not available: no unit carries the code out
      return;
    }
    result = d(L, code, given);
  });
  return result;
}

void Lookup(kw_context* c, kw_lookup_request* q) {
  q->result = kNil;
  Serve(c, [&](ExtensionRegistry& r, Interp& L) {
    switch (q->op) {
      case KW_LOOKUP_WORD:
        q->result = LookupWord(L, q->input_value);
        break;
      case KW_LOOKUP_INTERN_VALUE:
        q->result = InternValue(L, q->input_value);
        break;
      case KW_LOOKUP_TEXT:
        q->result = FindWordByName(L, Text(q->input_name));
        break;
      case KW_LOOKUP_PCHAR:
        q->result = q->input_pchar ? FindWordByName(L, q->input_pchar) : kNil;
        break;
      case KW_LOOKUP_INTERN_WORD:
        q->result = InternWord(L, Text(q->input_name));
        break;
      case KW_LOOKUP_SET_VARIABLE: {
        Node value = q->input_value;
        Rooted keep(L, value);
        Node name = InternWord(L, Text(q->input_name));
        SetVariable(L, value, At<WordRecord>(L, name)->name);
        q->result = name;
        break;
      }
      case KW_LOOKUP_FOR_EACH_NAMED: {
        auto action = [&](kw_named_action a) {
          return [&r, a, c](Node record) {
            if (a != nullptr && !r.pending) a(c, record);
          };
        };
        ForEachNamed(L, q->input_value, action(q->procedure_action), action(q->variable_action),
                     action(q->plist_action), q->print_others != 0);
        break;
      }
      case KW_LOOKUP_RESET_WORKSPACE:
        ResetWorkspace(L, true);
        break;
      case KW_LOOKUP_WORKSPACE_EMPTY:
        q->result_byte = WorkspaceIsEmpty(L);
        break;
      case KW_LOOKUP_ENTRY_OF_CODE:
        q->result = EntryOfCode(L, q->input_code, q->input_language);
        break;
      case KW_LOOKUP_IS_WORD_OF_CODE:
        q->result_byte = IsWordOfCode(L, q->input_value, q->input_code);
        break;
      case KW_LOOKUP_NAME_OF_CODE:
        SetText(q->result_text, NameOfCode(L, q->input_code, q->input_language));
        break;
      case KW_LOOKUP_WORKSPACE_CHANGED:
        WorkspaceChangedHook(L);
        break;
      default:
        break;
    }
  });
}

void Memory(kw_context* c, kw_memory_request* q) {
  Serve(c, [&](ExtensionRegistry&, Interp& L) {
    switch (q->op) {
      case KW_MEM_FATAL_ERROR:
        FatalError(L, static_cast<int>(q->count));
      case KW_MEM_ADD_ROOT: {
        // Fields of the packed record are copied out before use: they need
        // not be aligned.
        kw_node* address = q->root_address;
        if (address != nullptr) L.roots.temp.push_back(address);
        break;
      }
      case KW_MEM_DROP_ROOTS:
        // Never below the roots the program held when the library was
        // called: CallEntry drops the rest when it returns.
        L.roots.temp.resize(L.roots.temp.size() - std::min<std::size_t>(q->count, L.roots.temp.size()));
        break;
      case KW_MEM_OUT_OF_MEMORY:
        SetError(L, kErrOutOfMemory, L.emptyList);
        throw LogoResume{};
      case KW_MEM_PUSH_VALUE:
        PushValue(L, q->value);
        break;
      case KW_MEM_POP_VALUE:
        q->result = PopValue(L);
        break;
      case KW_MEM_PEEK_VALUE:
        q->result = PeekValue(L, q->count);
        break;
      case KW_MEM_PUSH_FRAME:
        PushFrame(L, q->frame_code, q->frame_kind, q->frame_inputs, q->frame_given, q->frame_operand);
        break;
      case KW_MEM_POP_FRAME:
        PopFrame(L);
        break;
      case KW_MEM_PUSH_CONTROL_FRAME: {
        ControlFrame f;
        f.code = q->frame_code;
        f.kind = q->frame_kind;
        f.inputs = q->frame_inputs;
        f.given = q->frame_given;
        f.operand = q->frame_operand;
        f.savedLines = q->frame_saved_lines;
        f.state = q->frame_state;
        f.savedValues = q->frame_saved_values;
        f.counter1 = q->frame_counter1;
        f.counter2 = q->frame_counter2;
        f.savedPrevClass = q->frame_saved_prev_class;
        f.savedCode = q->frame_saved_code;
        f.savedClass = q->frame_saved_class;
        f.savedInputs = q->frame_saved_inputs;
        PushControlFrame(L, f);
        break;
      }
      case KW_MEM_BIG_CLEAN:
        BigClean(L);
        break;
      case KW_MEM_NEW_SAVED_BINDING:
        q->result = NewSavedBinding(L, q->flags, q->record, q->saved_value, q->next);
        break;
      case KW_MEM_CONS:
        q->result = Cons(L, q->first, q->rest, q->layout);
        break;
      case KW_MEM_NEW_WORD:
        q->result = NewWord(L, q->subtype, q->length);
        break;
      case KW_MEM_NEW_PREFIXED_WORD:
        q->result = NewPrefixedWord(L, q->subtype, q->length, q->referenced);
        break;
      case KW_MEM_NEW_TURTLE:
        q->result = NewTurtle(L);
        break;
      case KW_MEM_NEW_IMAGE:
        q->result = NewImage(L, q->bitmap, q->mask);
        break;
      case KW_MEM_NEW_WORD_RECORD:
        q->result = NewWordRecord(L);
        break;
      default:
        break;
    }
  });
  if (c->registry->pending) q->result = kNil;
}

void Strings(kw_context* c, kw_string_request* q) {
  Serve(c, [&](ExtensionRegistry&, Interp& L) {
    switch (q->op) {
      case KW_STR_UPCASE_IF_INSENSITIVE:
        q->result_char = UpCaseIfInsensitive(L, q->input_char);
        break;
      case KW_STR_COMPARE_WORDS_EXACT:
        q->result16 = Sign(CompareWordsExact(L, q->a, q->b));
        break;
      case KW_STR_COMPARE_WORDS:
        q->result16 = Sign(CompareWords(L, q->a, q->b));
        break;
      case KW_STR_COMPARE_WORDS_AS_STRINGS:
        q->result16 = Sign(CompareWordsAsStrings(L, q->a, q->b));
        break;
      case KW_STR_COMPARE_STRING_WITH_WORD:
        q->result16 = Sign(CompareStringWithWord(L, Text(q->string1), q->b));
        break;
      case KW_STR_COMPARE_WORD_WITH_STRING:
        q->result16 = Sign(CompareWordWithString(L, q->a, Text(q->string2)));
        break;
      case KW_STR_COMPARE_STRINGS:
        q->result16 = Sign(CompareStrings(L, Text(q->string1), Text(q->string2)));
        break;
      case KW_STR_COMPARE_BUFFERS:
        if (q->buffer1 != nullptr && q->buffer2 != nullptr)
          q->result16 = Sign(CompareCharBuffers(L, q->buffer1, q->input16, q->buffer2, q->count));
        break;
      case KW_STR_SUB_WORD:
        q->result = SubWord(L, q->a, q->input16, q->count, q->flag != 0);
        break;
      case KW_STR_FIRST_CHAR:
        q->first_char = FirstChar(L, q->a);
        break;
      case KW_STR_STRIP_PREFIX:
        q->result = StripPrefix(L, q->a);
        break;
      case KW_STR_WORD_HEAD:
        q->result = WordHead(L, q->a, q->count);
        break;
      case KW_STR_WORD_LENGTH:
        q->length16 = static_cast<std::uint16_t>(std::min<std::uint32_t>(WordLength(L, q->a), 0xFFFF));
        break;
      case KW_STR_GET_STRING:
        SetText(q->result_text, GetString(L, q->a));
        break;
      case KW_STR_WORD_FROM_CHARS:
        q->result = q->buffer1 != nullptr ? WordFromChars(L, q->buffer1, q->count) : L.emptyWord;
        break;
      case KW_STR_PARSE_NUMBER: {
        NumberRecord n;
        q->result_byte = ParseNumber(L, q->a, n);
        q->result_number = ToKw(n);
        break;
      }
      case KW_STR_NUMBER_WORD:
        q->result = NumberWord(L, FromKw(q->input_number));
        break;
      case KW_STR_TRUTH_WORD:
        q->result = TruthWord(L, q->flag != 0);
        break;
      case KW_STR_TEST_TRUTH:
        q->result_byte = TestTruth(L, q->a);
        break;
      case KW_STR_IS_NUMBER_NODE:
        q->result_byte = IsNumberNode(L, q->a);
        break;
      case KW_STR_NUMBER_TO_LONGINT:
        q->result32 = NumberToLongint(L, FromKw(q->input_number));
        break;
      case KW_STR_FORMAT_NUMBER:
        SetText(q->result_text, FormatNumber(L, q->a, q->flag != 0));
        break;
      default:
        break;
    }
  });
}

void System(kw_context* c, kw_system_request* q) {
  Serve(c, [&](ExtensionRegistry& r, Interp& L) {
    const ExtensionWindowServices& w = r.windows;
    switch (q->op) {
      case KW_SYS_TOP_FRAME:
        q->result = L.stacks.frames;
        break;
      case KW_SYS_DATA_SEGMENT:
        q->result16b = 0;
        break;
      case KW_SYS_MAIN_WINDOW:
        q->result_pointer = w.mainWindow ? w.mainWindow() : nullptr;
        break;
      case KW_SYS_MAIN_WINDOW_HANDLE:
        q->result_handle = w.mainWindowHandle ? w.mainWindowHandle() : 0;
        break;
      case KW_SYS_ZERO:
        q->result16 = 0;
        break;
      case KW_SYS_ERROR_CODE:
        q->result16b = L.errors.code;
        break;
      case KW_SYS_SET_ERROR:
        L.errors.code = q->input16;
        L.errors.datum = q->input_value;
        break;
      case KW_SYS_READ_BYTES:
        std::memset(q->result_bytes, 0, sizeof q->result_bytes);
        if (q->address != nullptr)
          std::memcpy(q->result_bytes, q->address, std::min<std::size_t>(q->byte_count, sizeof q->result_bytes));
        break;
      case KW_SYS_WRITE_BYTES:
        if (q->address != nullptr)
          std::memcpy(q->address, q->input_bytes, std::min<std::size_t>(q->byte_count, sizeof q->input_bytes));
        break;
      case KW_SYS_DISABLE_WINDOWS:
        q->result_collection = w.disableOtherWindows ? w.disableOtherWindows(q->window_handle) : nullptr;
        break;
      case KW_SYS_REENABLE_WINDOWS:
        if (w.reenableWindows && q->collection != nullptr) w.reenableWindows(q->collection);
        break;
      case KW_SYS_VERSION:
        q->result16b = KW_INTERFACE_VERSION;
        break;
      case KW_SYS_PUMP_MESSAGES:
        if (w.pumpMessages) w.pumpMessages();
        break;
      case KW_SYS_APPLICATION:
        q->result_pointer = w.application ? w.application() : nullptr;
        break;
      case KW_SYS_GET_ERROR_PRIMITIVE:
        q->result16b = L.errors.primitive;
        break;
      case KW_SYS_SET_ERROR_PRIMITIVE:
        L.errors.primitive = q->input16;
        break;
      case KW_SYS_RUN_LIST:
        RunInstructionList(L, q->mode, q->input_value);
        break;
      case KW_SYS_TURTLE_LIST:
        q->result_pointer = &L.turtleList;
        break;
      case KW_SYS_ACTIVE_TURTLES:
        q->result_pointer = w.activeTurtles ? w.activeTurtles() : nullptr;
        break;
      case KW_SYS_TURTLE_TEMPLATE:
        q->result_pointer = &L.turtleTemplate;
        break;
      case KW_SYS_DICTIONARY_ROOT:
        q->result_pointer = &L.dict.root;
        break;
      case KW_SYS_ERROR_CODE_ADDRESS:
        q->result_pointer = &L.errors.code;
        break;
      case KW_SYS_VERSION_TEXT:
        r.versionText = kVersionText;
        q->result_pointer = r.versionText.data();
        break;
      case KW_SYS_LANGUAGE_LETTER:
        q->result16b = static_cast<std::uint8_t>(LanguageLetter());
        break;
      case KW_SYS_REPORT_ERROR:
        ReportErrorWithMode(L, static_cast<ReportMode>(std::min<std::uint8_t>(q->mode, 3)), q->input16,
                            static_cast<TitleKind>(std::min<std::uint8_t>(q->title_kind, 6)), q->topic);
        break;
      case KW_SYS_ERROR_MESSAGE_TEXT:
        if (q->error_text != nullptr) {
          ErrorText text = ErrorMessageText(L, q->input16);
          r.messageText = text.message;
          r.detailText = text.detail;
          q->error_text->message = r.messageText.c_str();
          q->error_text->detail = text.detail.empty() ? nullptr : r.detailText.c_str();
        }
        break;
      case KW_SYS_ERROR_TITLE_TEXT:
        r.titleText = ErrorTitleText(L, static_cast<TitleKind>(std::min<std::uint8_t>(q->title_kind, 6)));
        q->result_pointer = r.titleText.data();
        break;
      default:
        break;
    }
  });
}

}  // namespace

kw_services MakeServices(ExtensionRegistry& r) {
  kw_services s{};
  s.context = &r.context;
  s.heap_base = r.L.heap.Base();
  s.call_primitive = CallPrimitive;
  s.lookup = Lookup;
  s.memory = Memory;
  s.string = Strings;
  s.system = System;
  return s;
}

}  // namespace kestrawn::core
