// The program: reads the command line, chooses the host and starts the club.
#include <cstdio>

int main() {
    std::puts("pirulanda");
    return 0;
}
