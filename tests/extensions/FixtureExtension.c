/* A small extension library for the tests, built in several variants:
 *   FIXTURE_ALPHA   codes 400-409: alpha.double, alpha.pair, alpha.fail,
 *                   alpha.history, alpha.run, alpha.who; an error text, a
 *                   menu item, a chooser, HISTLINE.
 *   FIXTURE_BETA    codes 405-415 (overlapping alpha's): beta.who.
 *   FIXTURE_MISSING lacks CHOOSERS, so it must not be loaded.
 *   FIXTURE_REFUSE  answers false from LOGODLLINIT.
 * It is written against the public header alone, as an extension author
 * would write it. */
#include <string.h>

#include "core/extensions/kestrawn_extension.h"

static const kw_services* services;
static int history_lines;
static int commands;

#if defined(FIXTURE_BETA)
#define FIRST_CODE 405
#define LAST_CODE 415
#else
#define FIRST_CODE 400
#define LAST_CODE 409
#endif

uint8_t LOGODLLINIT(uint16_t* first_code, uint16_t* last_code, const kw_services* s) {
  services = s;
  *first_code = FIRST_CODE;
  *last_code = LAST_CODE;
#if defined(FIXTURE_REFUSE)
  return 0;
#else
  return 1;
#endif
}

static kw_node pop(void) {
  kw_memory_request q;
  memset(&q, 0, sizeof q);
  q.op = KW_MEM_POP_VALUE;
  services->memory(services->context, &q);
  return q.result;
}

static kw_node word_of(const char* text) {
  kw_string_request q;
  memset(&q, 0, sizeof q);
  q.op = KW_STR_WORD_FROM_CHARS;
  q.buffer1 = text;
  q.count = (uint16_t)strlen(text);
  services->string(services->context, &q);
  return q.result;
}

static kw_node cons(kw_node first, kw_node rest) {
  kw_memory_request q;
  memset(&q, 0, sizeof q);
  q.op = KW_MEM_CONS;
  q.first = first;
  q.rest = rest;
  services->memory(services->context, &q);
  return q.result;
}

static void add_root(kw_node* variable) {
  kw_memory_request q;
  memset(&q, 0, sizeof q);
  q.op = KW_MEM_ADD_ROOT;
  q.root_address = variable;
  services->memory(services->context, &q);
}

static void drop_roots(uint32_t count) {
  kw_memory_request q;
  memset(&q, 0, sizeof q);
  q.op = KW_MEM_DROP_ROOTS;
  q.count = count;
  services->memory(services->context, &q);
}

static void set_error(uint16_t code, kw_node datum) {
  kw_system_request q;
  memset(&q, 0, sizeof q);
  q.op = KW_SYS_SET_ERROR;
  q.input16 = code;
  q.input_value = datum;
  services->system(services->context, &q);
}

/* :n * 2 through the number services. */
static kw_node doubled(kw_node n) {
  kw_string_request q;
  memset(&q, 0, sizeof q);
  q.op = KW_STR_PARSE_NUMBER;
  q.a = n;
  services->string(services->context, &q);
  if (!q.result_byte || q.result_number.kind != 1) {
    set_error(0x1002, n); /* not a number */
    return 0;
  }
  int32_t value;
  memcpy(&value, q.result_number.value, 4);
  value *= 2;
  kw_string_request w;
  memset(&w, 0, sizeof w);
  w.op = KW_STR_NUMBER_WORD;
  w.input_number.kind = 1;
  memcpy(w.input_number.value, &value, 4);
  services->string(services->context, &w);
  return w.result;
}

