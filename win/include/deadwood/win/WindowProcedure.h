#pragma once
// The window procedure of a window class: finds the object that created the
// window (passed in CREATESTRUCT, kept in GWLP_USERDATA) and hands it the message.

#include <windows.h>

namespace deadwood::win {

// W keeps the handle in hwnd_ and answers messages in handle(); it befriends
// this function.
template <class W>
LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<W*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<W*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

}  // namespace deadwood::win
