// The system's message box, for the few places that need one before the
// program's own boxes exist (the second instance, the fatal errors).
#pragma once

#include <functional>
#include <string>

namespace kestrawn::platform {

class Window;

enum class MessageBoxKind { Information, Warning, Stop, Question };
enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct MessageBoxRequest {
  std::string text;     // Windows-1252
  std::string caption;  // Windows-1252
  MessageBoxKind kind = MessageBoxKind::Information;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

// Shows the box modally, pumping messages meanwhile, and answers the
// button's id (IDOK, IDCANCEL, IDYES, IDNO).
int ShowMessageBox(Window* owner, const MessageBoxRequest& request);

// Tests: the hook answers in place of the box. Answers the previous hook.
std::function<int(const MessageBoxRequest&)> SetMessageBoxTestHook(std::function<int(const MessageBoxRequest&)> hook);

}  // namespace kestrawn::platform
