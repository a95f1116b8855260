// send_close_request WINDOW-ID
//
// Asks an X11 top-level window to close the way a window manager does when
// the user clicks the close box: a WM_DELETE_WINDOW client message, sent
// straight to the window so that the test does not hang on any window
// manager's key bindings. Destroying the window or killing its client would
// bypass the program's own close handling, which is exactly what the test
// wants to exercise.
//
// Exit codes: 0 request sent, 1 the window does not take close requests or
// does not exist, 2 usage or display error.

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

bool x_error_seen = false;

int remember_x_error(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "send_close_request: X error: %s\n", text);
    x_error_seen = true;
    return 0;
}

bool accepts_delete_window(Display* display, Window window, Atom delete_window) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || protocols[i] == delete_window;
    XFree(protocols);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: send_close_request WINDOW-ID\n");
        return 2;
    }
    Window window = 0;
    try {
        window = std::stoul(argv[1], nullptr, 0);
    } catch (const std::exception&) {
        std::fprintf(stderr, "send_close_request: not a window id: %s\n", argv[1]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "send_close_request: cannot open display %s\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(DISPLAY unset)");
        return 2;
    }
    XSetErrorHandler(remember_x_error);

    const Atom wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);

    // A window that does not list WM_DELETE_WINDOW would ignore the message,
    // and a window manager would have to kill it instead.
    const bool accepts = accepts_delete_window(display, window, wm_delete_window);
    XSync(display, False);
    if (x_error_seen) {
        std::fprintf(stderr, "send_close_request: no window %s\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    if (!accepts) {
        std::fprintf(stderr, "send_close_request: window %s does not accept WM_DELETE_WINDOW\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wm_protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(wm_delete_window);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return x_error_seen ? 1 : 0;
}
