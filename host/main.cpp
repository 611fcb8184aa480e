/*
 * Passes the command line, without the program name, to Program::Main.
 */
#include "Program.h"

int main(int argc, char** argv) {
    return Vellamore::Browser::Program::Main({argv + 1, argv + argc});
}
