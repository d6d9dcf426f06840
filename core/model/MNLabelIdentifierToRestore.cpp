/*
 * Defines the shared count of held identifiers, starting at zero.
 */
#include "core/model/MNLabelIdentifierToRestore.h"

std::atomic<std::int64_t> MNLabelIdentifierToRestore::s_held{0};
