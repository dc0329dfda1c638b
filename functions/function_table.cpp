// Which handler runs each function of the catalogue.
#include "functions/evaluator.h"
#include "functions/families.h"

namespace brenvik::functions {

FunctionFn HandlerFor(Function f) {
    switch (f) {
        default: return nullptr;
    }
}

}  // namespace brenvik::functions
