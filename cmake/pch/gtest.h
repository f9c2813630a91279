// The test framework's headers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
