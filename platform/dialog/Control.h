// The controls of dialogs: child windows with an id that paint through the
// raster core and tell their dialog what the user did.
//
// A control paints its whole client area into a raster bitmap with a device
// context over it, then copies the bitmap into its backing image. Before it
// draws it asks its parent for colours (WM_CTLCOLOR), so a dialog decides
// the background brush and the text colours of its controls.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/ControlMessages.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/raster/Brush.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Font.h"
#include "platform/window/Window.h"

namespace kestrawn::platform {

inline raster::Rect ToRaster(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
inline Rect FromRaster(const raster::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Draws into a window's backing image through a device context now, outside
// its paint (what a picture drawn after the dialog painted needs): the
// context starts with the image's current pixels, and what [draw] changes is
// shown.
// The private message by which a control that took the focus tells its
// dialog; the first parameter is the control's window id.
MessageId ControlFocusMessage();

void DrawIntoWindow(Window& w, const std::function<void(raster::DeviceContext&)>& draw);

class Control : public Window {
 public:
  Control(Window* parent, int id, ControlKind kind, std::uint32_t style, Rect rect);

  int ControlId() const { return id_; }
  ControlKind Kind() const { return kind_; }

  // The text of statics and buttons, the contents of edits; list boxes have
  // none. Setting it repaints (and an edit notifies EN_CHANGE).
  virtual void SetControlText(std::string_view cp1252);
  virtual std::string ControlText() const { return Text(); }

  const raster::Font& ControlFont() const { return font_; }
  void SetControlFont(const raster::Font& font);

  bool HasFocus() const { return focused_; }
  // The dialog's focus moves to this control (its dialog hears of it and
  // takes the focus from the control that had it), and away from it.
  void TakeFocus();
  void LoseFocus();
  // The dialog's focus only (the desktop's is here already).
  void NoteFocus();

  LResult DefaultHandler(Message& m) override;
  void Paint(PaintContext& pc) override;

 protected:
  WindowClass GetWindowClass() const override;
  // Draws the whole client area; [background] is the brush the dialog gave.
  virtual void Draw(raster::DeviceContext& dc, const raster::Brush& background) = 0;
  // The colour kind this control asks with.
  virtual std::uint16_t ColorKind() const = 0;
  // Sends the notification to the parent as WM_COMMAND.
  LResult Notify(std::uint16_t code);
  // Keys that belong to the dialog (Tab, Enter, Escape) go to the parent;
  // true when the dialog took the key.
  bool PassDialogKey(Message& m);
  virtual void FocusChanged(bool focused) {}

  // Text without the '&' marks, and where the marked character is.
  static std::string WithoutMnemonic(std::string_view text);
  // Draws [text] word-wrapped in [box], aligned by [align] (0 left, 1
  // centre, 2 right); answers the height used.
  int DrawWrapped(raster::DeviceContext& dc, std::string_view text, const raster::Rect& box, int align, bool wrap);

 private:
  int id_;
  ControlKind kind_;
  raster::Font font_;
  bool focused_ = false;
};

class StaticControl : public Control {
 public:
  StaticControl(Window* parent, const ControlTemplate& t, Rect rect);
  void SetControlText(std::string_view cp1252) override;

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;
  std::uint16_t ColorKind() const override { return CTLCOLOR_STATIC; }

 private:
  std::string icon_;
};

class ButtonControl : public Control {
 public:
  ButtonControl(Window* parent, const ControlTemplate& t, Rect rect);

  std::uint32_t ButtonType() const { return Style() & BS_TYPEMASK; }
  bool IsPushButton() const { return ButtonType() <= BS_DEFPUSHBUTTON || ButtonType() == BS_OWNERDRAW; }
  bool IsDefault() const { return ButtonType() == BS_DEFPUSHBUTTON; }
  // DM_SETDEFID changes the push buttons' look between plain and default.
  void SetDefault(bool on);
  // 0 unchecked, 1 checked, 2 indeterminate (three-state boxes).
  int Check() const { return check_; }
  void SetCheck(int state);
  // A click as the user's: the automatic kinds change their state, then
  // BN_CLICKED goes to the dialog.
  void Click();

  LResult DefaultHandler(Message& m) override;

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;
  std::uint16_t ColorKind() const override { return CTLCOLOR_BTN; }
  void FocusChanged(bool) override { Invalidate(); }

 private:
  void DrawPush(raster::DeviceContext& dc, const raster::Rect& r, bool down);
  int check_ = 0;
  bool pressed_ = false;
};

class EditControl : public Control {
 public:
  EditControl(Window* parent, const ControlTemplate& t, Rect rect);

  // The program's text is taken whole, even beyond the limit; the limit
  // stops only typing and pasting. Notifies EN_CHANGE.
  void SetControlText(std::string_view cp1252) override;
  std::string ControlText() const override { return text_; }
  // The most characters typing may reach (0: 30000, as the platform's).
  void SetLimit(int characters) { limit_ = characters; }
  int Limit() const { return limit_ == 0 ? 30000 : limit_; }
  // The selection as [start, end), start <= end; the caret is at its end.
  std::pair<int, int> Selection() const;
  void SetSelection(int start, int end);
  // Replaces the selection as typing would, but without the limit.
  void ReplaceSelection(std::string_view cp1252);
  bool ReadOnly() const { return Style() & ES_READONLY; }
  void SetReadOnly(bool on);
  bool Modified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }
  // Characters the edit refuses (typed or pasted); a refused character
  // beeps. Tests and the filtered edits of the choosers set it.
  void SetCharFilter(std::function<bool(std::uint8_t)> accept) { accept_ = std::move(accept); }
  // The clipboard commands and Delete as the keyboard gives them.
  void Copy();
  void Cut();
  void Paste();
  void Clear();

  LResult DefaultHandler(Message& m) override;

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;
  std::uint16_t ColorKind() const override { return CTLCOLOR_EDIT; }
  void FocusChanged(bool focused) override;
  // A typed character after the dialog's keys: inserted when the filter,
  // the limit and the read-only state allow it.
  virtual void TypeChar(std::uint8_t ch);
  virtual void KeyDown(std::uint16_t key, bool shift, bool ctrl);

 private:
  bool Multiline() const { return Style() & ES_MULTILINE; }
  void Change(std::string text, int caret);
  void MoveCaret(int to, bool extend);
  int LineStart(int pos) const;
  int LineEnd(int pos) const;
  int PositionAt(Point p) const;
  Point CaretPoint(int pos) const;
  void ScrollToCaret();
  int LineHeight() const;

  std::string text_;
  int anchor_ = 0, caret_ = 0;
  int limit_ = 0;
  int scrollX_ = 0, topLine_ = 0;
  bool modified_ = false;
  bool dragging_ = false;
  std::function<bool(std::uint8_t)> accept_;
};

class ListBoxControl : public Control {
 public:
  ListBoxControl(Window* parent, const ControlTemplate& t, Rect rect);
  ~ListBoxControl() override;

  bool OwnerDrawn() const { return Style() & LBS_OWNERDRAWFIXED; }
  bool HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }
  bool MultiSelect() const { return Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

  // Adds an item (sorted lists put it in its place) and answers its index.
  // A list without strings keeps [data] as the item's data and ignores the
  // text.
  int AddString(std::string_view text, std::uintptr_t data = 0);
  int InsertString(int index, std::string_view text, std::uintptr_t data = 0);
  // The owner hears of every item that leaves an owner-drawn list.
  bool DeleteString(int index);
  void ResetContent();
  int Count() const { return static_cast<int>(items_.size()); }
  std::string ItemText(int index) const;
  std::uintptr_t ItemData(int index) const;
  bool SetItemData(int index, std::uintptr_t data);
  // The first item whose text begins with [prefix] (letter case ignored),
  // searching after [start]; -1 for none.
  int FindString(int start, std::string_view prefix) const;

  // Single selection: the selected index or -1; -1 removes the selection.
  // Setting the selection from the program sends no notification.
  int CurSel() const;
  void SetCurSel(int index);
  // Multiple and extended selection.
  bool IsSelected(int index) const;
  void SetSel(int index, bool on);  // -1: every item
  std::vector<int> SelectedItems() const;
  int Caret() const { return caret_; }

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int pixels);
  int ColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(int pixels);
  int TopIndex() const { return top_; }
  void SetTopIndex(int index);
  // The rectangle of an item in client coordinates (empty when not shown).
  Rect ItemRect(int index) const;
  int ItemAt(Point client) const;

  LResult DefaultHandler(Message& m) override;

 protected:
  void SetupWindow() override;
  WindowClass GetWindowClass() const override;
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;
  std::uint16_t ColorKind() const override { return CTLCOLOR_LISTBOX; }
  void FocusChanged(bool) override { Invalidate(); }

 private:
  struct Item {
    std::string text;
    std::uintptr_t data = 0;
    bool selected = false;
  };
  int RowsPerColumn() const;
  int SortedPlace(const Item& item) const;
  void SendDelete(int index);
  void UserSelect(int index, bool shift, bool ctrl);
  void EnsureVisible(int index);
  void UpdateScrollBar();

  std::vector<Item> items_;
  int caret_ = -1;
  int anchor_ = -1;
  int top_ = 0;  // first item shown (a multi-column list: first of a column)
  int itemHeight_ = 16;
  int columnWidth_ = 0;
};

class ComboBoxControl : public Control {
 public:
  ComboBoxControl(Window* parent, const ControlTemplate& t, Rect rect);

