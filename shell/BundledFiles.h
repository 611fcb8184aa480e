#pragma once
// The page's files, generated at build time from the built page folder (tools/bundlegen).
#include "EmbeddedFileTable.h"

namespace shell {

EmbeddedFileTable BundledFiles();

} // namespace shell
