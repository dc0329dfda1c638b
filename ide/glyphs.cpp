/*
 * Turns a glyph or the program's own picture into a QIcon. A glyph is looked up in one table,
 * which names both a theme icon and a built-in picture; the theme is asked first, and OwnIcon
 * builds the icon from resources when it has none. OwnIcon also derives the disabled picture from
 * the normal one, so only one picture per glyph has to be supplied.
 */
#include "ide/glyphs.h"

#include <QImage>
#include <QPixmap>

// The pictures live in this library's resources; a static library registers them itself.
static void InitGlyphResources() {
    // The static's initializer registers the resources once, on the first call. The function
    // stands outside the namespaces because Q_INIT_RESOURCE cannot be used inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(glyphs);
        return true;
    }();
    (void)done;
}

namespace brenvik::ide {
namespace {

struct GlyphRow {
    Glyph glyph;
    const char* theme;     // the freedesktop icon name
    const char* resource;  // the program's own picture
};

// Rows are found by their glyph field, so their order need not follow the enum. A glyph without a
// row gets a null icon.
constexpr GlyphRow kGlyphs[] = {
    {Glyph::kNew, "document-new", "new"},
    {Glyph::kOpen, "document-open", "open"},
    {Glyph::kSave, "document-save", "save"},
    {Glyph::kCut, "edit-cut", "cut"},
    {Glyph::kCopy, "edit-copy", "copy"},
    {Glyph::kPaste, "edit-paste", "paste"},
    {Glyph::kFind, "edit-find", "find"},
    {Glyph::kFindNext, "go-next", "findnext"},
    {Glyph::kReplace, "edit-find-replace", "replace"},
    {Glyph::kRun, "media-playback-start", "run"},
    {Glyph::kStop, "media-playback-stop", "stop"},
    {Glyph::kContinue, "media-seek-forward", "continue"},
    {Glyph::kStep, "go-jump", "step"},
    {Glyph::kBreakpoint, "media-record", "breakpoint"},
    {Glyph::kRecord, "input-keyboard", "record"},
    {Glyph::kWatch, "edit-select-all", "watch"},
    {Glyph::kHelp, "help-contents", "help"},
    {Glyph::kHelpSearch, "help-faq", "helpsearch"},
    {Glyph::kExit, "application-exit", "exit"},
};

// The picture of the disabled state: grey, lighter, half transparent.
QPixmap Disabled(const QPixmap& normal) {
    // QRgb access to the scan lines needs this 32-bit format with colours not multiplied by alpha.
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Black (0) becomes 128 and white (255) stays 255, so the result is never darker than
            // mid grey; an opaque alpha of 255 drops to 127.
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon OwnIcon(const char* resource) {
    InitGlyphResources();
    const QPixmap normal(QStringLiteral(":/glyphs/") + QLatin1String(resource) +
                         QStringLiteral(".xpm"));
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(Disabled(normal), QIcon::Disabled);
    return icon;
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) {
    for (const GlyphRow& row : kGlyphs) {
        if (row.glyph != glyph) continue;
        const QString theme = QLatin1String(row.theme);
        if (QIcon::hasThemeIcon(theme)) return QIcon::fromTheme(theme);
        return OwnIcon(row.resource);
    }
    return QIcon();
}

QIcon ProgramIcon() {
    return OwnIcon("brenvik");
}

}  // namespace brenvik::ide
