// The handlers that the functions layer provides itself. A function without a handler is error 7.
#include "functions/evaluator.h"
#include "functions/families.h"

namespace brenvik::functions {

// Chooses the handler this layer supplies for a function and touches no engine state. Handlers()
// in handlers.cpp asks once for each index from 0 to kFunctionCount - 1 when its table is first
// used and answers from that table afterwards, so a handler put in by InstallHandler replaces the
// choice made here. The Fn names are declared from the FUNCTION rows of catalogue.def, so a new
// case needs its row there too.
FunctionFn BuiltinHandler(Function f) {
    switch (f) {
        case Function::kAsc:
            return FnAsc;
        case Function::kChr:
            return FnChr;
        case Function::kCr:
            return FnCr;
        case Function::kTab:
            return FnTab;
        case Function::kLen:
            return FnLen;
        case Function::kUpper:
            return FnUpper;
        case Function::kPos:
            return FnPos;
        case Function::kSubstr:
            return FnSubstr;
        case Function::kEqual:
            return FnEqual;
        case Function::kGreater:
            return FnGreater;
        case Function::kNot:
            return FnNot;
        // Shares FnNot with kNot, so a change to that handler alters both functions. Their table
        // entries stay separate: InstallHandler on one leaves the other as it is.
        case Function::kNull:
            return FnNot;
        case Function::kZero:
            return FnZero;
        case Function::kOk:
            return FnOk;
        case Function::kName:
            return FnName;
        case Function::kExt:
            return FnExt;

        case Function::kSum:
            return FnSum;
        case Function::kDiff:
            return FnDiff;
        case Function::kProd:
            return FnProd;
        case Function::kDiv:
            return FnDiv;
        case Function::kSucc:
            return FnSucc;
        case Function::kPred:
            return FnPred;
        case Function::kFAdd:
            return FnFAdd;
        case Function::kFSub:
            return FnFSub;
        case Function::kFMul:
            return FnFMul;
        case Function::kFDiv:
            return FnFDiv;
        case Function::kFLn:
            return FnFLn;
        case Function::kFExp:
            return FnFExp;
        case Function::kFormat:
            return FnFormat;

        case Function::kHh:
            return FnHh;
        case Function::kMm:
            return FnMm;
        case Function::kSs:
            return FnSs;
        case Function::kDd:
            return FnDd;
        case Function::kMn:
            return FnMn;
        case Function::kYy:
            return FnYy;
        case Function::kYear:
            return FnYear;
        case Function::kMonth:
            return FnMonth;
        case Function::kDay:
            return FnDay;
        case Function::kDate:
            return FnDate;

        case Function::kSysInfo:
            return FnSysInfo;
        case Function::kWinDir:
            return FnWinDir;
        case Function::kCurDir:
            return FnCurDir;
        case Function::kEnv:
            return FnEnv;
        case Function::kSpace:
            return FnSpace;

        // These handlers must stay out of kPureFunctions in param_plan.cpp when they interact with
        // the user: a plan that gives way is followed by a full scan, which would run the call
        // again and show the box of kAsk twice.
        case Function::kAsk:
            return FnAsk;
        case Function::kQuery:
            return FnQuery;
        case Function::kInput:
            return FnInput;
        case Function::kFileDlg:
            return FnFileDlg;
        case Function::kClipbrd:
            return FnClipbrd;
        case Function::kKey:
            return FnKey;
        // The three modifiers share one helper and differ in the code pair put around the key
        // text: 250 and 251 here, 252 and 253 for kCtrl, 254 and 255 for kAlt.
        case Function::kShift:
            return FnShift;
        case Function::kCtrl:
            return FnCtrl;
        case Function::kAlt:
            return FnAlt;

        case Function::kIniRead:
            return FnIniRead;
        case Function::kRegRead:
            return FnRegRead;
        case Function::kRegKeys:
            return FnRegKeys;
        case Function::kDdeItem:
            return FnDdeItem;

        // A function without a case gets null, which Handlers() stores like any other entry until
        // InstallHandler replaces it.
        default:
            return nullptr;
    }
}

}  // namespace brenvik::functions
