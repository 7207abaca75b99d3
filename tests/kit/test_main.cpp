// Test entry: an offscreen application object (with the program's error
// guard) exists for every test, as it does in the program.
#include "UPardexaApplication.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    TPardexaApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
