/*
 * Hands the process arguments to mondrelApplicationMain and returns its result as the exit code.
 */
#include "app/shell/MondrelApplication.h"

int main(int argc, char** argv)
{
    return mondrelApplicationMain(argc, argv);
}
