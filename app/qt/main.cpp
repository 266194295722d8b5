// Tallaro: a counter-side cash tally. Start-up is in app/qt/startup.cpp.

#include "app/qt/startup.h"

int main(int argc, char** argv) { return tallaro::run_program(argc, argv); }
