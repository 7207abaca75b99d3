// What a window may include: the facade and its records.
#include "UMainDataModule.h"

int main()
{
    return 0;
}