kw_node DOIT(uint16_t code, uint8_t given, const kw_services* s) {
  (void)s;
  switch (code) {
#if defined(FIXTURE_BETA)
    case 405:
      return word_of("beta");
#else
    case 400:
      return doubled(pop());
    case 401: { /* alpha.pair :a :b gives [a b], built while both are roots */
      kw_node b = pop();
      kw_node a = pop();
      kw_node list = 0;
      add_root(&a);
      add_root(&b);
      add_root(&list);
      list = cons(b, 0);
      list = cons(a, list);
      drop_roots(3);
      return list;
    }
    case 402: /* alpha.fail: an error of the extension's own number */
      set_error(150, word_of("alpha"));
      return 0;
    case 403:   /* alpha.history: the number of lines HISTLINE saw */
    case 408: { /* alpha.commands: the number of menu commands handled */
      char text[12];
      int n = code == 403 ? history_lines : commands, i = 0, j;
      char digits[12];
      do {
        digits[i++] = (char)('0' + n % 10);
        n /= 10;
      } while (n > 0);
      for (j = 0; j < i; ++j) text[j] = digits[i - 1 - j];
      text[i] = 0;
      return word_of(text);
    }
    case 404: { /* alpha.run :list runs the list with a run of its own */
      kw_node list = pop();
      kw_system_request q;
      memset(&q, 0, sizeof q);
      q.op = KW_SYS_RUN_LIST;
      q.mode = 5;
      q.input_value = list;
      services->system(services->context, &q);
      return 0;
    }
    case 405:
      return word_of("alpha");
    case 406: { /* alpha.leak: registers a root and never drops it */
      kw_node local = word_of("kept");
      add_root(&local);
      return local;
    }
    case 407: { /* alpha.setx :v makes x :v through the lookup service */
      kw_lookup_request q;
      memset(&q, 0, sizeof q);
      q.op = KW_LOOKUP_SET_VARIABLE;
      q.input_value = pop();
      q.input_name.length = 1;
      q.input_name.text[0] = 'x';
      services->lookup(services->context, &q);
      return 0;
    }
#endif
  }
  (void)given;
  return 0;
}

static void names(kw_context* context, kw_register_name_fn register_name, int local) {
#if defined(FIXTURE_BETA)
  register_name(context, 405, 0, 1, 0xFF, local ? "beta.quem" : "beta.who");
#else
  register_name(context, 400, 1, 1, 0xFF, local ? "alfa.dobro" : "alpha.double");
  register_name(context, 401, 2, 1, 0xFF, "alpha.pair");
  register_name(context, 402, 0, 1, 0xFF, "alpha.fail");
  register_name(context, 403, 0, 1, 0xFF, "alpha.history");
  register_name(context, 404, 1, 1, 0xFF, "alpha.run");
  register_name(context, 405, 0, 1, 0xFF, "alpha.who");
  register_name(context, 406, 0, 1, 0xFF, "alpha.leak");
  register_name(context, 407, 1, 1, 0xFF, "alpha.setx");
  register_name(context, 408, 0, 1, 0xFF, "alpha.commands");
  /* Refused: outside the range, and a built-in code. */
  register_name(context, 420, 0, 1, 0xFF, "alpha.outside");
  register_name(context, 151, 1, 1, 0xFF, "alpha.forward");
#endif
}

void INITTABLE(kw_context* context, kw_register_name_fn register_name) { names(context, register_name, 0); }
void INITTABLEVERZIA(kw_context* context, kw_register_name_fn register_name) { names(context, register_name, 1); }

uint8_t INITTABLETEST(kw_context* context, kw_name_conflicts_fn conflicts) {
#if defined(FIXTURE_BETA)
  return !conflicts(context, "beta.quem");
#else
  return !conflicts(context, "alfa.dobro");
#endif
}

void INITMENU(kw_menu* menu) {
#if !defined(FIXTURE_BETA)
  menu->append(menu, 2000, "Alpha");
  menu->append(menu, 1999, "refused");
#else
  (void)menu;
#endif
}

uint8_t REACTMESSAGE(kw_message* message) {
#if !defined(FIXTURE_BETA)
  if (message->message == 0x0111 && message->wparam == 2000) {
    message->result = 42;
    ++commands;
    return 1;
  }
#else
  (void)message;
#endif
  return 0;
}

#if !defined(FIXTURE_MISSING)
int16_t CHOOSERS(uint32_t owner, uint16_t code, kw_string* text, const uint8_t options[5], uint8_t* done) {
  (void)owner;
  (void)options;
#if !defined(FIXTURE_BETA)
  if (code == 400) {
    static const char answer[] = "alpha.double 21";
    text->length = (uint8_t)strlen(answer);
    memcpy(text->text, answer, text->length);
    *done = 1;
    return 1;
  }
#else
  (void)code;
  (void)text;
#endif
  *done = 0;
  return 0;
}
#endif

#if defined(FIXTURE_ALPHA)
uint8_t GETERRORREC(kw_error_text* text, uint16_t error_code) {
  if (error_code != 150) return 0;
  text->message = "#h could not do it";
  text->detail = 0;
  return 1;
}

void HISTLINE(const char* line) {
  if (line[0] != 0) ++history_lines;
}
#endif
