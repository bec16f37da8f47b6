// The menu bar's menus and the Turntable item's check mark.
#include "explorer_menu.h"

#include "binding.h"
#include "entry_points.h"
#include "explorer_state.h"

namespace {

// Fixed tables of command and text pairs become popup menus, which are hung on a bar and given to
// the window. Each item carries its MenuCommand as its number, and that number is what WM_COMMAND
// later brings back. The View popup's handle is kept in the shared explorer state, so that the
// check mark can be redrawn whenever the turntable changes.
struct MenuItem {
  MenuCommand command;
  const char* text;  // nullptr: a separator
};

constexpr MenuItem FILE_MENU[] = {
    {MenuCommand::OPEN, "&Open...\tCtrl+O"},
    {MenuCommand::RELOAD, "&Reload\tF5"},
    {MenuCommand::EXIT, nullptr},
    {MenuCommand::EXIT, "E&xit\tEsc"},
};
constexpr MenuItem VIEW_MENU[] = {
    {MenuCommand::FRAME, "&Frame landscape\tHome"},
    {MenuCommand::TURNTABLE, "&Turntable\tSpace"},
    {MenuCommand::EXAGGERATE_MORE, nullptr},
    {MenuCommand::EXAGGERATE_MORE, "Exaggeration &up\tE"},
    {MenuCommand::EXAGGERATE_LESS, "Exaggeration &down\tShift+E"},
};
constexpr MenuItem HELP_MENU[] = {
    {MenuCommand::KEYS, "&Mouse and keys\tF1"},
};

template <std::size_t N>
Handle popupOf(const MenuItem (&items)[N]) {
  const Handle menu = bound.CreatePopupMenu();
  for (const MenuItem& item : items) {
    // A separator's command only fills the field: it is passed on as 0, so EXIT beside a null text
    // adds no second Exit.
    if (item.text == nullptr) {
      bound.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      bound.AppendMenuA(menu, MF_STRING, static_cast<std::uintptr_t>(item.command), item.text);
    }
  }
  return menu;
}

}  // namespace

void setExplorerMenu(Handle window) {
  const Handle bar = bound.CreateMenu();
  const Handle file = popupOf(FILE_MENU);
  const Handle view = popupOf(VIEW_MENU);
  const Handle help = popupOf(HELP_MENU);
  bound.AppendMenuA(bar, MF_POPUP, static_cast<std::uintptr_t>(file), "&File");
  bound.AppendMenuA(bar, MF_POPUP, static_cast<std::uintptr_t>(view), "&View");
  bound.AppendMenuA(bar, MF_POPUP, static_cast<std::uintptr_t>(help), "&Help");
  // Stored before the check mark is set, because showTurntableCheck does nothing while the handle
  // is 0.
  explorer.viewMenu = view;
  showTurntableCheck();
  bound.SetMenu(window, bar);
}

void showTurntableCheck() {
  if (explorer.viewMenu == 0) return;
  // Found by command and not by position, so items and separators can move without breaking it.
  bound.CheckMenuItem(explorer.viewMenu, static_cast<std::uint32_t>(MenuCommand::TURNTABLE),
                      MF_BYCOMMAND | (explorer.turntable ? MF_CHECKED : MF_UNCHECKED));
}
