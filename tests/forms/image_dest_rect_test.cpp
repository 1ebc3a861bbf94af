// Where a stretched, proportional, centred image draws pictures of various sizes in a 75 x 57 box.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "forms/form.h"
#include "forms/image.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageDestRect, ScalesToTheLargestFittingSizeAndCentres)
{
    desktop::HeadlessBackend backend;
    desktop::Desktop desktop(backend);
    forms::TApplication app(desktop, "test", gfx::Bitmap());
    forms::TForm* form = nullptr;
    app.CreateForm(form);
    auto* image = form->Create<forms::TImage>();
    // The expected rectangles count from the image's own corner, so 280 and 248 appear in none of
    // them.
    image->SetBounds(280, 248, 75, 57);
    image->SetStretch(true);
    image->SetProportional(true);
    image->SetCenter(true);

    struct Case {
        int w, h;
        gfx::Rect dest;
    };
    // Sizes and offsets are cut down to whole pixels: 200 x 50 at width 75 is 18.75 high, so 18,
    // and the 39 rows left over put it at y = 19. Small pictures are enlarged too, and 5000 x 20
    // ends with height 0.
    const Case cases[] = {
        { 100, 75, { 0, 0, 75, 56 } },
        { 640, 480, { 0, 0, 75, 56 } },
        { 75, 57, { 0, 0, 75, 56 } }, // 75 / a falls just below 57 in floating point
        { 60, 60, { 9, 0, 57, 57 } },
        { 57, 75, { 16, 0, 43, 57 } },
        { 50, 100, { 23, 0, 28, 57 } },
        { 200, 50, { 0, 19, 75, 18 } },
        { 30, 20, { 0, 3, 75, 50 } },
        { 5000, 20, { 0, 28, 75, 0 } },
        { 1, 1, { 9, 0, 57, 57 } },
    };
    // DestRect takes the picture's size as arguments, so no picture has to be loaded.
    for (const Case& c : cases)
        EXPECT_EQ(image->DestRect(c.w, c.h), c.dest) << c.w << " x " << c.h;
}

}
