/*
 * Hands the whole run to ShellMain, whose result becomes the process's exit status.
 */
#include "ShellMain.h"

int main() {
    return shell::ShellMain();
}
