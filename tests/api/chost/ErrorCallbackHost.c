/* A host written in C calls the library's exported error callback at every
   severity, with and without a text. An exception thrown out of the callback
   would pass through this program's C frames and end it (terminate, then
   abort): the callback must return every time. */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>

typedef void (*ErrorCallback)(char*, int, int);

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s libnorvexa.so\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == 0) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    ErrorCallback errHandler = (ErrorCallback)dlsym(library, "errHandler");
    if (errHandler == 0) {
        fprintf(stderr, "errHandler is not exported\n");
        return 2;
    }
    char text[] = "the host's message";
    const int severities[] = {INT_MIN, -1, 0, 1, 4, 5, 6, 8, 12, 16, 20, 255, INT_MAX};
    unsigned returned = 0;
    for (unsigned i = 0; i < sizeof severities / sizeof severities[0]; ++i) {
        errHandler(text, severities[i], 0);
        errHandler(0, severities[i], -1);
        returned += 2;
    }
    printf("errHandler returned %u times\n", returned);
    return returned == 2 * sizeof severities / sizeof severities[0] ? 0 : 1;
}
