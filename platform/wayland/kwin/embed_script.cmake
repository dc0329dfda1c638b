# Writes the KWin script IN into the C++ header OUT as the text kWindowRequestsScript.
file(READ ${IN} text)
file(WRITE ${OUT} "// Made from window_requests.js by embed_script.cmake.\n#pragma once\n#include <string_view>\n"
     "inline constexpr std::string_view kWindowRequestsScript = R\"brenvik_js(${text})brenvik_js\";\n")
