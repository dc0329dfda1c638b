// Where the tests find the programs and files of the build and of the source tree. The paths
// are in one generated source of the build tree (build_paths.cpp), not in the tests' own
// sources, so that what those compile to is the same in every clone and ccache shares it. The
// tests name them through the macros VLT_PATH, VLRUN_PATH, BRENVIK_SOURCE_DIR,
// BRENVIK_SCRIPT_DIR and the modules' BRENVIK_*_MODULE, which the build defines as these.
#pragma once

// Outside the namespace brenvik, since every test source sees it: a brenvik::testing here would
// stand in the way of gtest's testing:: in the tests' own namespaces.
namespace brenvik_build_paths {

extern const char* const kVlt;
extern const char* const kVlrun;
extern const char* const kSourceDir;
extern const char* const kScriptDir;
extern const char* const kDdeModule;
extern const char* const kSoundModule;
extern const char* const kDialogModule;
extern const char* const kAccessibilityModule;

}  // namespace brenvik_build_paths
