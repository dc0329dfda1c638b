/* The message window in plain Xlib: the launcher links no toolkit. */
#include "launcher/message_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <string.h>

static const char kCaption[] = "Brenvik";

/* The layout, in pixels: the exclamation icon at the left, the text beside it with a margin
 * around both, the button centred below. */
enum { kMargin = 20, kIconSize = 32, kButtonWidth = 80, kButtonHeight = 26, kMinWidth = 200 };

/* The exclamation icon's colours: black on warning yellow. */
static const char kIconColour[] = "#ffcc00";

struct layout {
    int width, height;
    int icon_x, icon_y;
    int text_x, text_y;
    int button_x, button_y;
};

static struct layout lay_out(XFontStruct* font, const char* text) {
    struct layout l;
    int text_width = XTextWidth(font, text, (int)strlen(text));
    int line = font->ascent + font->descent;
    int body = line > kIconSize ? line : kIconSize;
    l.width = kMargin + kIconSize + kMargin + text_width + kMargin;
    if (l.width < kMinWidth) l.width = kMinWidth;
    l.icon_x = kMargin;
    l.icon_y = kMargin;
    l.text_x = kMargin + kIconSize + kMargin;
    l.text_y = kMargin + (body - line) / 2 + font->ascent;
    l.button_x = (l.width - kButtonWidth) / 2;
    l.button_y = kMargin + body + kMargin;
    l.height = l.button_y + kButtonHeight + kMargin / 2;
    return l;
}

/* The exclamation icon: a yellow triangle with a black edge and a black "!" in it. */
static void draw_icon(Display* d, Window w, GC gc, unsigned long yellow, int x, int y) {
    int screen = DefaultScreen(d);
    XPoint corners[4] = {{(short)(x + kIconSize / 2), (short)y},
                         {(short)(x + kIconSize - 1), (short)(y + kIconSize - 1)},
                         {(short)x, (short)(y + kIconSize - 1)},
                         {(short)(x + kIconSize / 2), (short)y}};
    XSetForeground(d, gc, yellow);
    XFillPolygon(d, w, gc, corners, 3, Convex, CoordModeOrigin);
    XSetForeground(d, gc, BlackPixel(d, screen));
    XDrawLines(d, w, gc, corners, 4, CoordModeOrigin);
    XFillRectangle(d, w, gc, x + kIconSize / 2 - 2, y + 10, 4, 12);
    XFillRectangle(d, w, gc, x + kIconSize / 2 - 2, y + 25, 4, 4);
}

/* The right and bottom edges are exclusive, so the area matches the pixels of the outline that
   draw makes. */
static int in_button(const struct layout* l, int x, int y) {
    return x >= l->button_x && x < l->button_x + kButtonWidth && y >= l->button_y &&
           y < l->button_y + kButtonHeight;
}

static void draw(Display* d, Window w, GC gc, XFontStruct* font, unsigned long yellow,
                 const struct layout* l, const char* text, int pressed) {
    int screen = DefaultScreen(d);
    XClearWindow(d, w);
    draw_icon(d, w, gc, yellow, l->icon_x, l->icon_y);
    XSetForeground(d, gc, BlackPixel(d, screen));
    XDrawString(d, w, gc, l->text_x, l->text_y, text, (int)strlen(text));
    XDrawRectangle(d, w, gc, l->button_x, l->button_y, kButtonWidth - 1, kButtonHeight - 1);
    if (pressed) {
        XDrawRectangle(d, w, gc, l->button_x + 1, l->button_y + 1, kButtonWidth - 3,
                       kButtonHeight - 3);
    }
    int label = XTextWidth(font, "OK", 2);
    XDrawString(d, w, gc, l->button_x + (kButtonWidth - label) / 2,
                l->button_y + (kButtonHeight + font->ascent - font->descent) / 2, "OK", 2);
}

/* Called before the window is mapped, so the window manager finds the properties when it first
   handles the window. */
