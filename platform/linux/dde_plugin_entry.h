// The one function the DDE module exports: it makes a client that the caller owns.
#pragma once

#define BRENVIK_DDE_PLUGIN_ENTRY brenvik_new_dde_client
#define BRENVIK_DDE_PLUGIN_ENTRY_NAME "brenvik_new_dde_client"
