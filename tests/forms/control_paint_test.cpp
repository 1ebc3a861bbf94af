// Controls that fail to paint: the controls above them and the other rectangles of the paint are
// still drawn, and the paint's failure is reported once.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "forms/application.h"
#include "forms/exception.h"
#include "forms/form.h"

#include <gtest/gtest.h>

namespace {

// Counts its paints outside the reference frame and fills its box, or fails.
class CountingControl : public forms::TGraphicControl {
public:
    using forms::TGraphicControl::TGraphicControl;
    bool fail { false };
    int paints { 0 };

    void Paint(gfx::Canvas& canvas) override
    {
        if (PaintingReference())
            return;
        ++paints;
        if (fail)
            throw forms::Exception("cannot paint");
        canvas.FillRect(ClientRect(), 0x00FF00);
    }
};

TEST(ControlPaint, AControlThatFailsInEveryRectangleLeavesTheOthersPaintedAndFailsThePaintOnce)
{
    desktop::HeadlessBackend backend { { 0, 0, 200, 100 } };
    desktop::Desktop desktop(backend);
    forms::TApplication app(desktop, "test", gfx::Bitmap());
    forms::TForm* form = nullptr;
    app.CreateForm(form);
    form->SetBounds(0, 0, 200, 100);
    form->Show();
    desktop.RunUntilTime(backend.NowMs());
    int failures = 0;
    desktop.SetFailureHandler([&](std::exception_ptr) { ++failures; });

    auto place = [form](gfx::Rect r) {
        auto* control = form->Create<CountingControl>();
        control->SetParent(form);
        control->SetBounds(r.x, r.y, r.w, r.h);
        return control;
    };
    CountingControl* bottom = place({ 10, 10, 20, 20 });
    CountingControl* failing = place({ 10, 10, 100, 60 }); // under both rectangles below
    failing->fail = true;
    CountingControl* top = place({ 15, 15, 10, 10 });
    CountingControl* far = place({ 100, 60, 10, 10 });
    desktop.RunUntilTime(backend.NowMs());
    for (CountingControl* c : { bottom, failing, top, far })
        c->paints = 0;
    failures = 0;

    form->InvalidateRect({ 10, 10, 20, 20 });
    form->InvalidateRect({ 100, 60, 10, 10 });
    desktop.RunUntilTime(backend.NowMs());

    EXPECT_EQ(failing->paints, 2);
    EXPECT_EQ(bottom->paints, 1);
    EXPECT_EQ(top->paints, 1);
    EXPECT_EQ(far->paints, 1);
    EXPECT_EQ(failures, 1);
}

}
