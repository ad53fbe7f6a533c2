// The message box over QMessageBox, run by the pump.
#include "platform/window/MessageBox.h"

#include <QMessageBox>

#include "platform/system/MessageQueue.h"
#include "platform/window/Window.h"
#include "resources/Cp1252.h"

namespace kestrawn::platform {

namespace {

// Shows a Qt message box and blocks until it is answered, while the program's own message pump
// keeps running. ShowMessageBox maps the request to Qt's icon and buttons, opens the box without a
// Qt event loop of its own, and translates the clicked button back to a Windows id. An installed
// hook replaces all of this.
std::function<int(const MessageBoxRequest&)>& Hook() {
  static std::function<int(const MessageBoxRequest&)> hook;
  return hook;
}

QString ToQt(const std::string& s) { return QString::fromStdString(resources::Cp1252ToUtf8(s)); }

}  // namespace

// The caller gets the old hook back so that it can restore it afterwards.
std::function<int(const MessageBoxRequest&)> SetMessageBoxTestHook(std::function<int(const MessageBoxRequest&)> hook) {
  auto old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

int ShowMessageBox(Window* owner, const MessageBoxRequest& request) {
  if (Hook()) return Hook()(request);
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (request.kind) {
    case MessageBoxKind::Information: icon = QMessageBox::Information; break;
    case MessageBoxKind::Warning: icon = QMessageBox::Warning; break;
    case MessageBoxKind::Stop: icon = QMessageBox::Critical; break;
    case MessageBoxKind::Question: icon = QMessageBox::Question; break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  switch (request.buttons) {
    case MessageBoxButtons::Ok: buttons = QMessageBox::Ok; break;
    case MessageBoxButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageBoxButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MessageBoxButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  QMessageBox box(icon, ToQt(request.caption), ToQt(request.text), buttons,
                  owner != nullptr ? owner->Widget() : nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  MessageQueue::Instance().EnterModal();
  // Balances EnterModal on every way out, including an exception thrown by a handler during the
  // pump.
  struct Leave {
    ~Leave() { MessageQueue::Instance().LeaveModal(); }
  } leave;
  int answer = 0;
  // The answer comes inside Qt's dispatch and queues nothing of ours: the
  // wait below is woken to see it.
  QObject::connect(&box, &QMessageBox::finished, &box, [&answer](int r) {
    // Zero means "no answer yet" to the loop below, so a finish code of 0 is stored as Cancel;
    // otherwise the loop would never end.
    answer = r == 0 ? QMessageBox::Cancel : r;
    WakeWaiters();
  });
  box.open();
  while (answer == 0) {
    WaitForEvents();
    PumpPendingMessages();
  }
  // The stored answer only ends the loop; the id returned comes from the button clicked.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Ok: return IDOK;
    // Without a recognised button, an Ok box answers IDOK and the others IDCANCEL, even YesNo,
    // which shows no Cancel button.
    default: return request.buttons == MessageBoxButtons::Ok ? IDOK : IDCANCEL;
  }
}

}  // namespace kestrawn::platform
