#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs this binary at build time without the test environment: without a
    // platform of its own Qt would look for a display there. Offscreen, the screen is the
    // smallest the program accepts, 800 x 600 (the platform's own is 800 x 800).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PRM_SOURCE_DIR "/tests/gui/support/screen-800x600.json");
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
