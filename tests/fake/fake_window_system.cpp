// The fake user32.dll: message boxes, the window class, a window twin that
// sends its creation, show and destroy messages to the window procedure as
// Windows does, the message queue, painting and the window text.
#include <algorithm>
#include <cstring>

#include "fake_state.h"

namespace fake::detail {

namespace {

// Until CreateWindowExA has stored a window, this gives the handle that call is set to return, so
// a message can be addressed before the window exists. DestroyWindow leaves state.window set, so
// the same handle is given afterwards too.
Handle theWindow() { return state.window != 0 ? state.window : state.results.createWindow; }

// A window of 0 admits messages of every window, and WM_QUIT passes whatever window is asked for.
// The range still applies to WM_QUIT (0x12): a filter of 0x200 to 0x209 leaves it in the queue,
// while 0 to 0 means no range at all.
bool matches(const MSG& message, Handle window, std::uint32_t first, std::uint32_t last) {
  const bool ofWindow = window == 0 || message.hwnd == window || message.message == WM_QUIT;
  const bool inRange =
      (first == 0 && last == 0) || (message.message >= first && message.message <= last);
  return ofWindow && inRange;
}

// The first visible queued message that the filter lets through.
std::deque<QueuedMessage>::iterator findMessage(Handle window, std::uint32_t first,
                                                std::uint32_t last) {
  for (auto it = state.queue.begin(); it != state.queue.end(); ++it) {
    // A message not yet due is stepped over rather than waited for, so later ones that are due
    // overtake it.
    if (it->visibleAfter > state.frames) continue;
    // The handle is filled in at each look, not when the message is posted, and is written into
    // the queued entry itself. It has to come before the match, which compares hwnd.
    if (it->toFakeWindow) it->message.hwnd = theWindow();
    if (matches(it->message, window, first, last)) return it;
  }
  // Callers must compare with end() before they read or erase the entry.
  return state.queue.end();
}

// The message keeps the window it was given, 0 included, and is visible at once because
// visibleAfter equals the current frame count.
void enqueue(Handle window, std::uint32_t message, WParam wParam, LParam lParam) {
  MSG queued{};
  queued.hwnd = window;
  queued.message = message;
  queued.wParam = wParam;
  queued.lParam = lParam;
  state.queue.push_back(QueuedMessage{queued, false, state.frames});
}

// WM_SIZE with the client size of results().clientRect.
void sendSize(Handle window) {
  const RECT& client = state.results.clientRect;
  // The mask keeps each size within its 16 bits: a width of -1 becomes 0xFFFF instead of spilling
  // into the height. A client area of 640 by 480 gives 0x01E00280, height in the high half.
  const auto clientWidth = static_cast<std::uint32_t>(client.right - client.left) & 0xFFFFu;
  const auto clientHeight = static_cast<std::uint32_t>(client.bottom - client.top) & 0xFFFFu;
  sendToWindowProcedure(window, WM_SIZE, 0, static_cast<LParam>((clientHeight << 16) | clientWidth));
}

std::int32_t HALDRUN_API MessageBoxA(Handle owner, const char* text, const char* title,
                                     std::int32_t style) {
  record("MessageBoxA", owner, text, title, style);
  return state.results.messageBoxResult;
}

Handle HALDRUN_API GetActiveWindow() {
  record("GetActiveWindow");
  return ACTIVE_WINDOW;
}

std::int32_t HALDRUN_API PeekMessageA(MSG* message, Handle window, std::uint32_t first,
                                      std::uint32_t last, std::uint32_t remove) {
  record("PeekMessageA", message, window, first, last, remove);
  const auto found = findMessage(window, first, last);
  // With nothing to give, the caller's MSG keeps its old contents, so only the return value tells
  // whether it may be read.
  if (found == state.queue.end()) return 0;
  *message = found->message;
  // Without PM_REMOVE the entry stays, and the next call with the same filter can find it again.
  if ((remove & PM_REMOVE) != 0) state.queue.erase(found);
  return 1;
}

Handle HALDRUN_API LoadIconA(Handle instance, std::uintptr_t name) {
  record("LoadIconA", instance, name);
  return ICON;
}

Handle HALDRUN_API LoadCursorA(Handle instance, std::intptr_t name) {
  record("LoadCursorA", instance, name);
  return CURSOR;
}

std::uint16_t HALDRUN_API RegisterClassExA(const WNDCLASSEXA* windowClass) {
  record("RegisterClassExA", windowClass);
  const auto* bytes = reinterpret_cast<const unsigned char*>(windowClass);
  // The bytes are copied even when the registration is set to fail, and they outlast the caller's
  // structure.
  state.classBytes.assign(bytes, bytes + sizeof(WNDCLASSEXA));
  // A registration that returns 0 leaves the earlier window procedure, if there is one, in place.
  if (state.results.registerClassEx != 0) state.windowProcedure = windowClass->lpfnWndProc;
  return state.results.registerClassEx;
}

Handle HALDRUN_API CreateWindowExA(std::uint32_t exStyle, const char* className,
                                   const char* windowName, std::uint32_t style, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height,
                                   Handle parent, Handle menu, Handle instance, void* parameter) {
  record("CreateWindowExA", exStyle, className, windowName, Hex{style}, x, y, width, height, parent,
         menu, instance, parameter);
  const Handle window = state.results.createWindow;
  // A creation set to fail sends no message and leaves the window and its outer size as they were.
  if (window == 0) return 0;
  // The window and its outer size are stored before the first message, since the window procedure
  // may call back into these fakes: SetWindowPos works out its change from the stored size.
  state.window = window;
  state.outerWidth = width;
  state.outerHeight = height;
  // Both messages reach the window procedure before the caller has the handle, so during them the
  // handle is known only from the procedure's own argument.
  sendToWindowProcedure(window, WM_CREATE, 0, 0);
  sendSize(window);
  return window;
}

void HALDRUN_API ShowWindow(Handle window, std::int32_t command) {
  record("ShowWindow", window, command);
  sendToWindowProcedure(window, WM_SHOWWINDOW, 1, 0);
}

std::int32_t HALDRUN_API GetMessageA(MSG* message, Handle window, std::uint32_t first,
                                     std::uint32_t last) {
  record("GetMessageA", message, window, first, last);
  const auto found = findMessage(window, first, last);
  // This is also reached when messages remain but each is filtered out or not yet due.
  if (found == state.queue.end()) {
    // Windows would wait for ever here; the fake ends the loop instead.
    state.journal.push_back("GetMessageA on an empty queue");
    *message = MSG{};
    // The message says WM_QUIT as well as the return value, with a wParam of 0, so the loop sees
    // an exit code of 0.
    message->message = WM_QUIT;
    return 0;
  }
  *message = found->message;
  state.queue.erase(found);
  return message->message == WM_QUIT ? 0 : 1;
}

void HALDRUN_API TranslateMessage(const MSG* message) { record("TranslateMessage", message); }

void HALDRUN_API DispatchMessageA(const MSG* message) {
  record("DispatchMessageA", message);
  // A message of no window goes to no window procedure.
  if (message->hwnd != 0) {
    sendToWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam);
  }
}

// The quit message goes to the back of the queue, so messages already due and let through by the
// filter come out first. The exit code travels in wParam.
void HALDRUN_API PostQuitMessage(std::int32_t exitCode) {
  record("PostQuitMessage", exitCode);
  enqueue(0, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

std::int32_t HALDRUN_API PostMessageA(Handle window, std::uint32_t message, WParam wParam,
                                      LParam lParam) {
  record("PostMessageA", window, message, wParam, lParam);
  // Nothing is sent here: the window procedure sees the message only once a loop has fetched and
  // dispatched it.
  enqueue(window, message, wParam, lParam);
  return 1;
}

LResult HALDRUN_API DefWindowProcA(Handle window, std::uint32_t message, WParam wParam,
                                   LParam lParam) {
  record("DefWindowProcA", window, message, wParam, lParam);
  return 0;
}

Handle HALDRUN_API GetDC(Handle window) {
  record("GetDC", window);
  return DEVICE_CONTEXT;
}

std::int32_t HALDRUN_API ReleaseDC(Handle window, Handle deviceContext) {
  record("ReleaseDC", window, deviceContext);
  return 1;
}

Handle HALDRUN_API BeginPaint(Handle window, PAINTSTRUCT* paint) {
  record("BeginPaint", window, paint);
  if (paint != nullptr) {
    // Fields other than the device context and the paint rectangle read as 0, and the whole client
    // area counts as needing paint.
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = state.results.beginPaint;
    paint->rcPaint = state.results.clientRect;
  }
  return state.results.beginPaint;
}

std::int32_t HALDRUN_API EndPaint(Handle window, const PAINTSTRUCT* paint) {
  record("EndPaint", window, paint);
  return 1;
}

std::int32_t HALDRUN_API GetClientRect(Handle window, RECT* rect) {
  record("GetClientRect", window, rect);
  if (rect != nullptr) *rect = state.results.clientRect;
  return 1;
}

std::int32_t HALDRUN_API SetWindowTextA(Handle window, const char* text) {
  record("SetWindowTextA", window, text);
  return 1;
}

std::int32_t HALDRUN_API DestroyWindow(Handle window) {
  record("DestroyWindow", window);
  // The window procedure runs before this returns, so a WM_QUIT it posts on WM_DESTROY is already
  // queued when the caller goes on.
  sendToWindowProcedure(window, WM_DESTROY, 0, 0);
  return 1;
}

// Build S's menus: handles from MENU on, one per menu made.
Handle HALDRUN_API CreateMenu() {
  record("CreateMenu");
  // The counter is shared with CreatePopupMenu, so a bar and a popup get different handles: the
  // first menu made from a count of 0 is MENU, the second MENU + 1.
  return MENU + static_cast<Handle>(state.menusMade++);
}

Handle HALDRUN_API CreatePopupMenu() {
  record("CreatePopupMenu");
  return MENU + static_cast<Handle>(state.menusMade++);
}

std::int32_t HALDRUN_API AppendMenuA(Handle menu, std::uint32_t flags, std::uintptr_t item,
                                     const char* text) {
  record("AppendMenuA", menu, flags, item, text);
  return 1;
}

// A menu bar takes MENU_BAR_HEIGHT of the client area: the window is sized
// again, as Windows does.
std::int32_t HALDRUN_API SetMenu(Handle window, Handle menu) {
  record("SetMenu", window, menu);
  // 1 when a bar appears, -1 when it goes, and 0 when one bar replaces another or there was none
  // to remove. Only a real change moves the client's bottom edge, so showing a bar and removing it
  // restores the old height.
  const std::int32_t change = (menu != 0) == state.menuBarShown ? 0 : (menu != 0 ? 1 : -1);
  // Stored before WM_SIZE is sent, so a SetMenu called from within that message compares with the
  // new state.
  state.menuBarShown = menu != 0;
  state.results.clientRect.bottom -= change * MENU_BAR_HEIGHT;
  if (change != 0) sendSize(window);
  return 1;
}

// The check mark's previous state, as Windows returns it.
std::uint32_t HALDRUN_API CheckMenuItem(Handle menu, std::uint32_t item, std::uint32_t check) {
  record("CheckMenuItem", menu, item, check);
  return MF_UNCHECKED;
}

Handle HALDRUN_API SetCapture(Handle window) {
  record("SetCapture", window);
  return 0;
}

std::int32_t HALDRUN_API ReleaseCapture() {
  record("ReleaseCapture");
  return 1;
}

// The outer size changes the client area by the same amounts; then WM_SIZE.
std::int32_t HALDRUN_API SetWindowPos(Handle window, Handle insertAfter, std::int32_t x,
                                      std::int32_t y, std::int32_t width, std::int32_t height,
                                      std::uint32_t flags) {
  record("SetWindowPos", window, insertAfter, x, y, width, height, flags);
  RECT& client = state.results.clientRect;
  // The borders keep their size: going from 640 to 800 outside widens a client area of 624 to 784.
  // The stored outer size must be replaced only after both differences are taken.
  client.right += width - state.outerWidth;
  client.bottom += height - state.outerHeight;
  state.outerWidth = width;
  state.outerHeight = height;
  // WM_SIZE is sent even when the size is unchanged; the position and flags are only recorded.
  sendSize(window);
  return 1;
}

// A new fake has to be listed here to be among those that windowSystemFakes() hands out.
const NamedFake fakes[] = {
    HALDRUN_FAKE(MessageBoxA),      HALDRUN_FAKE(GetActiveWindow),  HALDRUN_FAKE(PeekMessageA),
    HALDRUN_FAKE(LoadIconA),        HALDRUN_FAKE(LoadCursorA),      HALDRUN_FAKE(RegisterClassExA),
    HALDRUN_FAKE(CreateWindowExA),  HALDRUN_FAKE(ShowWindow),       HALDRUN_FAKE(GetMessageA),
    HALDRUN_FAKE(TranslateMessage), HALDRUN_FAKE(DispatchMessageA), HALDRUN_FAKE(PostQuitMessage),
    HALDRUN_FAKE(PostMessageA),     HALDRUN_FAKE(DefWindowProcA),   HALDRUN_FAKE(GetDC),
    HALDRUN_FAKE(ReleaseDC),        HALDRUN_FAKE(BeginPaint),       HALDRUN_FAKE(EndPaint),
    HALDRUN_FAKE(GetClientRect),    HALDRUN_FAKE(SetWindowTextA),   HALDRUN_FAKE(DestroyWindow),
    HALDRUN_FAKE(CreateMenu),       HALDRUN_FAKE(CreatePopupMenu),  HALDRUN_FAKE(AppendMenuA),
    HALDRUN_FAKE(SetMenu),          HALDRUN_FAKE(CheckMenuItem),    HALDRUN_FAKE(SetCapture),
    HALDRUN_FAKE(ReleaseCapture),   HALDRUN_FAKE(SetWindowPos),
};

}  // namespace

// Calls the procedure directly and returns its result, bypassing the queue. The call is recorded
// first, so the journal shows the message even when no procedure is registered and the result is
// 0.
LResult sendToWindowProcedure(Handle window, std::uint32_t message, WParam wParam, LParam lParam) {
  record("windowProcedure", window, message, wParam, lParam);
  if (state.windowProcedure == nullptr) return 0;
  return state.windowProcedure(window, message, wParam, lParam);
}

// The span refers to the static table, so it stays valid after the call.
std::span<const NamedFake> windowSystemFakes() { return fakes; }

}  // namespace fake::detail

namespace fake {

// Posted at frame 5 with afterFrames 3, a message stays hidden until the frame count reaches 8;
// with 0 it is visible at once. All but WM_QUIT are marked for the fake window, whose handle
// findMessage fills in, while WM_QUIT keeps a window of 0.
void postMessage(std::uint32_t message, WParam wParam, LParam lParam, unsigned afterFrames) {
  MSG queued{};
  queued.message = message;
  queued.wParam = wParam;
  queued.lParam = lParam;
  detail::state.queue.push_back(
      detail::QueuedMessage{queued, message != WM_QUIT, detail::state.frames + afterFrames});
}

}  // namespace fake
