/* Counts the pixels of one colour in a window's image, for tests that look at what a window
 * drew.
 *
 *   pixels_of_colour WINDOW_ID RRGGBB   prints the count */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

/* Takes one snapshot of the whole window, looks up each pixel's colour in the window's own
   colormap and compares it with the wanted one; on failure nothing goes to standard output. */
int main(int argc, char** argv) {
    if (argc != 3) {
        fputs("usage: pixels_of_colour WINDOW_ID RRGGBB\n", stderr);
        return 2;
    }
    /* Base 0 accepts the id in decimal or as hex with a 0x prefix. */
    Window w = (Window)strtoul(argv[1], NULL, 0);
    unsigned long rgb = strtoul(argv[2], NULL, 16);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fputs("pixels_of_colour: no display\n", stderr);
        return 1;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return 1;
    XImage* image =
        XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) {
        fputs("pixels_of_colour: the window's image cannot be read\n", stderr);
        return 1;
    }
    long count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            XColor c = {.pixel = XGetPixel(image, x, y)};
            /* A pixel value's meaning depends on the visual, so the server translates it, at one
               round trip per pixel. */
            XQueryColor(d, a.colormap, &c);
            /* Channels are 16 bits wide; the high bytes are kept, so red 0x3333 becomes 0x33 and
               lands as 0x330000. */
            unsigned long got = ((unsigned long)(c.red >> 8) << 16) | ((c.green >> 8) << 8) |
                                (unsigned long)(c.blue >> 8);
            count += got == rgb;
        }
    }
    printf("%ld\n", count);
    XDestroyImage(image);
    XCloseDisplay(d);
    return 0;
}
