// The command window: the interpreter's console. It shows the character
// grid, turns keys and mouse actions into entries of its event queue, and
// offers the text services that the line editor and the interpreter use
// (read a key, test for a key, write, clear, move the cursor, colours,
// highlighting).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "environment/CommandKeys.h"
#include "environment/EventQueue.h"
#include "environment/TextGrid.h"
#include "platform/raster/Font.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::raster {
class FontLibrary;
}

namespace kestrawn::environment {

class TLogoTextWindow : public platform::TPaletteWindow, private TextGridObserver {
 public:
  // What the window asks of the program around it. Unset members answer
  // false or do nothing.
  struct Hooks {
    // An error is set: a wait for a key ends with a CR.
    std::function<bool()> errorPending;
    // A program runs (F12 and Ctrl+Break stop it).
    std::function<bool()> programRunning;
    // The stop request (error 25).
    std::function<void()> stop;
    // The running accelerator variant (option fkeys).
    std::function<std::uint8_t()> fkeysVariant;
    // BEL beeps while this answers true (option sound).
    std::function<bool()> soundOn;
    // The user resized the window: the main window lays out again.
    std::function<void()> resized;
  };

  // [visibleRows] rows at the start; the grid is as large as the screen in
  // characters, less [marginWidth] pixels.
  TLogoTextWindow(platform::Window* parent, std::string title, int visibleRows, const raster::FontLibrary& fonts,
                  int marginWidth);
  ~TLogoTextWindow() override;

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;
  void Paint(platform::PaintContext& pc) override;

  TextGrid& Grid() { return grid_; }
  const TextGrid& Grid() const { return grid_; }
  EventQueue& Queue() { return queue_; }
  bool Alive() const { return alive_; }
  int CharWidth() const { return charWidth_; }
  int LineHeight() const { return lineHeight_; }

  // --- the text services ---
  // Output at the cursor, shown at once.
  void WriteChars(std::string_view text);
  // The next queue word, waiting while messages are let through; 13 when an
  // error was set meanwhile; nullopt once the window is gone.
  std::optional<std::uint16_t> ReadKey();
  // Lets messages through once; whether an entry waits.
  bool KeyPressed();
  // A line typed with echo (BS removes a character, CR ends the line), of
  // at most [size] - 2 characters; nullopt once the window is gone.
  std::optional<std::string> WindowReadLine(std::size_t size);
  void ClearGrid();
  void GotoXY(int column, int row);
  int WhereX() const { return grid_.WhereX(); }
  int WhereY() const { return grid_.WhereY(); }
  void SetTextAttribute(std::uint8_t attribute) { grid_.SetAttribute(attribute); }
  std::uint8_t GetTextAttribute() const { return grid_.Attribute(); }
  void HighlightOn() { grid_.SetHighlighting(true); }
  void HighlightOff() { grid_.SetHighlighting(false); }
  // Appends an entry; a full queue drops it with a beep.
  bool QueueEvent(std::initializer_list<std::uint16_t> words);
  // Error 25 while a program runs (the owner decides).
  void StopRequest();

  // What a printout of the window shows: every row and column of the grid
  // in its colours, without the caret and the selection, on [s] made the
  // size of PrintExtent.
  platform::Rect PrintExtent() const { return {0, 0, grid_.Columns() * charWidth_, grid_.Rows() * lineHeight_}; }
  void PaintWholeGrid(platform::Surface& s);

  // The window's height for [rows] rows (2 .. grid rows - 1).
  void SetVisibleRows(int rows);
  int HeightForRows(int rows) const;
  int TextRowsForHeight(int height) const;

 protected:
  platform::LResult OnKeyDown(platform::Message& m);
  platform::LResult OnChar(platform::Message& m);
  platform::LResult OnLButtonDown(platform::Message& m);
  platform::LResult OnLButtonDblClk(platform::Message& m);
  platform::LResult OnMouseMove(platform::Message& m);
  platform::LResult OnLButtonUp(platform::Message& m);
  platform::LResult OnRButtonDown(platform::Message& m);
  platform::LResult OnSetFocus(platform::Message& m);
  platform::LResult OnKillFocus(platform::Message& m);
  platform::LResult OnSize(platform::Message& m);
  platform::LResult OnHScroll(platform::Message& m);
  platform::LResult OnVScroll(platform::Message& m);
  platform::LResult OnTypeText(platform::Message& m);
  platform::LResult OnDestroy(platform::Message& m);

 private:
  void CellsChanged(int row, int firstColumn, int lastColumn) override;
  void RingAdvanced() override;
  void ViewMoved(int oldColumn, int oldRow) override;
  void Bell() override;

  void MeasureFont(const raster::FontLibrary& fonts);
  const std::vector<std::uint8_t>& Glyph(std::uint8_t ch);
  // One run of cells of one attribute on view row [viewRow], for a view
  // scrolled to [scrollColumn] and [scrollRow].
  void DrawRun(platform::Surface& s, const platform::Rect& clip, int viewRow, int firstColumn, int lastColumn,
               std::uint8_t attribute, bool highlighted, int scrollColumn, int scrollRow);
  platform::Rect RowsArea() const;
  // The caret is the inversion of the pixels of its rectangle, drawn into
  // the window's image over what Paint drew. Invariant: the image holds the
  // inverted pixels exactly at caretShown_, or nowhere when it is empty, so
  // the caret is hidden (inverted back) before anything moves or repaints
  // pixels under it, and shown again afterwards.
  std::optional<platform::Rect> CaretRect() const;
  void UpdateCaret();
  void HideCaret();
  void ShowCaret();
  void InvertCaretPixels(const platform::Rect& r);
  void UpdateScrollBars();
  void QueueMouse(std::uint16_t code, const platform::Message& m);

  TextGrid grid_;
  EventQueue queue_;
  Hooks hooks_;
  raster::Font font_;
  int charWidth_ = 8;
  int lineHeight_ = 15;
  std::array<std::vector<std::uint8_t>, 256> glyphs_;
  std::array<bool, 256> glyphMade_{};
  bool alive_ = true;
  bool focused_ = false;
  bool waiting_ = false;
  bool skipRelayout_ = true;
  std::optional<platform::Rect> caretShown_;
  std::optional<GridCell> lastMouseCell_;
  bool doubleClickDrag_ = false;
};

}  // namespace kestrawn::environment
