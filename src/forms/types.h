#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace forms {

class TObject {
public:
    virtual ~TObject() = default;
};

// Texts are byte strings in the program's code page (950, Big5), as the game stores them.
using AnsiString = std::string;

// A colour as the component library stores it: 0x00BBGGRR for a fixed colour, or a system colour
// (high bit set, system colour index in the low byte) that the system colour table resolves.
using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSkyBlue = 0xF0CAA6;

enum class TMouseButton {
    mbLeft,
    mbRight,
    mbMiddle
};

// Modifier keys and mouse buttons held, and the mark of a double-click's second press.
enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = unsigned;

enum class TAlign {
    alNone,
    alClient
};
enum class TDragMode {
    dmManual,
    dmAutomatic
};
enum class TBorderStyle {
    bsNone,
    bsSizeable
};
enum class TWindowState {
    wsNormal,
    wsMinimized,
    wsMaximized
};
enum class TShapeType {
    stRectangle,
    stCircle
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;

}
