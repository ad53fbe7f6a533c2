// The output sink.
#include "core/io/OutputSink.h"

#include "core/Interp.h"

namespace kestrawn::core {

// Collects printed characters in the sink that the mode selects, with PutOutputChar keeping the
// limit and the column. Console text waits in pending until a line feed or a direct FlushOutput
// passes it to the print-to file or the host. String output runs between BeginStringOutput and
// EndStringOutput.
void FlushOutput(Interp& L) {
  OutputSink& o = L.out;
  if (o.pending.empty()) return;
  if (o.printToFile) o.printToFile->Write(o.pending);
  else L.host.Text().WriteText(o.pending);
  o.pending.clear();
}

void PutOutputChar(Interp& L, char c) {
  OutputSink& o = L.out;
  if (o.limit == 1) return;
  // The count stops at 1, never 0, which would mean no limit: 4 lets three characters through.
  if (o.limit > 1) --o.limit;
  switch (o.Kind()) {
    case kSinkConsole:
      o.pending += c;
      if (c == '\n') FlushOutput(L);
      break;
    case kSinkString:
      if (o.string.size() < kOutputStringMax) o.string += c;
      break;
    default:
      // The memory buffer grows with its text, so nothing printed is lost.
      o.memory += c;
      break;
  }
  o.column = (c == '\r' || c == '\n') ? 0 : static_cast<std::uint16_t>(o.column + 1);
}

void PrintText(Interp& L, std::string_view text) {
  for (char c : text) {
    if (L.out.limit == 1) return;
    PutOutputChar(L, c);
  }
}

void NewLine(Interp& L) {
  PutOutputChar(L, '\r');
  PutOutputChar(L, '\n');
  L.out.separator = Separator::None;
}

void BeginStringOutput(Interp& L) {
  L.out.mode = kSinkString;
  L.out.string.clear();
  L.out.foldWidth = 0;
}

std::string EndStringOutput(Interp& L) {
  std::string s = L.out.string;
  if (s.size() > 254) s.resize(254);
  L.out.mode = kSinkConsole;
  return s;
}

}  // namespace kestrawn::core
