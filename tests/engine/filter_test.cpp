// SPDX-License-Identifier: MIT
#include "engine/File.h"
#include "engine/NodeResult.h"
#include "engine/NodeSearchFilter.h"
#include "search/FilterCatalogue.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

TEST(NodeSearchFilterBase, HandsOverItsLocationsAndTakesEveryFile) {
    NodeSearchFilter filter;
    filter.location_list()[0].set_path("/a");
    filter.location_list()[1].set_path("/b");
    filter.location_list()[1].set_status(1);
    ThreadFlags flags;
    filter.set_flags(&flags);

    LocationList roots;
    EXPECT_EQ(filter.get_locations(roots), 2u);
    EXPECT_STREQ(roots[0].path(), "/a");
    EXPECT_EQ(roots[1].status(), 1);
    NodeResult any;
    EXPECT_EQ(filter.qualify(any), 1);

    std::unique_ptr<NodeSearchFilter> copy(filter.clone());
    EXPECT_EQ(copy->flags(), nullptr);
    EXPECT_EQ(copy->locations().count(), 2u);
    copy->location_list()[0].set_path("/changed");
    EXPECT_STREQ(filter.locations()[0].path(), "/a");
}

TEST(FileHolder, RemovesItsFileOnlyWhenAskedAndNamed) {
    TempTree tree;
    struct Row {
        const char* name;
        bool delete_on_close;
        bool named;
        bool remains;
    };
    const Row rows[] = {{"kept", false, true, true},
                        {"removed", true, true, false},
                        {"unnamed", true, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = tree.file(row.name, "x");
        {
            File f;
            EXPECT_STREQ(f.name, "default.file");
            f.name = row.named ? path.c_str() : "";
            f.delete_on_close = row.delete_on_close ? 1 : 0;
            f.stream = new std::fstream(path, std::ios::in | std::ios::binary);
        }
        EXPECT_EQ(access(path.c_str(), F_OK) == 0, row.remains);
    }
    SearchNameTokens names;
    ASSERT_EQ(names.tokens.count(), 6u);
    for (unsigned k = 0; k < 6; ++k)
        EXPECT_EQ(filter_kind(names.tokens[k]), static_cast<int>(k));
}
