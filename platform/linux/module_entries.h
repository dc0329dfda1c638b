// The modules that programs load when a script first needs them, each exporting one function
// that makes its service for the caller to own: DDE (Qt and D-Bus), sound (libcanberra) and the
// collation of sorted lists (ICU), which would otherwise cost every start of vlt several
// milliseconds.
#pragma once

#define BRENVIK_DDE_MODULE_ENTRY brenvik_new_dde_client
#define BRENVIK_DDE_MODULE_ENTRY_NAME "brenvik_new_dde_client"
#define BRENVIK_SOUND_MODULE_ENTRY brenvik_new_sound
#define BRENVIK_SOUND_MODULE_ENTRY_NAME "brenvik_new_sound"
#define BRENVIK_COLLATION_MODULE_ENTRY brenvik_new_collation
#define BRENVIK_COLLATION_MODULE_ENTRY_NAME "brenvik_new_collation"
