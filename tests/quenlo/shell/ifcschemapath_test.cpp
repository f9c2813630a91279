/*
 * Checks that InitIfcSchemaPath points the global IfcSchemaPath at the schema file in a given
 * folder, or beside the executable when called without one.
 */
#include "shell/ifcschemapath.h"
#include "shell/modulefolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(IfcSchemaPath, FollowsTheFolder)
{
    InitIfcSchemaPath("/opt/quenlo/bin");
    ASSERT_NE(IfcSchemaPath, nullptr);
    EXPECT_STREQ(IfcSchemaPath, "/opt/quenlo/bin/IFC2X3_TC1.exp");
    // A trailing slash must not be doubled in the joined path.
    InitIfcSchemaPath("/opt/quenlo/bin/");
    EXPECT_STREQ(IfcSchemaPath, "/opt/quenlo/bin/IFC2X3_TC1.exp");
}

TEST(IfcSchemaPath, DefaultIsBesideTheExecutable)
{
    InitIfcSchemaPath();
    const std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::string(IfcSchemaPath), folder + "/IFC2X3_TC1.exp");
}
