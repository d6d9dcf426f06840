/*
 * Joins suffixes to MONDREL_CHECKOUT_DIR by literal concatenation, so that macro must be a string
 * literal.
 */
#include "support/SourceTree.h"

namespace mondrel::test {

const char* sourceDirectory() { return MONDREL_CHECKOUT_DIR; }
const char* fixturesDirectory() { return MONDREL_CHECKOUT_DIR "/tests/fixtures"; }
const char* resourcesDirectory() { return MONDREL_CHECKOUT_DIR "/resources"; }

} // namespace mondrel::test
