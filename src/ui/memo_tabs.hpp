#pragma once
// Memo fields (a multi-line edit joined to the read by a placeholder field
// "GETMEMO") and tab pages (a strip of tabs whose click ends the read).
#include <optional>
#include <string>
#include <vector>

#include "platform/get/get.hpp"

namespace window {
class Mle;
class TabPage;
}

namespace ui {

// Defaults: the whole current form, empty text, edit type "X" (" ", "N", "F"
// and "" make it read-only).
window::Mle* GetMemo(get::GetList& list, std::optional<int> r0 = {}, std::optional<int> c0 = {},
                     std::optional<int> r1 = {}, std::optional<int> c1 = {}, std::string cText = {},
                     std::string cEditType = "X");
bool MemoIN(window::Mle* oMle);
bool MemoOUT();

// Tab pages over rows r0..r1-1, columns c0..c1, page nStart in front. A click
// on a tab runs SwitchTab(pages) and replaces *screenList (when given) by an
// empty list.
std::vector<window::TabPage*> Creatab(int r0, int c0, int r1, int c1, const std::vector<std::string>& aCaption,
                                      int nStart, get::GetList* screenList = nullptr);
// With nStart: brings that page to the front. Without: the click on a tab
// (keeps the active field's edit, ends the read, empties *screenList).
bool SwitchTab(const std::vector<window::TabPage*>& aoTab, std::optional<int> nStart = {},
               get::GetList* screenList = nullptr);

} // namespace ui
