// Setting, reporting and clearing errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors/ErrorState.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Error words. The low byte is the error number, the high byte the
// qualifier that picks the detail line; the input-shape errors are number 2
// with these qualifiers.
enum ErrorWord : std::uint16_t {
  kErrNotAWord = 0x0102,
  kErrEmptyList = 0x0302,
  kErrEmptyWord = 0x0402,
  kErrNotAList = 0x0602,
  kErrNotAPicture = 0x0702,
  kErrPictureForWord = 0x0802,
  kErrNotANumber = 0x1002,
  kErrNotAPair = 0x1102,
  kErrNotAQuadruple = 0x1202,
  kErrNotFiveOrSix = 0x1702,
  kErrEmptyPicture = 0x1802,
  kErrBadForOrLet = 0x0C02,
  kErrBeyondWordEnd = 0x0E02,
  kErrOutOfMemory = 9,
  kErrStopped = 25,
  kErrFloatingPoint = 28,
  kErrPrintFailed = 49,
  kErrUserError = 100,
  kErrStrayEnd = 0x0410,
};

// Title kinds of a report.
enum class TitleKind : std::uint8_t {
  Automatic = 0,
  StopInProcedure = 1,
  ErrorInProcedure = 2,
  StopAtTopLevel = 3,
  ErrorAtTopLevel = 4,
  Loading = 5,
  Command = 6,
};

// Sets the error and its datum unless an error is already set; answers
// whether it was set. The first failure is the one reported.
bool SetError(Interp& L, std::uint16_t code, Node datum);
bool SetError(Interp& L, std::uint16_t code);

void InitErrorState(Interp& L);

struct ErrorText {
  std::string message;
  std::string detail;  // empty: none
};
ErrorText ErrorMessageText(const Interp& L, std::uint16_t code);
std::string ErrorTitleText(const Interp& L, TitleKind kind);

// Prints a template through the output sink, filling its placeholders.
void ExpandErrorTemplate(Interp& L, std::string_view templ);
// Prints the current message (unless the error is a stop and `always` is
// false; a user error prints its thrown value) and clears the error state.
void FinishErrorMessage(Interp& L, bool always);
void ClearErrorState(Interp& L);

void ReportError(Interp& L, std::uint16_t code = 0, TitleKind kind = TitleKind::Automatic,
                 std::uint16_t topic = 0);
void ReportErrorInBox(Interp& L, std::uint16_t code = 0, TitleKind kind = TitleKind::Automatic,
                      std::uint16_t topic = 0);
void DiscardError(Interp& L);
// The report with its mode given, as extension libraries ask for it; a box
// over another window is shown over the main window.
void ReportErrorWithMode(Interp& L, ReportMode mode, std::uint16_t code, TitleKind kind, std::uint16_t topic);

// The message element of the ERROR primitive's answer.
Node ErrorList(Interp& L);

}  // namespace kestrawn::core
