/*
 * Settles the picture's drawn size first and its corner afterwards, so centring works on the
 * fitted size.
 */
#include "forms/picture_placement.h"

namespace forms {

gfx::Rect PlacePicture(int w, int h, int bw, int bh, PicturePlacement placement)
{
    int dw = w;
    int dh = h;
    if (placement.stretch && w > 0 && h > 0) {
        if (placement.proportional) {
            double a = static_cast<double>(w) / h;
            // The longer side is fitted first and both are refitted if the other overflows:
            // 200x100 in a 100x40 box gives 100x50, then 80x40, centred at x 10.
            if (w > h) {
                dw = bw;
                dh = static_cast<int>(bw / a);
                if (dh > bh) {
                    dh = bh;
                    dw = static_cast<int>(bh * a);
                }
            } else {
                dh = bh;
                dw = static_cast<int>(bh * a);
                if (dw > bw) {
                    dw = bw;
                    dh = static_cast<int>(bw / a);
                }
            }
        } else {
            dw = bw;
            dh = bh;
        }
    }
    if (placement.center)
        return { (bw - dw) / 2, (bh - dh) / 2, dw, dh };
    return { 0, 0, dw, dh };
}

}
