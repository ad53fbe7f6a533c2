/*
 * kestrawn_extension.h: what an extension library of Kestrawn is compiled
 * against.
 *
 * An extension is a shared object (".so") in the directory of the program.
 * At start-up the program loads up to 20 of them, in ascending byte order of
 * their file names, and binds the entry points below by their exact names.
 * Each extension claims a range of primitive codes (from
 * KW_FIRST_EXTENSION_CODE upward), registers names for them, and may add menu
 * items, answer window messages, offer input choosers, supply error texts and
 * line numbers, and watch the command-line history. In return it receives the
 * five services of kw_services, through which it uses the interpreter's heap,
 * stacks, dictionary, strings and state.
 *
 * Which files are loaded: regular files (not links to elsewhere than a
 * regular file) whose names end in ".so" and do not begin with ".", that are
 * owned by root or by the user running the program and are writable by
 * nobody else, in a program directory that is not the current directory.
 * Files that fail any test are skipped without a message. The switch -X on
 * the command line loads none.
 *
 * Conventions.
 * - Every entry point and service has C linkage and the platform's ordinary
 *   calling convention. Booleans are bytes: 0 false, anything else true.
 * - Nodes are 32-bit references into the interpreter's node heap (kw_node);
 *   0 is nil, the empty list. The byte layouts of the nodes are those of the
 *   interpreter and do not change; read them only through the services.
 * - Native pointers are the platform's (8 bytes on 64-bit systems); the
 *   request records below are packed, so their offsets are fixed for a given
 *   pointer size.
 * - Texts are Windows-1252. A kw_string is a length byte followed by up to
 *   255 characters; a "pchar" is zero-terminated.
 * - Any allocation may collect and move young nodes. A node kept in a
 *   variable of the extension across a service call must be registered as a
 *   temporary root first (memory operation KW_MEM_ADD_ROOT) and dropped after.
 * - When a service cannot complete because the interpreter must resume
 *   elsewhere (node memory ran out, KW_MEM_OUT_OF_MEMORY, the program ends),
 *   it answers a zero result and every later service call of the same entry
 *   point does nothing; the resume takes place as soon as the entry point
 *   returns to the program. An entry point should return promptly once
 *   kw_system_request's KW_SYS_ERROR_CODE reports an error.
 */
#ifndef KESTRAWN_EXTENSION_H
#define KESTRAWN_EXTENSION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KW_INTERFACE_VERSION 2
#define KW_FIRST_EXTENSION_CODE 328
#define KW_MAX_EXTENSIONS 20
/* Commands of the menu items an extension may add in INITMENU. */
#define KW_FIRST_MENU_COMMAND 2000
#define KW_LAST_MENU_COMMAND 2009

typedef uint32_t kw_node;
typedef struct kw_context kw_context; /* the interpreter; opaque */

#pragma pack(push, 1)

typedef struct kw_string {
  uint8_t length;
  char text[255];
} kw_string;

/* A number as arithmetic keeps it: kind 1 a 32-bit integer in the first four
 * bytes of value, kind 2 an 80-bit extended real in all ten. */
typedef struct kw_number {
  uint8_t kind;
  uint8_t value[10];
} kw_number;

/* ---- The lookup service: names, the dictionary and the workspace ---- */

enum kw_lookup_op {
  KW_LOOKUP_WORD = 0,        /* result := the record of input_value, or nil */
  KW_LOOKUP_INTERN_VALUE = 1, /* result := the record of input_value, made when absent */
  KW_LOOKUP_TEXT = 2,        /* result := the record named input_name, or nil */
  KW_LOOKUP_PCHAR = 3,       /* result := the record named input_pchar, or nil */
  KW_LOOKUP_INTERN_WORD = 4, /* result := the record named input_name, made when absent */
  KW_LOOKUP_SET_VARIABLE = 5, /* the variable input_name takes input_value */
  KW_LOOKUP_FOR_EACH_NAMED = 6, /* the walker of erase and po over input_value */
  KW_LOOKUP_RESET_WORKSPACE = 7,
  KW_LOOKUP_WORKSPACE_EMPTY = 8, /* result_byte := whether the workspace is empty */
  KW_LOOKUP_ENTRY_OF_CODE = 9,  /* result := the record naming input_code in input_language */
  KW_LOOKUP_IS_WORD_OF_CODE = 10, /* result_byte := whether input_value denotes input_code */
  KW_LOOKUP_NAME_OF_CODE = 11,  /* result_text := the name of input_code in input_language */
  KW_LOOKUP_WORKSPACE_CHANGED = 12
};

