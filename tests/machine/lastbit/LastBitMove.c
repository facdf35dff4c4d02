/*
 * Preloaded into a test program (LD_PRELOAD), this library stands in for a
 * processor whose transcendental instructions round the last place otherwise:
 * it moves the results of the C library's powl, pow and log10l by
 * NORVEXA_LAST_BIT_UNITS units in the last place of their format (default 1;
 * negative: downwards). Results that are alike on every processor are left
 * as the library gives them: glibc's x86-64 powl multiplies for an integer
 * exponent below 4 in magnitude and finds the logarithm of a power of two
 * exactly, and an exact integer power is exact in pow.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fenv.h>
#include <math.h>
#include <stdlib.h>

static int unitsToMove = 1;
static long double (*nextPowl)(long double, long double);
static double (*nextPow)(double, double);
static long double (*nextLog10l)(long double);

/* Read once, before the program's threads start (or at a call made by
 * another library's start-up code). */
__attribute__((constructor)) static void setUp(void)
{
    const char* text = getenv("NORVEXA_LAST_BIT_UNITS");
    if (text != NULL)
        unitsToMove = atoi(text);
    nextPowl = (long double (*)(long double, long double))dlsym(RTLD_NEXT, "powl");
    nextPow = (double (*)(double, double))dlsym(RTLD_NEXT, "pow");
    nextLog10l = (long double (*)(long double))dlsym(RTLD_NEXT, "log10l");
}

static long double moveLong(long double r)
{
    if (!isfinite(r) || r == 0)
        return r;
    const int n = unitsToMove;
    for (int i = 0; i < abs(n); ++i)
        r = nextafterl(r, n > 0 ? INFINITY : -INFINITY);
    return r;
}

static double moveDouble(double r)
{
    if (!isfinite(r) || r == 0)
        return r;
    const int n = unitsToMove;
    for (int i = 0; i < abs(n); ++i)
        r = nextafter(r, n > 0 ? INFINITY : -INFINITY);
    return r;
}

static int integral(long double y)
{
    return y == truncl(y) && fabsl(y) < 0x1p62L;
}

static int trivial(long double x, long double y)
{
    return y == 0 || y == 1 || x == 1 || isnan(x) || isnan(y);
}

static int alikeLong(long double x, long double y)
{
    if (trivial(x, y))
        return 1;
    if (!integral(y))
        return 0;
    int e;
    return fabsl(y) < 4 || fabsl(frexpl(x, &e)) == 0.5L;
}

/* Whether x to a positive integer power y is a double computed exactly. */
static int exactDouble(double x, double y)
{
    if (!integral(y) || y <= 0 || y > 64)
        return 0;
    fenv_t saved;
    feholdexcept(&saved);
    long double r = 1;
    for (int i = 0; i < (int)y; ++i)
        r *= x;
    const int exact = !fetestexcept(FE_INEXACT | FE_OVERFLOW | FE_UNDERFLOW) && (long double)(double)r == r;
    fesetenv(&saved);
    return exact;
}

long double powl(long double x, long double y)
{
    if (nextPowl == NULL)
        setUp();
    const long double r = nextPowl(x, y);
    return alikeLong(x, y) ? r : moveLong(r);
}

double pow(double x, double y)
{
    if (nextPow == NULL)
        setUp();
    const double r = nextPow(x, y);
    return trivial(x, y) || exactDouble(x, y) ? r : moveDouble(r);
}

long double log10l(long double x)
{
    if (nextLog10l == NULL)
        setUp();
    const long double r = nextLog10l(x);
    return x == 1 ? r : moveLong(r);
}
