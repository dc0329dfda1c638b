// The handlers of the function families, one file each under functions/.
#pragma once

#include "functions/evaluator.h"

namespace brenvik::functions {

}  // namespace brenvik::functions