/* The actions of KW_LOOKUP_FOR_EACH_NAMED, called with the record of each
 * name: a word with a colon names a variable, one with a quote a property
 * list, any other a procedure. A null action skips that kind. */
typedef void (*kw_named_action)(kw_context* context, kw_node record);

typedef struct kw_lookup_request {
  kw_node result;             /* +0 */
  kw_string result_text;      /* +4 */
  uint8_t result_byte;        /* +260 */
  kw_node input_value;        /* +261 */
  kw_string input_name;       /* +265 */
  const char* input_pchar;    /* +521 */
  uint8_t op;                 /* +521 + pointer size */
  uint16_t input_code;
  uint8_t input_language;     /* 0 English, 1 local */
  kw_named_action procedure_action;
  kw_named_action variable_action;
  kw_named_action plist_action;
  uint8_t print_others;       /* non-words in the list are printed, not refused */
} kw_lookup_request;

/* ---- The memory service: heap, roots, stacks and frames ---- */

enum kw_memory_op {
  KW_MEM_FATAL_ERROR = 0,    /* internal error count; the program ends */
  KW_MEM_ADD_ROOT = 1,       /* root_address becomes a temporary root */
  KW_MEM_DROP_ROOTS = 2,     /* drop count temporary roots */
  KW_MEM_OUT_OF_MEMORY = 3,  /* resume with "not enough memory" (error 9) */
  KW_MEM_PUSH_VALUE = 4,     /* push value */
  KW_MEM_POP_VALUE = 5,      /* result := the popped value */
  KW_MEM_PEEK_VALUE = 6,     /* result := the value count cells below the top */
  KW_MEM_PUSH_FRAME = 7,     /* frame_code, frame_kind, frame_inputs, frame_given, frame_operand */
  KW_MEM_POP_FRAME = 8,
  KW_MEM_PUSH_CONTROL_FRAME = 9, /* every frame_ field */
  KW_MEM_BIG_CLEAN = 10,     /* a full collection */
  KW_MEM_NEW_SAVED_BINDING = 11, /* flags, record, saved_value, next */
  KW_MEM_CONS = 12,          /* layout, first, rest */
  KW_MEM_NEW_WORD = 13,      /* subtype, length */
  KW_MEM_NEW_PREFIXED_WORD = 14, /* prefix, length, referenced */
  KW_MEM_NEW_TURTLE = 15,
  KW_MEM_NEW_IMAGE = 16,     /* bitmap, mask */
  KW_MEM_NEW_WORD_RECORD = 17
};

typedef struct kw_memory_request {
  kw_node result;             /* +0 */
  uint8_t op;                 /* +4 */
  uint32_t count;             /* fatal number, roots to drop, peek depth */
  kw_node* root_address;
  kw_node value;
  /* Frames. */
  uint16_t frame_code;
  uint8_t frame_kind;
  uint8_t frame_inputs;
  uint8_t frame_given;
  kw_node frame_operand;
  kw_node frame_saved_lines;
  kw_node frame_state;
  kw_node frame_saved_values;
  int32_t frame_counter1;
  int32_t frame_counter2;
  uint8_t frame_saved_prev_class;
  uint16_t frame_saved_code;
  uint8_t frame_saved_class;
  uint8_t frame_saved_inputs;
  /* New nodes. */
  uint8_t flags;              /* saved binding */
  uint8_t layout;             /* cons */
  uint8_t subtype;            /* word subtype, or the prefix character */
  uint16_t length;            /* word length, or the written length */
  kw_node record;
  kw_node saved_value;
  kw_node next;
  kw_node first;
  kw_node rest;
  kw_node referenced;
  uint16_t bitmap;
  uint16_t mask;
} kw_memory_request;

