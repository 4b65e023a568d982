// Part of a test run as an unprivileged user.
#include "testing/unprivileged.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace vorlane::testing {

Unprivileged::Unprivileged() {
    if (geteuid() != 0)
        return;
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* p = getpwnam("nobody")) {
        uid = p->pw_uid;
        gid = p->pw_gid;
    }
    // The group first: once the user is not root, it may not change.
    if (setegid(gid) != 0) {
        failure_ = std::string("setegid: ") + std::strerror(errno);
        return;
    }
    if (seteuid(uid) != 0) {
        failure_ = std::string("seteuid: ") + std::strerror(errno);
        if (setegid(0) != 0)
            std::abort();
        return;
    }
    switched_ = true;
}

Unprivileged::~Unprivileged() {
    if (!switched_)
        return;
    // Every later test and the clean-up run as root again, or not at all.
    if (seteuid(0) != 0 || setegid(0) != 0) {
        std::perror("giving root its ids back");
        std::abort();
    }
}

} // namespace vorlane::testing
