// Percentages and lengths for the progress gauge.
#include "ui/models/gaugemath.h"

namespace GaugeMath {

long long PercentOf(long long Part, long long Whole)
{
    if (Whole == 0)
        return 0;
    return static_cast<long long>(static_cast<double>(Part * 100) / static_cast<double>(Whole));
}

int ShareOf(int Percent, int Length)
{
    return static_cast<int>(static_cast<long double>(Length) * (Percent * 0.01L));
}

}  // namespace GaugeMath