  std::uint32_t ComboType() const { return Style() & CBS_TYPEMASK; }
  int AddString(std::string_view text, std::uintptr_t data = 0);
  void ResetContent();
  int Count() const;
  std::string ItemText(int index) const;
  int CurSel() const { return selected_; }
  // Sets the selection and shows its text; no notification.
  void SetCurSel(int index);
  void SetControlText(std::string_view cp1252) override;
  std::string ControlText() const override;
  // Opens and closes the drop-down list, as a click on the arrow does.
  void ShowDropDown(bool show);
  bool DroppedDown() const;
  ListBoxControl* List() const { return list_; }
  // The user picked an item of the open list: it becomes the selection,
  // CBN_SELCHANGE goes out and the list closes.
  void Pick(int index);

  LResult DefaultHandler(Message& m) override;

 protected:
  void SetupWindow() override;
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;
  std::uint16_t ColorKind() const override { return CTLCOLOR_EDIT; }

 private:
  friend class ComboList;
  int ButtonWidth() const;
  std::vector<std::pair<std::string, std::uintptr_t>> items_;
  int selected_ = -1;
  std::string text_;
  class EditControl* edit_ = nullptr;
  ListBoxControl* list_ = nullptr;
  int dropHeight_ = 0;
};

class ScrollBarControl : public Control {
 public:
  ScrollBarControl(Window* parent, const ControlTemplate& t, Rect rect);

  bool Vertical() const { return Style() & SBS_VERT; }
  void SetRange(int min, int max);
  std::pair<int, int> Range() const { return {min_, max_}; }
  // As with a window's own bars, the program moves the thumb: the control
  // only reports what the user asked for.
  void SetPosition(int pos);
  int Position() const { return pos_; }

  LResult DefaultHandler(Message& m) override;

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;
  std::uint16_t ColorKind() const override { return CTLCOLOR_SCROLLBAR; }

 private:
  int Length() const;
  int Arrow() const;
  std::pair<int, int> Thumb() const;  // start and size along the bar
  void Report(std::uint16_t code, int pos);
  int min_ = 0, max_ = 100, pos_ = 0;
  bool tracking_ = false;
  int trackOffset_ = 0;
  int trackPos_ = 0;
};

}  // namespace kestrawn::platform
