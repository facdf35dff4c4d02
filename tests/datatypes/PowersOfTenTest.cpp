#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "datatypes/PowersOfTen.h"

// Every power of ten a long double holds exactly is that exact value, made
// without the processor-dependent powl; the stored bytes of a packed or
// zoned value read back through it do not depend on the processor.
TEST(PowersOfTen, ExactUpToTenToTheTwentySeventhOnEveryProcessor)
{
    for (int n = 0; n <= 27; ++n) {
        const long double exact = std::strtold(("1e" + std::to_string(n)).c_str(), nullptr);
        EXPECT_EQ(powerOfTen(n), exact) << n;
        EXPECT_EQ(powerOfTen(-n), 1.0L / exact) << -n;
    }
    EXPECT_GT(powerOfTen(28), powerOfTen(27) * 9.999L);
    EXPECT_TRUE(std::isinf(powerOfTen(5000)));
    EXPECT_EQ(powerOfTen(-5000), 0.0L);
}
