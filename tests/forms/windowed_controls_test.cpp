// Edit boxes, buttons and other windowed controls on a form: they lie above the windowless
// controls, take the mouse where they are and keep the focus on the form, all without windows of
// their own.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "desktop/window.h"
#include "forms/application.h"
#include "forms/button.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::MouseButton;

struct WindowedControls : ::testing::Test {
    desktop::HeadlessBackend backend { { 0, 0, 200, 100 } };
    desktop::Desktop desktop { backend };
    forms::TApplication app { desktop, "test", gfx::Bitmap() };
    forms::TForm* form = nullptr;
    forms::TWinControl* panel = nullptr;
    forms::TButton* button = nullptr;
    forms::TEdit* edit = nullptr;
    forms::TShape* flake = nullptr;
    std::vector<std::string> log;

    WindowedControls()
    {
        desktop.SetReferenceCheck(true);
        app.CreateForm(form);
        form->SetBounds(0, 0, 200, 100);
        form->SetColor(forms::clBlack);
        form->OnMouseDown = [this](forms::TObject*, forms::TMouseButton, forms::TShiftState, int x, int y) {
            log.push_back("form " + std::to_string(x) + "," + std::to_string(y));
        };
        flake = Place(form->Create<forms::TShape>(), form, { 20, 20, 10, 10 });
        flake->SetShape(forms::TShapeType::stCircle);
        edit = Place(form->Create<forms::TEdit>(), form, { 40, 10, 50, 30 });
        edit->SetText("ab");
        panel = Place(form->Create<forms::TWinControl>(), form, { 100, 40, 90, 50 });
        panel->SetColor(forms::clWindow);
        button = Place(form->Create<forms::TButton>(), panel, { 10, 10, 40, 20 });
        button->OnClick = [this](forms::TObject*) { log.push_back("click"); };
        form->Show();
        Settle();
    }
    ~WindowedControls() override { EXPECT_TRUE(desktop.ReferenceDifferences().empty()); }

    template<class Control>
    Control* Place(Control* control, forms::TWinControl* parent, gfx::Rect r)
    {
        control->SetParent(parent);
        control->SetBounds(r.x, r.y, r.w, r.h);
        return control;
    }
    void Settle() { desktop.RunUntilTime(backend.NowMs() + 1); }
    // The frame's pixels in `r`, row by row.
    std::vector<std::uint32_t> Pixels(gfx::Rect r) const
    {
        std::vector<std::uint32_t> pixels;
        for (int y = r.y; y < r.Bottom(); ++y)
            pixels.insert(pixels.end(), backend.Screen().Row(y) + r.x, backend.Screen().Row(y) + r.Right());
        return pixels;
    }
};

TEST_F(WindowedControls, AWindowlessControlPassesBeneathAWindowedOneUnseen)
{
    const gfx::Rect box = edit->BoundsRect();
    const std::vector<std::uint32_t> boxPixels = Pixels(box);
    const std::vector<std::uint32_t> flakePixels = Pixels(flake->BoundsRect());
    // Across the box's left edge, through it, and out at its bottom.
    for (gfx::Point at : { gfx::Point { 35, 15 }, { 45, 20 }, { 60, 25 }, { 80, 35 }, { 85, 40 }, { 120, 5 } }) {
        flake->SetBounds(at.x, at.y, 10, 10);
        Settle();
        EXPECT_EQ(Pixels(box), boxPixels) << "flake at " << at.x << "," << at.y;
    }
    EXPECT_EQ(Pixels(flake->BoundsRect()), flakePixels);
}

TEST_F(WindowedControls, AWindowedControlMovedOrHiddenUncoversWhatLayBeneath)
{
    flake->SetBounds(50, 15, 10, 10); // beneath the edit box
    Settle();
    const std::vector<std::uint32_t> shown = Pixels({ 120, 5, 10, 10 });
    flake->SetBounds(120, 5, 10, 10);
    Settle();
    const std::vector<std::uint32_t> flakePixels = Pixels({ 120, 5, 10, 10 });
    ASSERT_NE(flakePixels, shown);

    flake->SetBounds(50, 15, 10, 10);
    edit->SetBounds(40, 60, 50, 30);
    Settle();
    EXPECT_EQ(Pixels({ 50, 15, 10, 10 }), flakePixels);

    edit->SetBounds(40, 10, 50, 30);
    Settle();
    edit->SetVisible(false);
    Settle();
    EXPECT_EQ(Pixels({ 50, 15, 10, 10 }), flakePixels);
}

TEST_F(WindowedControls, TheMouseGoesToTheTopmostWindowedControlAndStaysWithTheOneThatCapturedIt)
{
    const gfx::Point onButton { 120, 60 }; // the panel's (10,10) corner is the form's (110,50)
    backend.Press(onButton);
    Settle();
    EXPECT_TRUE(button->Pressed());
    EXPECT_TRUE(button->Focused());
    backend.MoveMouse({ 5, 5 }); // off the button, the panel and any control
    Settle();
    EXPECT_FALSE(button->Pressed());
    backend.Release({ 5, 5 });
    Settle();
    EXPECT_EQ(log, std::vector<std::string> {});

    backend.Press(onButton);
    backend.Release(onButton);
    Settle();
    EXPECT_EQ(log, std::vector<std::string> { "click" });

    // A disabled windowed control leaves the press to the control it lies on.
    log.clear();
    panel->SetEnabled(false);
    backend.Press(onButton);
    backend.Release(onButton);
    Settle();
    EXPECT_EQ(log, std::vector<std::string> { "form 120,60" });
}

TEST_F(WindowedControls, TheFocusFollowsTheFormsWindowAndForgetsAControlThatLeaves)
{
    edit->SetFocus();
    Settle();
    EXPECT_TRUE(edit->Focused());

    // Another window takes the keyboard focus, as the error box does, and gives it back.
    desktop::Window other(desktop);
    other.SetBounds({ 0, 0, 10, 10 });
    other.SetVisible(true);
    other.SetFocus();
    EXPECT_FALSE(edit->Focused());
    form->Handle().SetFocus();
    EXPECT_TRUE(edit->Focused());
    backend.KeyDown(desktop::Key::End);
    backend.Type("c");
    Settle();
    EXPECT_EQ(edit->Text(), "abc");

    // The button has the mouse and the edit box the focus when the box and the panel holding
    // the button leave the form.
    backend.Press({ 120, 60 });
    Settle();
    edit->SetFocus();
    panel->SetParent(nullptr);
    edit->SetParent(nullptr);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    EXPECT_EQ(desktop.Capture(), nullptr);
    backend.MoveMouse({ 125, 65 });
    backend.Release({ 125, 65 });
    backend.KeyDown(desktop::Key::Tab);
    backend.Type("x");
    Settle();
    EXPECT_EQ(edit->Text(), "abc");
    EXPECT_EQ(log, std::vector<std::string> {});
}

}
