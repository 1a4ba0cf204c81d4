#pragma once

// Pictures on the X11 clipboard (an X11 session, or XWayland under a Wayland one). The window
// library's clipboard carries text only, so a copied picture is served by a connection and a
// hidden window of our own: it owns the CLIPBOARD selection and answers TARGETS, TIMESTAMP,
// image/png and image/bmp. Requests are answered on a thread of its own, so a program busy
// drawing or waiting in a modal loop still pastes at once. When another client takes the
// selection (the program's own text copy among them) the picture is dropped.
//
// A picture is sent whole in one property; one larger than the server's largest request (16 MiB
// and more with the big-requests extension; the almanac's pictures are at most a screen) is
// refused rather than sent in increments.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class X11Clipboard {
public:
    // A connection to the display of $DISPLAY; nothing when there is none.
    static std::unique_ptr<X11Clipboard> open();
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Owns the clipboard with the picture in both forms (a PNG file and a BMP file); false when
    // the selection could not be taken within a second.
    bool offer(std::vector<uint8_t> png, std::vector<uint8_t> bmp);
    // Whether the clipboard still holds the picture last offered.
    bool owns() const;

private:
    struct State;
    explicit X11Clipboard(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

// The picture of a packed device-independent bitmap as a PNG file and as a BMP file; both empty
// when the bitmap is damaged.
struct ClipboardPicture {
    std::vector<uint8_t> png;
    std::vector<uint8_t> bmp;
};
ClipboardPicture clipboardPictureOf(std::span<const uint8_t> packedDib);

} // namespace platform
