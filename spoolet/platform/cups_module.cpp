// spoolet-cups.so: the functions through which the program gets the spooler
// and the profile on the scheduler, so that libcups and the libraries it
// brings (TLS, Kerberos, Avahi) are loaded off the window's thread once it
// has started, never before the window maps.
#include "spoolet/platform/cups_module.h"

#include "spoolet/platform/cups_profile_store.h"
#include "spoolet/platform/cups_spooler.h"

extern "C" __attribute__((visibility("default"))) vorlane::spoolet::Spooler*
vorlaneSpooletCreateSpooler(int leaseSeconds) {
    return new vorlane::spoolet::CupsSpooler(leaseSeconds);
}

extern "C" __attribute__((visibility("default"))) vorlane::spoolet::ProfileStore*
vorlaneSpooletCreateProfileStore() {
    return new vorlane::spoolet::CupsProfileStore;
}

// The loader looks the entries up by name; this checks that their types are the ones it expects.
[[maybe_unused]] static const vorlane::spoolet::CreateSpooler checkedSpooler =
    &vorlaneSpooletCreateSpooler;
[[maybe_unused]] static const vorlane::spoolet::CreateProfileStore checkedProfile =
    &vorlaneSpooletCreateProfileStore;
