/* Where a launcher keeps its icon: a 744-byte image (a 32 x 32, 16-colour icon as it stands
 * in an icon file from byte 22) at a fixed offset of the executable file. Make EXE writes a
 * copy of the launcher with another image there; the build checks that the built launcher
 * holds its own icon at exactly this place. Shared by the launcher (C) and veltra (C++).
 *
 * The offset is the fifth page of the file: the linker puts the slot's section, aligned to a
 * page, after the read-only data; the dynamic linking tables take the first two pages, the
 * code the third and the read-only data the fourth. Code that grows past a page moves the
 * slot, and the build then says where it went. */
#ifndef BRENVIK_LAUNCHER_ICON_SLOT_H
#define BRENVIK_LAUNCHER_ICON_SLOT_H

#define VLRUN_ICON_SLOT_OFFSET 0x4000
#define VLRUN_ICON_SLOT_SIZE 744

/* An icon file that Make EXE takes: a 6-byte header, one 16-byte directory entry and the
 * image. */
#define VLRUN_ICON_FILE_SIZE 766
#define VLRUN_ICON_IMAGE_START 22

#endif
