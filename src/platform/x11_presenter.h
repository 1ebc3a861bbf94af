#pragma once

#include "desktop/rect_bands.h"
#include "gfx/bitmap.h"
#include "gfx/pixel_view.h"
#include "gfx/rect.h"
#include "platform/window_pixel_format.h"
#include "platform/x11_window_manager_state.h"

#include <memory>
#include <span>
#include <vector>

struct SDL_Window;

namespace desktop {

// Puts the program's frame into its X11 window, on a connection of its own: the frame's damaged
// rectangles go to the server through MIT-SHM in one put clipped to them, one flush for the frame,
// and the server's completion event (not a round trip) says when it has read them, so that the
// shared pixels are never written while it still reads them. Without MIT-SHM (a display on another
// machine, or one that refuses the shared memory) the pixels go in the requests themselves.
//
// The frame is XRGB8888 at the window's real size. Where the window's pixels have another format
// (15, 16 or 30 bits) the frame is the program's own and is converted into the window's format at
// present time.
class X11Presenter {
public:
    // Connects to the display named by $DISPLAY and checks that its screen can show the game;
    // throws std::runtime_error, saying what to do, when it cannot (an 8-bit pseudo-colour
    // screen).
    X11Presenter();
    ~X11Presenter();

    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Presents into `window` from now on, with no frame yet.
    void Attach(SDL_Window* window);
    // Whether the window was made on the display's default screen (the screen $DISPLAY names).
    bool OnDefaultScreen(SDL_Window* window);
    // What the window manager is told about the attached window, on this connection.
    X11WindowManagerState& WindowManager() { return m_windowManager; }

    // Makes the frame `width` x `height`. Throws std::bad_alloc when the pixels cannot be had;
    // the frame it had is kept then.
    void Resize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The frame to paint into; waits, if need be, until the server has read what was presented.
    gfx::PixelView PaintTarget();
    void Present(std::span<const gfx::Rect> rects);

private:
    struct Image;

    std::unique_ptr<Image> MakeImage(int width, int height);
    std::unique_ptr<Image> MakeSharedImage(int width, int height);
    void WaitUntilRead();

    void* m_display { nullptr }; // Display*
    unsigned long m_window { 0 };
    X11WindowManagerState m_windowManager;
    void* m_gc { nullptr };     // GC
    void* m_visual { nullptr }; // Visual*
    int m_depth { 0 };
    WindowPixelFormat m_format;
    bool m_sharedMemory { false }; // the server takes MIT-SHM images from this program
    int m_completionEvent { 0 };
    int m_unread { 0 };               // frames of the shared image the server has not said it read
    unsigned long m_errorsSeen { 0 }; // errors on the connection already set against puts

    bool m_clipSet { false }; // the GC clips to the rectangles last presented
    RectBands m_bands;
    std::vector<gfx::Rect> m_frame; // the frame's rectangles within the window

    std::unique_ptr<Image> m_image;
    gfx::Bitmap m_converted { gfx::PixelRole::PaintTarget }; // the frame, where the window's format is not the paint format
    int m_width { 0 };
    int m_height { 0 };
};

}
