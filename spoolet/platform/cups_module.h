// The entry points of the CUPS module (spoolet-cups.so): the spooler and the
// profile on the scheduler, loaded by CupsModule on the first call.
#pragma once

#include "spoolet/platform/profile_store.h"
#include "spoolet/rules/spooler.h"

namespace vorlane::spoolet {

// The names the module's functions are looked up by, and their types: a new
// CupsSpooler with the given lease, a new CupsProfileStore; the caller
// deletes them.
inline constexpr const char* cupsModuleSpooler = "vorlaneSpooletCreateSpooler";
using CreateSpooler = Spooler* (*)(int leaseSeconds);
inline constexpr const char* cupsModuleProfile = "vorlaneSpooletCreateProfileStore";
using CreateProfileStore = ProfileStore* (*)();

} // namespace vorlane::spoolet
