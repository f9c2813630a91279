// Quenlo's entry point. The application window arrives with the application framework;
// until then the program says so and ends.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::puts("Quenlo: the application window is not built yet.");
    return 0;
}
