// Windows program files:
//
//   "MZ" ... at 0x3C the offset of the new header: "PE\0\0" (32/64-bit) or "NE" (16-bit)
//   PE: resources in a directory tree type -> name -> language -> data, addressed by RVA
//   NE: a resource table of type records, each followed by its resources, in alignment units
//
// An icon group (type 14) lists its images (type 3) by id; an .ico file is the same list with
// file offsets in place of the ids.
//
// A launcher made by Make EXE is an ELF file with one icon image (a device-independent bitmap,
// as an icon file holds it) in a slot at a fixed offset.
#include "desktop/dialog/program_icon.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "launcher/icon_slot.h"

namespace brenvik::desktop {
namespace {

constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kGroupIconType = 14;
// An icon group's header and each of its entries; an .ico file's entries are 16 bytes.
constexpr std::size_t kGroupHeader = 6;
constexpr std::size_t kGroupEntry = 14;
constexpr std::size_t kIcoEntry = 16;
// How an ELF file begins: a launcher.
constexpr std::string_view kElfMagic{
    "\x7F"
    "ELF",
    4};

// Little-endian reads that fail beyond the end of the file.
struct Bytes {
    std::string_view data;
    bool has(std::size_t at, std::size_t n) const {
        return at <= data.size() && n <= data.size() - at;
    }
    std::optional<std::uint32_t> u16(std::size_t at) const {
        if (!has(at, 2)) return std::nullopt;
        return std::uint32_t(std::uint8_t(data[at])) | std::uint32_t(std::uint8_t(data[at + 1]))
                                                           << 8;
    }
    std::optional<std::uint32_t> u32(std::size_t at) const {
        const auto lo = u16(at);
        const auto hi = u16(at + 2);
        if (!lo || !hi) return std::nullopt;
        return *lo | *hi << 16;
    }
};

struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
};

void Put16(std::string& s, std::uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// The .ico file of the group's first image; image finds an image by its id.
template <class FindImage>
bool BuildIco(const Bytes& b, Span group, FindImage image, std::string& ico) {
    if (group.size < kGroupHeader + kGroupEntry || !b.has(group.offset, group.size)) return false;
    const auto count = b.u16(group.offset + 4);
    if (!count || *count == 0) return false;
    const std::size_t entry = group.offset + kGroupHeader;
    const auto id = b.u16(entry + 12);
    const std::optional<Span> data = image(*id);
    if (!data || !b.has(data->offset, data->size) || data->size == 0) return false;
    ico.clear();
    Put16(ico, 0);
    Put16(ico, 1);                        // an icon
    Put16(ico, 1);                        // one image
    ico.append(b.data.substr(entry, 8));  // width, height, colours, reserved, planes, bits
    Put32(ico, static_cast<std::uint32_t>(data->size));
    Put32(ico, static_cast<std::uint32_t>(kGroupHeader + kIcoEntry));
    ico.append(b.data.substr(data->offset, data->size));
    return true;
}

// --- PE ---

struct Pe {
    Bytes b;
    std::size_t sections = 0;  // file offset of the section table
    std::uint32_t sectionCount = 0;
    std::size_t resources = 0;  // file offset of the resource directory

    std::optional<std::size_t> offsetOf(std::uint32_t rva) const {
        for (std::uint32_t i = 0; i < sectionCount; ++i) {
            const std::size_t s = sections + i * 40;
            const auto virtualSize = b.u32(s + 8);
            const auto va = b.u32(s + 12);
            const auto rawSize = b.u32(s + 16);
            const auto raw = b.u32(s + 20);
            if (!virtualSize || !va || !rawSize || !raw) return std::nullopt;
            const std::uint32_t size = std::max(*virtualSize, *rawSize);
            if (rva >= *va && rva - *va < size) return *raw + (rva - *va);
        }
        return std::nullopt;
    }

    // The entry of directory dir (an offset into the resource section) with the id, or the first
    // entry when id is empty; its offset field.
    std::optional<std::uint32_t> entry(std::size_t dir, std::optional<std::uint32_t> id) const {
        const auto named = b.u16(dir + 12);
        const auto ids = b.u16(dir + 14);
        if (!named || !ids) return std::nullopt;
        for (std::uint32_t i = 0; i < *named + *ids; ++i) {
            const std::size_t e = dir + 16 + i * 8;
            const auto name = b.u32(e);
            const auto offset = b.u32(e + 4);
            if (!name || !offset) return std::nullopt;
            if (!id || (i >= *named && *name == *id)) return offset;
        }
        return std::nullopt;
    }

    // The data of resource type / id (the first one when id is empty), first language.
    std::optional<Span> resource(std::uint32_t type, std::optional<std::uint32_t> id) const {
        std::optional<std::uint32_t> at = entry(resources, type);
        for (int level = 0; level < 2 && at; ++level) {
            if ((*at & 0x80000000u) == 0) return std::nullopt;
            at = entry(resources + (*at & 0x7FFFFFFFu), level == 0 ? id : std::nullopt);
        }
        if (!at || (*at & 0x80000000u) != 0) return std::nullopt;
        const auto rva = b.u32(resources + *at);
        const auto size = b.u32(resources + *at + 4);
        if (!rva || !size) return std::nullopt;
        const auto offset = offsetOf(*rva);
        if (!offset) return std::nullopt;
        return Span{*offset, *size};
    }
};

// coff: the file header after "PE\0\0".
bool PeIcon(const Bytes& b, std::size_t coff, std::string& ico) {
    Pe pe{b};
    const auto sectionCount = b.u16(coff + 2);
    const auto optionalSize = b.u16(coff + 16);
    const std::size_t optional = coff + 20;
    const auto magic = b.u16(optional);
    if (!sectionCount || !optionalSize || !magic) return false;
    const std::size_t directories = optional + (*magic == 0x20B ? 112 : 96);
    const auto resourceRva = b.u32(directories + 2 * 8);
    if (!resourceRva || *resourceRva == 0) return false;
    pe.sections = optional + *optionalSize;
    pe.sectionCount = *sectionCount;
    const auto resources = pe.offsetOf(*resourceRva);
    if (!resources) return false;
    pe.resources = *resources;
    const std::optional<Span> group = pe.resource(kGroupIconType, std::nullopt);
    if (!group) return false;
    return BuildIco(
        b, *group, [&](std::uint32_t id) { return pe.resource(kIconType, id); }, ico);
}

// --- NE ---

// The first resource of type (0x8000 | type) in the resource table, or the one with the id.
std::optional<Span> NeResource(const Bytes& b, std::size_t table, std::uint32_t type,
                               std::optional<std::uint32_t> id) {
    const auto shift = b.u16(table);
    if (!shift || *shift > 16) return std::nullopt;
    std::size_t at = table + 2;
    while (true) {
        const auto typeId = b.u16(at);
        const auto count = b.u16(at + 2);
        if (!typeId || !count || *typeId == 0) return std::nullopt;
        const std::size_t names = at + 8;
        if (*typeId == (0x8000u | type)) {
            for (std::uint32_t i = 0; i < *count; ++i) {
                const std::size_t n = names + i * 12;
                const auto offset = b.u16(n);
                const auto length = b.u16(n + 2);
                const auto rid = b.u16(n + 6);
                if (!offset || !length || !rid) return std::nullopt;
                if (!id || (*rid & 0x7FFFu) == *id) {
                    return Span{std::size_t(*offset) << *shift, std::size_t(*length) << *shift};
                }
            }
            return std::nullopt;
        }
        at = names + std::size_t(*count) * 12;
    }
}

bool NeIcon(const Bytes& b, std::size_t header, std::string& ico) {
    const auto tableOffset = b.u16(header + 0x24);
    if (!tableOffset) return false;
    const std::size_t table = header + *tableOffset;
    const std::optional<Span> group = NeResource(b, table, kGroupIconType, std::nullopt);
    if (!group) return false;
    return BuildIco(
        b, *group, [&](std::uint32_t id) { return NeResource(b, table, kIconType, id); }, ico);
}

// --- a launcher ---

// The slot's image as an icon file; its directory entry is read off the bitmap's header (width,
// twice the height for the image and its mask, bits per pixel).
bool LauncherIcon(const Bytes& b, std::string& ico) {
    const std::size_t slot = VLRUN_ICON_SLOT_OFFSET;
    const std::size_t size = VLRUN_ICON_SLOT_SIZE;
    const auto headerSize = b.u32(slot);
    const auto width = b.u32(slot + 4);
    const auto height = b.u32(slot + 8);
    const auto bits = b.u16(slot + 14);
    if (!b.has(slot, size) || headerSize != 40u || !width || !height || !bits || *width == 0 ||
        *width > 256 || *bits > 32 || *height != 2 * *width) {
        return false;
    }
    ico.clear();
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, 1);
    ico.push_back(static_cast<char>(*width == 256 ? 0 : *width));
    ico.push_back(static_cast<char>(*width == 256 ? 0 : *width));
    ico.push_back(static_cast<char>(*bits < 8 ? 1u << *bits : 0));  // colours in the palette
    ico.push_back(0);
    Put16(ico, 1);
    Put16(ico, *bits);
    Put32(ico, static_cast<std::uint32_t>(size));
    Put32(ico, static_cast<std::uint32_t>(kGroupHeader + kIcoEntry));
    ico.append(b.data.substr(slot, size));
    return true;
}

}  // namespace

bool FirstProgramIcon(std::string_view file, std::string& ico) {
    const Bytes b{file};
    if (file.substr(0, kElfMagic.size()) == kElfMagic) return LauncherIcon(b, ico);
    if (file.substr(0, 2) != "MZ") return false;
    const auto header = b.u32(0x3C);
    if (!header || !b.has(*header, 4)) return false;
    const std::string_view magic = file.substr(*header, 4);
    if (magic == std::string_view("PE\0\0", 4)) return PeIcon(b, *header + 4, ico);
    if (magic.substr(0, 2) == "NE") return NeIcon(b, *header, ico);
    return false;
}

}  // namespace brenvik::desktop