static void set_properties(Display* d, Window w, const struct layout* l) {
    XStoreName(d, w, kCaption);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    (const unsigned char*)kCaption, (int)strlen(kCaption));
    Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    /* Format 32 data is passed to Xlib as an array of long, which an Atom matches in size even
       where long has 64 bits. */
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, (const unsigned char*)&dialog, 1);

    XClassHint class_hint = {.res_name = "vlrun", .res_class = "Brenvik"};
    XSetClassHint(d, w, &class_hint);

    /* Centred on the screen, of a fixed size. */
    XSizeHints* size = XAllocSizeHints();
    /* The allocation can fail; the window then simply goes without these hints. */
    if (size) {
        int screen = DefaultScreen(d);
        size->flags = PPosition | PSize | PMinSize | PMaxSize;
        size->x = (DisplayWidth(d, screen) - l->width) / 2;
        size->y = (DisplayHeight(d, screen) - l->height) / 2;
        /* Equal minimum and maximum sizes ask the window manager not to let the user resize it. */
        size->width = size->min_width = size->max_width = l->width;
        size->height = size->min_height = size->max_height = l->height;
        XSetWMNormalHints(d, w, size);
        XFree(size);
    }
    XWMHints* hints = XAllocWMHints();
    if (hints) {
        hints->flags = InputHint | StateHint;
        hints->input = True;
        hints->initial_state = NormalState;
        XSetWMHints(d, w, hints);
        XFree(hints);
    }
}

static void run_window(Display* d, const char* text) {
    int screen = DefaultScreen(d);
    XFontStruct* font = XLoadQueryFont(d, "fixed");
    if (!font) return;
    struct layout l = lay_out(font, text);
    Window w =
        XCreateSimpleWindow(d, RootWindow(d, screen), (DisplayWidth(d, screen) - l.width) / 2,
                            (DisplayHeight(d, screen) - l.height) / 2, (unsigned)l.width,
                            (unsigned)l.height, 1, BlackPixel(d, screen), WhitePixel(d, screen));
    set_properties(d, w, &l);
    Atom delete_window = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, w, &delete_window, 1);
    XSelectInput(d, w, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask);
    GC gc = XCreateGC(d, w, 0, NULL);
    XSetFont(d, gc, font->fid);
    XColor yellow, exact;
    if (!XAllocNamedColor(d, DefaultColormap(d, screen), kIconColour, &yellow, &exact))
        yellow.pixel = BlackPixel(d, screen);
    XMapRaised(d, w);

    int pressed = 0, done = 0;
    while (!done) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
            case Expose:
                if (e.xexpose.count == 0) draw(d, w, gc, font, yellow.pixel, &l, text, pressed);
                break;
            case ButtonPress:
                if (e.xbutton.button == Button1 && in_button(&l, e.xbutton.x, e.xbutton.y)) {
                    pressed = 1;
                    draw(d, w, gc, font, yellow.pixel, &l, text, pressed);
                }
                break;
            case ButtonRelease:
                if (e.xbutton.button != Button1) break;
                done = pressed && in_button(&l, e.xbutton.x, e.xbutton.y);
                pressed = 0;
                if (!done) draw(d, w, gc, font, yellow.pixel, &l, text, pressed);
                break;
            case KeyPress: {
                KeySym key = XLookupKeysym(&e.xkey, 0);
                done =
                    key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
                break;
            }
            case ClientMessage:
                done = (Atom)e.xclient.data.l[0] == delete_window;
                break;
            default:
                break;
        }
    }
    XFreeGC(d, gc);
    XFreeFont(d, font);
    XDestroyWindow(d, w);
}

void vlrun_show_message(const char* text) {
    /* Written before the display is opened, so the message is not lost when there is none. */
    fprintf(stderr, "%s: %s\n", kCaption, text);
    Display* d = XOpenDisplay(NULL);
    if (!d) return;
    run_window(d, text);
    XCloseDisplay(d);
}
