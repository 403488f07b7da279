#pragma once
// Databases shaped like an office's (tests/support/officeRecords.h), opened and upgraded as the program starts them
// (index statistics current).
#include "tests/support/officeRecords.h"
#include "tests/support/tempDatabase.h"

#include <memory>

namespace office {

// A database of that shape in a temporary folder. A large shape is built once and kept as a file in the build
// folder, or in the folder DRAVEX_OFFICE_CACHE names (the upgrade brings a kept file up to the program's schema and
// keeps it again when it changed it).
std::unique_ptr<TempDatabase> Open(const Shape &shape);

} // namespace office
