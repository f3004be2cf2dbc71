#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  cb::setLogEcho(false);
  return RUN_ALL_TESTS();
}
