// Every @ function of the language, and the packed name tables that recognise them.
#pragma once

#include <string_view>

namespace brenvik::functions {

// ORDER CATALOGUE: the name tables in catalogue.cpp name these.
enum class Function : int {
    // "ASCHRASKCLICKCLIPBRDCOUNTCRCURDIRALTCTRL"
    kAsc,
    kChr,
    kAsk,
    kClick,
    kClipbrd,
    kCount,
    kCr,
    kCurDir,
    kAlt,
    kCtrl,
    // "DDIVDDEITEMDIFFDLGTEXTDAYDATE"
    kDd,
    kDiv,
    kDdeItem,
    kDiff,
    kDlgText,
    kDay,
    kDate,
    // "EQUALFILENVEVENTEXTGREATERFADDFSUBFMULFDIVFLNFEXPFORMATFILEDLG"
    kEqual,
    kFile,
    kEnv,
    kEvent,
    kExt,
    kGreater,
    kFAdd,
    kFSub,
    kFMul,
    kFDiv,
    kFLn,
    kFExp,
    kFormat,
    kFileDlg,
    // "INIREADINPUTITEMMATCHHLENMNINDEXMONTHKEY"
    kIniRead,
    kInput,
    kItem,
    kMm,
    kMatch,
    kHh,
    kLen,
    kMn,
    kIndex,
    kMonth,
    kKey,
    // "OKNAMENEXTNOTNULL"
    kOk,
    kName,
    kNext,
    kNot,
    kNull,
    // "PREDPOSPRODQUERYREGKEYSREGREAD"
    kPred,
    kPos,
    kProd,
    kQuery,
    kRegKeys,
    kRegRead,
    // "SSUMSUCCSUBSTRSPACESYSINFOSHIFT"
    kSs,
    kSum,
    kSucc,
    kSubstr,
    kSpace,
    kSysInfo,
    kShift,
    // "ZEROUPPERTABWINDIRWINEXISTSYYEARWINPOS"
    kZero,
    kUpper,
    kTab,
    kWinDir,
    kWinExists,
    kYy,
    kYear,
    kWinPos,
    kCount_,
};

inline constexpr int kFunctionCount = static_cast<int>(Function::kCount_);

// The function a name selects, or false: the upper-cased name's first character picks one of
// eight packed name texts, and the position of its first occurrence in it the function. The
// name is compared without regard to the case of a..z.
bool LookupFunction(std::u32string_view name, Function& function);

// The function's name as scripts write it, without the "@" ("SUBSTR").
std::string_view FunctionName(Function f);

}  // namespace brenvik::functions