/* ---- The string service: words, characters and numbers ---- */

enum kw_string_op {
  KW_STR_UPCASE_IF_INSENSITIVE = 0, /* result_char := input_char, upper-cased unless case counts */
  KW_STR_COMPARE_WORDS_EXACT = 1,   /* result16 := compare a, b (-1, 0, 1) */
  KW_STR_COMPARE_WORDS = 2,
  KW_STR_COMPARE_WORDS_AS_STRINGS = 3,
  KW_STR_COMPARE_STRING_WITH_WORD = 4, /* string1, b */
  KW_STR_COMPARE_WORD_WITH_STRING = 5, /* a, string2 */
  KW_STR_COMPARE_STRINGS = 6,          /* string1, string2 */
  KW_STR_COMPARE_BUFFERS = 7,          /* buffer1 (input16 bytes), buffer2 (count bytes) */
  KW_STR_SUB_WORD = 8,      /* result := a from input16 (1-based), count characters, keep prefix = flag */
  KW_STR_FIRST_CHAR = 9,    /* first_char := the first character of a */
  KW_STR_STRIP_PREFIX = 10, /* result := a without its quote or colon */
  KW_STR_WORD_HEAD = 11,    /* result := the first count characters of a */
  KW_STR_WORD_LENGTH = 12,  /* length16 := the length of a */
  KW_STR_GET_STRING = 13,   /* result_text := the text of a (at most 255) */
  KW_STR_WORD_FROM_CHARS = 14, /* result := a word of count characters of buffer1 */
  KW_STR_PARSE_NUMBER = 15, /* result_byte := whether a is a number, into result_number */
  KW_STR_NUMBER_WORD = 16,  /* result := the number word of input_number */
  KW_STR_TRUTH_WORD = 17,   /* result := true or false as flag */
  KW_STR_TEST_TRUTH = 18,   /* result_byte := the truth of a (an error when not a truth value) */
  KW_STR_IS_NUMBER_NODE = 19, /* result_byte := whether a is a computed number node */
  KW_STR_NUMBER_TO_LONGINT = 20, /* result32 := input_number as an integer */
  KW_STR_FORMAT_NUMBER = 21 /* result_text := a printed, with the precision when flag */
};

typedef struct kw_string_request {
  kw_node result;             /* +0 */
  char first_char;            /* +4 */
  int16_t result16;           /* +5 */
  uint8_t result_byte;        /* +7 */
  kw_string result_text;      /* +8 */
  char result_char;           /* +264 */
  int32_t result32;           /* +265 */
  uint16_t length16;          /* +269 */
  kw_number result_number;    /* +271 */
  kw_node a;                  /* +282 */
  kw_node b;                  /* +286 */
  kw_string string1;          /* +290 */
  kw_string string2;          /* +546 */
  const char* buffer1;        /* +802 */
  const char* buffer2;
  uint8_t op;
  char input_char;
  uint16_t input16;
  kw_number input_number;
  uint16_t count;
  uint8_t flag;
} kw_string_request;

/* ---- The system service: the interpreter's state and the windows ---- */

