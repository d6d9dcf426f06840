/*
 * Defines the single count all flags share, constant-initialised to zero.
 */
#include "core/model/MNSharedFilterCollectionFlag.h"

std::atomic<std::int64_t> MNSharedFilterCollectionFlag::s_sharedCount{0};
