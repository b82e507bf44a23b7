/*
 * Exits 0 when suite::PrintedVersion handled the arguments; otherwise runs DbOutfitter.
 */
#include "outfitter/program.h"
#include "suite_version.h"

int main(int argc, char **argv)
{
    if (suite::PrintedVersion(argc, argv, "DbOutfitter")) return 0;
    return outfitter::RunDbOutfitter();
}
