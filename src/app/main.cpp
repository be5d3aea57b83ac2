/*
 * Hands the process arguments to runCommandLine and returns its result as exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) { return dojo::app::runCommandLine(argc, argv); }
