#pragma once

// The key codes that KeyEventArgs::Key carries: the browser's key codes, which the web backend
// forwards as they come and the headless backend takes from tests. Letters are their capital's
// character code ('A' is 65).

namespace toolkit::Keys {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int Up = 38;
inline constexpr int Down = 40;
inline constexpr int A = 'A';
inline constexpr int N = 'N';
inline constexpr int F11 = 122;
inline constexpr int Meta = 91; // the left system key; the right one is 92 or 93
inline constexpr int NumLock = 144;
inline constexpr int ScrollLock = 145;
inline constexpr int MetaFirefox = 224;
inline constexpr int AltGraph = 225;

// A key that only changes what other keys mean (or toggles a lock); pressed alone it types nothing.
constexpr bool IsModifier(int key) {
    switch (key) {
    case Shift:
    case Control:
    case Alt:
    case CapsLock:
    case Meta:
    case Meta + 1:
    case Meta + 2:
    case NumLock:
    case ScrollLock:
    case MetaFirefox:
    case AltGraph:
        return true;
    default:
        return false;
    }
}

} // namespace toolkit::Keys
