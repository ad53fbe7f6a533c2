// Task windows: a task file shown in a window of its own beside the
// graphics and command windows, re-read whenever it paints; the staggered
// places new ones take; and the service through which the interpreter's
// loadproblem and closeproblem and the main window's commands reach them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host/TaskWindowService.h"
#include "environment/tasks/TaskText.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::environment {

class TMainWindow;

// The window class of task windows; windows are found by it.
inline constexpr const char* kTaskWindowClass = "TUWindow";

// Geometry that replaces the header's: width and height in characters and
// lines, x and y in screen pixels, and the flags (bit 0 fixed place, bit 1
// thin border).
struct TaskPlacement {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  std::uint8_t flags = 0;
};

class TTaskWindow : public platform::TOwnerWindow {
 public:
  // Null when the file cannot be read. The window is owned by [main] and
  // takes the next cascade place of [tasks] for a position the header and
  // [placement] do not give.
  static std::unique_ptr<TTaskWindow> Make(TMainWindow& main, class TaskWindows& tasks, std::string fileName,
                                           const std::optional<TaskPlacement>& placement);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;
  void SetupWindow() override;
  void Paint(platform::PaintContext& pc) override;

  const std::string& FileName() const { return fileName_; }
  bool ThinBorder() const { return thinBorder_; }
  bool FixedPlace() const { return fixedPlace_; }
  // The size computed when the window was made; the cascade keeps it.
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  int TopDisplayLine() const { return topLine_; }
  int MaxTopDisplayLine() const { return maxTopLine_; }
  int TotalLines() const { return totalLines_; }
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }

 protected:
  platform::LResult OnVScroll(platform::Message& m);
  platform::LResult OnSize(platform::Message& m);
  platform::LResult OnKeyDown(platform::Message& m);
  platform::LResult OnSysCommand(platform::Message& m);
  platform::LResult OnActivate(platform::Message& m);
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnDestroy(platform::Message& m);

 private:
  TTaskWindow(TMainWindow& main, std::string fileName, std::string title, std::uint32_t style, platform::Rect rect,
              bool thinBorder, bool fixedPlace, int cellWidth, int cellHeight);
  void ScrollTo(int line);
  void NextWindow();

  TMainWindow& main_;
  std::string fileName_;
  bool thinBorder_ = false;
  bool fixedPlace_ = false;
  int cellWidth_ = 8;
  int cellHeight_ = 15;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  int topLine_ = 0;
  int maxTopLine_ = 0;
  int totalLines_ = 0;
  int visibleRows_ = 0;
};

// The staggered places of new task windows: up to 10 corners one frame and
// caption button apart, ending where a default-sized window still fits on
// the screen.
struct CascadeMetrics {
  int screenWidth = 0, screenHeight = 0;
  int frameWidth = 0, frameHeight = 0;
  int captionButtonWidth = 0, captionButtonHeight = 0;
  int captionHeight = 0, menuHeight = 0, scrollBarWidth = 0;
  int buttonBarHeight = 0;
  int cellWidth = 8, cellHeight = 15;
};
std::vector<platform::Point> CascadeGrid(const CascadeMetrics& m);

class TaskWindows : public core::TaskWindowService {
 public:
  explicit TaskWindows(TMainWindow& main);

  // core::TaskWindowService (loadproblem, closeproblem)
  void OpenTaskWindow(const core::TaskWindowRequest& request) override;
  void CloseTaskWindow(std::string_view name) override;

  // The task window of the file (compared without case), or null.
  TTaskWindow* Find(std::string_view fileName) const;
  std::vector<TTaskWindow*> All() const;
  void CloseAll();
  // The menu's cascade: every task window that is not minimised moves to
  // the next place with its own size and comes to the top.
  void Cascade();
  // The menu's task list (F8): the ".txt" files of the task directory in
  // the list dialog; the chosen one's window is shown or made.
  void TaskListCommand();
  // Shows the file's window, restoring and activating it, or makes one
  // with the header's geometry. False when the file cannot be read.
  bool ShowTask(const std::string& fileName);

  platform::Point NextCascadePosition();
  void ResetCascade() { next_ = 0; }
  const std::vector<platform::Point>& Grid();

 private:
  TTaskWindow* Create(const std::string& fileName, const std::optional<TaskPlacement>& placement);

  TMainWindow& main_;
  std::vector<platform::Point> grid_;
  bool gridMade_ = false;
  std::size_t next_ = 0;
};

}  // namespace kestrawn::environment