enum kw_system_op {
  KW_SYS_TOP_FRAME = 0,        /* result := the top of the frame stack */
  KW_SYS_DATA_SEGMENT = 1,     /* result16b := 0 (there are no segments) */
  KW_SYS_MAIN_WINDOW = 2,      /* result_pointer := the main window object, or null */
  KW_SYS_MAIN_WINDOW_HANDLE = 3, /* result_handle := the main window's handle, or 0 */
  KW_SYS_ZERO = 4,             /* result16 := 0 */
  KW_SYS_ERROR_CODE = 5,       /* result16b := the error code (0: none) */
  KW_SYS_SET_ERROR = 6,        /* error code := input16, error datum := input_value */
  KW_SYS_READ_BYTES = 7,       /* result_bytes := byte_count bytes at address */
  KW_SYS_WRITE_BYTES = 8,      /* byte_count bytes of input_bytes to address */
  KW_SYS_DISABLE_WINDOWS = 9,  /* result_collection := the windows disabled (all but window_handle) */
  KW_SYS_REENABLE_WINDOWS = 10, /* enable the windows of collection again */
  KW_SYS_VERSION = 11,         /* result16b := KW_INTERFACE_VERSION */
  KW_SYS_PUMP_MESSAGES = 12,   /* let pending window events through */
  KW_SYS_APPLICATION = 13,     /* result_pointer := the application object, or null */
  KW_SYS_GET_ERROR_PRIMITIVE = 14, /* result16b := the failing primitive */
  KW_SYS_SET_ERROR_PRIMITIVE = 15, /* failing primitive := input16 */
  KW_SYS_RUN_LIST = 16,        /* run input_value with run mode mode */
  KW_SYS_TURTLE_LIST = 17,     /* result_pointer := the kw_node holding the turtle list */
  KW_SYS_ACTIVE_TURTLES = 18,  /* result_pointer := the kw_node holding the active turtles */
  KW_SYS_TURTLE_TEMPLATE = 19, /* result_pointer := the kw_node holding the turtle template */
  KW_SYS_DICTIONARY_ROOT = 20, /* result_pointer := the kw_node holding the dictionary's root */
  KW_SYS_ERROR_CODE_ADDRESS = 21, /* result_pointer := the uint16_t error code */
  KW_SYS_VERSION_TEXT = 22,    /* result_pointer := the program's version (pchar) */
  KW_SYS_LANGUAGE_LETTER = 23, /* result16b := the letter of the local names */
  KW_SYS_REPORT_ERROR = 24,    /* report input16 with mode, title_kind, topic */
  KW_SYS_ERROR_MESSAGE_TEXT = 25, /* *error_text := the texts of input16 */
  KW_SYS_ERROR_TITLE_TEXT = 26 /* result_pointer := the title template of title_kind (pchar) */
};

/* Texts of an error: zero-terminated, owned by whoever filled the record
 * and valid until its next call. detail is null when there is none. */
typedef struct kw_error_text {
  const char* message;
  const char* detail;
} kw_error_text;

typedef struct kw_system_request {
  kw_node result;             /* +0 */
  uint16_t result16;          /* +4 */
  void* result_pointer;
  void* result_collection;
  uint8_t result_bytes[4];
  uint16_t result16b;
  uint32_t result_handle;
  uint8_t op;
  uint16_t input16;           /* error codes, the failing primitive */
  kw_node input_value;        /* the error datum, the list to run */
  void* address;              /* read and write bytes */
  uint8_t byte_count;         /* at most 4 */
  uint8_t input_bytes[4];
  uint32_t window_handle;     /* the window kept enabled */
  void* collection;           /* for KW_SYS_REENABLE_WINDOWS */
  uint8_t mode;               /* run mode (5: a run of its own), or report mode 0-3 */
  uint8_t title_kind;
  uint16_t topic;
  kw_error_text* error_text;
} kw_system_request;

/* Window handles are 32-bit numbers of the program's own windows. */

/* Window messages offered to REACTMESSAGE: the extensions' menu commands
 * come as message 0x0111 with the command in wparam. */
typedef struct kw_message {
  uint32_t receiver;          /* the window's handle */
  uint16_t message;
  uint64_t wparam;
  int64_t lparam;
  int64_t result;
} kw_message;

#pragma pack(pop)

typedef kw_node (*kw_call_primitive_fn)(kw_context* context, uint16_t code, uint8_t given);
typedef void (*kw_lookup_fn)(kw_context* context, kw_lookup_request* request);
typedef void (*kw_memory_fn)(kw_context* context, kw_memory_request* request);
typedef void (*kw_string_fn)(kw_context* context, kw_string_request* request);
typedef void (*kw_system_fn)(kw_context* context, kw_system_request* request);

/* The five services, with the context that every one of them takes. The
 * structure stays valid for as long as the extension is loaded. */
