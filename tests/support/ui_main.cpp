// The default main of UI suites: a QApplication for the whole run, then every test.
#include <gtest/gtest.h>

#include "tests/support/ui_fixture.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  UiTest::EnsureApplication();
  return RUN_ALL_TESTS();
}
