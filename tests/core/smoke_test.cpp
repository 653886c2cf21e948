#include <gtest/gtest.h>

#include "core/formulafile/schema.h"

TEST(Build, SchemaHasElevenSections) { EXPECT_EQ(prm::SectionCount, 11); }
