#pragma once
// Each locale test starts from the state of a fresh program run, with its own preferences.

#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "locale/Locale.h"

namespace crux::testing {

class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { Locale::ResetForTests(); }
  void TearDown() override { Locale::ResetForTests(); }

  TempDataDir dataDir;
};

}  // namespace crux::testing
