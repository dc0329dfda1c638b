// The handlers of the function families: each reads its arguments with ReadArg / ReadIntArg, in
// order, and returns the text that replaces the call.
#pragma once

#include "functions/evaluator.h"

namespace brenvik::functions {

// Text functions and tests (functions/text/).
Text FnAsc(Engine& e);
Text FnChr(Engine& e);
Text FnCr(Engine& e);
Text FnTab(Engine& e);
Text FnLen(Engine& e);
Text FnUpper(Engine& e);
Text FnPos(Engine& e);
Text FnSubstr(Engine& e);
Text FnEqual(Engine& e);
Text FnGreater(Engine& e);
Text FnNot(Engine& e);  // also @NULL
Text FnZero(Engine& e);
Text FnOk(Engine& e);
Text FnName(Engine& e);
Text FnExt(Engine& e);

// Integer arithmetic (functions/arith/).
Text FnSum(Engine& e);
Text FnDiff(Engine& e);
Text FnProd(Engine& e);
Text FnDiv(Engine& e);
Text FnSucc(Engine& e);
Text FnPred(Engine& e);

// Real arithmetic and number formatting (functions/arith/).
Text FnFAdd(Engine& e);
Text FnFSub(Engine& e);
Text FnFMul(Engine& e);
Text FnFDiv(Engine& e);
Text FnFLn(Engine& e);
Text FnFExp(Engine& e);
Text FnFormat(Engine& e);

// Date and time (functions/datetime/).
Text FnHh(Engine& e);
Text FnMm(Engine& e);
Text FnSs(Engine& e);
Text FnDd(Engine& e);
Text FnMn(Engine& e);
Text FnYy(Engine& e);
Text FnYear(Engine& e);
Text FnMonth(Engine& e);
Text FnDay(Engine& e);
Text FnDate(Engine& e);

// System and environment (functions/system/).
Text FnSysInfo(Engine& e);
Text FnWinDir(Engine& e);
Text FnCurDir(Engine& e);
Text FnEnv(Engine& e);
Text FnSpace(Engine& e);

// Interactive functions and key texts (functions/interactive/).
Text FnAsk(Engine& e);
Text FnQuery(Engine& e);
Text FnInput(Engine& e);
Text FnFileDlg(Engine& e);
Text FnClipbrd(Engine& e);
Text FnKey(Engine& e);
Text FnShift(Engine& e);
Text FnCtrl(Engine& e);
Text FnAlt(Engine& e);

// INI files, the key store and DDE (functions/profile/, functions/registry/, functions/dde/).
Text FnIniRead(Engine& e);
Text FnRegRead(Engine& e);
Text FnRegKeys(Engine& e);
Text FnDdeItem(Engine& e);

// The answer of a test: "1" for yes, the empty text for no.
inline Text Truth(bool yes) {
    Text t;
    if (yes) t.push_back(U'1');
    return t;
}

}  // namespace brenvik::functions
