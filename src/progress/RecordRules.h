#pragma once
// The rules every progress record obeys. The whole game indexes the arrays by id without a length
// check and divides by maxhealth, so a record read from a file that breaks one of them is treated
// as damaged rather than mended: guessing the right value could hand out coins or a free heal,
// and the damaged file is kept aside anyway.

#include <string>

#include "progress/RocksXML.h"

namespace crux {

// Empty when the record keeps every rule; else the first broken one, naming the field.
std::string FindRecordProblem(const RocksXML& record);

}  // namespace crux
