#pragma once

// The key codes that KeyEventArgs::Key carries: the browser's key codes, which the web backend
// forwards as they come and the headless backend takes from tests. Letters are their capital's
// character code ('A' is 65).

namespace toolkit::Keys {

inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int Up = 38;
inline constexpr int Down = 40;
inline constexpr int A = 'A';
inline constexpr int N = 'N';
inline constexpr int F11 = 122;

} // namespace toolkit::Keys
