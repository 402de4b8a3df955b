/*
 * Reports that there is nothing to mount: construction records the reason and mounted() stays
 * false.
 */
#include "ScratchMount.h"

ScratchMount::ScratchMount(const char*) {
    reason_ = QStringLiteral("this system has no tmpfs to mount");
}

ScratchMount::~ScratchMount() = default;

bool ScratchMount::makeReadOnly() {
    return false;
}

const char* ScratchMount::native() const {
    return nullptr;
}
