// The base of the attribute choosers: up to four pairs of an owner-drawn
// list of the allowed values and an edit that holds the value as a
// number, kept in step both ways.
//
// Typing a value selects the item whose number is exactly the edit's text
// (05 matches no item); clicking an item writes its number into the edit
// whose id is the list's id less 2; double-clicking an item finishes with
// the run code whatever the run button's state. Closing takes each pair's
// edit in the order the pairs were added, joined by blanks; an empty edit,
// or a text its validator refuses (pasted text is not filtered as it is
// typed), keeps the dialog open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "choosers/ChooserDialog.h"

namespace kestrawn::choosers {

class TValueListChooser : public TChooserDialog {
 public:
  // The item data of a value.
  using ItemDataFn = std::function<std::uintptr_t(int value)>;

  TValueListChooser(platform::Window* parent, const char* templateName, ChooserRequest& request,
                    std::uint16_t helpTopic);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }

  bool CanClose() override;

  // The most characters a value's edit takes.
  static constexpr int kValueEditLimit = 14;

 protected:
  struct Pair {
    int listId = 0, editId = 0;
    int low = 0, high = 0;
    ItemDataFn itemData;
  };
  // The buttons; the subtype's SetupWindow calls this first, sets its
  // caption and then adds its lists.
  void SetupCommon();
  // One list and its edit: the items low to high with their data, the
  // given item selected (-1 for none) and the edit showing [initial].
  void AddValueList(int listId, int editId, const std::string& initial, int low, int high, int columns,
                    int selected, ItemDataFn itemData, EditValidator validator);
  // Selects the item of pair [n] whose number is the edit's text, or none.
  void SyncListWithEdit(std::size_t n);
  const std::vector<Pair>& Pairs() const { return pairs_; }
  // The pair whose edit is [editId], or -1.
  int PairOfEdit(int editId) const;

  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnDrawItem(platform::Message& m);
  // Draws one item of a list (item ids from 0; nothing is asked for -1).
  virtual void DrawListItem(const platform::DrawItem& item) {}
  // An edit of a pair changed (after the list followed it).
  virtual void EditChanged(int editId) {}

 private:
  std::vector<Pair> pairs_;
};

// Drawing helpers of the value choosers' items, in the item's rectangle.
// The item cleared to the window colour.
void ClearItem(const platform::DrawItem& item);
// A black one-pixel frame along the item's edge (a selected swatch).
void FrameItem(const platform::DrawItem& item);
// The rectangle inset by [inset] filled with [color], its edge in the same
// colour.
void FillInset(const platform::DrawItem& item, int inset, raster::ColorRef color);

}  // namespace kestrawn::choosers
