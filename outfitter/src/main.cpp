#include "outfitter/program.h"

int main() { return outfitter::RunDbOutfitter(); }