typedef struct kw_services {
  kw_context* context;
  /* The bytes of node n are at heap_base + n. The heap is reserved once and
   * never moves, but any allocation may move a young node to another place
   * in it: recompute the address after every service call that allocates. */
  uint8_t* heap_base;
  /* Runs primitive code with given inputs already pushed on the value stack;
   * codes of extensions go to the extension that claimed them. */
  kw_call_primitive_fn call_primitive;
  kw_lookup_fn lookup;
  kw_memory_fn memory;
  kw_string_fn string;
  kw_system_fn system;
} kw_services;

/* Registration of names in INITTABLE and INITTABLEVERZIA: code (one of the
 * extension's range), its default number of inputs (254: a variable number),
 * kind (1 ordinary, 2 takes more inputs in parentheses), argument mask for the
 * input choosers (0xFF: none) and the name. */
typedef void (*kw_register_name_fn)(kw_context* context, uint16_t code, uint8_t inputs, uint8_t kind,
                                    uint8_t arg_mask, const char* name);
/* In INITTABLETEST: whether registering name in the local language would
 * replace a user's procedure. */
typedef uint8_t (*kw_name_conflicts_fn)(kw_context* context, const char* name);

/* The main menu handed to INITMENU: append adds an item with a command from
 * KW_FIRST_MENU_COMMAND to KW_LAST_MENU_COMMAND and answers whether it was
 * added. */
typedef struct kw_menu {
  void* owner;
  uint8_t (*append)(struct kw_menu* menu, uint16_t command, const char* text);
} kw_menu;

/* ---- The entry points an extension exports ---- */

/* Required. The extension sets its code range and answers false to refuse
 * being loaded. */
uint8_t LOGODLLINIT(uint16_t* first_code, uint16_t* last_code, const kw_services* services);
/* Required. Carries out code with given inputs on the value stack (the first
 * deepest; pop them last first) and answers the result, nil for none. */
kw_node DOIT(uint16_t code, uint8_t given, const kw_services* services);
/* Required. Register the English names, and the local ones. */
void INITTABLE(kw_context* context, kw_register_name_fn register_name);
void INITTABLEVERZIA(kw_context* context, kw_register_name_fn register_name);
/* Required. Answers false when the extension's local names conflict. */
uint8_t INITTABLETEST(kw_context* context, kw_name_conflicts_fn conflicts);
/* Required. */
void INITMENU(kw_menu* menu);
/* Required. Answers true when it handled the message. */
uint8_t REACTMESSAGE(kw_message* message);
/* Required. An input chooser for code; text holds the word at the cursor and
 * receives the answer (at most 255 characters); options: command list
 * allowed, run adds a return, run enabled, OK enabled, no mouse picking. Sets
 * *done when it handled the request and answers the chooser result (1
 * insert, 107 run, 2 cancel, 132 nothing to ask). */
int16_t CHOOSERS(uint32_t owner, uint16_t code, kw_string* text, const uint8_t options[5], uint8_t* done);
/* Optional: its presence is recorded. */
void HELP(void);
/* Optional. Answers true when the extension reported the error itself. */
uint8_t SAYERROR(uint8_t option_error, uint8_t report_mode, void* report_window, uint32_t window_handle,
                 uint16_t error_code, uint8_t title_kind, uint16_t help_topic);
/* Optional. Answers true when it filled *text for error_code. */
uint8_t GETERRORREC(kw_error_text* text, uint16_t error_code);
/* Optional. Answers true when it set *title for title_kind. */
uint8_t GETERRORTITLE(const char** title, uint8_t title_kind);
/* Optional. The line number of an error: the token class of the item before
 * the current one, whether the error arose while the next item was fetched,
 * the list cell of the current item, the line position, the pending lines
 * and the frame stack. Sets *done when it answers. */
uint16_t FINDLINE(uint8_t previous_class, uint8_t fetching_next, kw_node current_cell, kw_node line_position,
                  kw_node pending_lines, kw_node operator_stack, uint8_t skip, uint8_t* done);
/* Optional. A line entered at the command line (zero-terminated). */
void HISTLINE(const char* line);

#ifdef __cplusplus
}
#endif

#endif /* KESTRAWN_EXTENSION_H */
